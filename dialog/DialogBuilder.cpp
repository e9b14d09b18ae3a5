#include "DialogBuilder.h"

#include <stdexcept>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DialogUnits.h"
#include "HostListView.h"

namespace {

QWidget* MakeControl(const ControlTemplate& control, QWidget* dialog)
{
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case ControlTemplate::Kind::List:
        return new HostListView(dialog);
    case ControlTemplate::Kind::GroupBox: {
        auto* group = new QGroupBox(text, dialog);
        group->setFocusPolicy(Qt::NoFocus);
        return group;
    }
    case ControlTemplate::Kind::Label: {
        auto* label = new QLabel(text, dialog);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        label->setFocusPolicy(Qt::NoFocus);
        return label;
    }
    case ControlTemplate::Kind::Edit:
        return new QLineEdit(text, dialog);
    case ControlTemplate::Kind::PushButton: {
        auto* button = new QPushButton(text, dialog);
        // Enter in an edit field ends the dialog; no button takes it over as a default one.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    }
    throw std::logic_error("a control template of no known kind");
}

// The base units of the dialog's font, which the conversion from dialog units uses.
DialogBaseUnits BaseUnitsOf(const QWidget& dialog)
{
    const QFontMetrics metrics(dialog.font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return BaseUnitsFromFont(metrics.horizontalAdvance(letters), metrics.height());
}

} // namespace

DialogControls BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate)
{
    // A title with a close button, no other buttons, no sizing border.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    QFont font = QApplication::font(); // the desktop's dialog font, in the template's size
    font.setPointSize(dialogTemplate.pointSize);
    dialog.setFont(font);

    const DialogBaseUnits base = BaseUnitsOf(dialog);
    const PixelRect size = ToPixels({0, 0, dialogTemplate.width, dialogTemplate.height}, base);
    dialog.setFixedSize(size.right, size.bottom); // centred on the screen when shown

    DialogControls controls;
    QWidget* previous = nullptr;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = MakeControl(control, &dialog);
        widget->setObjectName(QString::fromLatin1(control.objectName));
        const PixelRect r = ToPixels(control.rect, base);
        widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (control.id != -1)
            controls.emplace(control.id, widget);
        if (control.tabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previous != nullptr)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        } else if (widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
    }
    return controls;
}
