/*
 * BuildDialog sets the caption and font first, because the base units, and so every pixel
 * rectangle, come from that font. It then makes each control, records its template item, widget
 * and rectangle, and chains the tab stops in template order. Buddies are set in a second pass,
 * after every control exists, because a label may name a field that comes later in the template.
 * The BuiltControl entries point into dialogTemplate.controls, so the template must outlive the
 * BuiltDialog.
 */
#include "DialogBuilder.h"

#include <limits>
#include <stdexcept>
#include <string>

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
    // Decoded once for every kind; the list ignores it.
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case ControlTemplate::Kind::List:
        return new HostListView(dialog);
    case ControlTemplate::Kind::GroupBox: {
        auto* group = new QGroupBox(text, dialog);
        // NoFocus also keeps BuildDialog from turning it into ClickFocus when it is not a tab
        // stop; the same holds for the label below.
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
    case ControlTemplate::Kind::Edit: {
        auto* edit = new QLineEdit(text, dialog);
        // Any length, rather than the line edit's 32,767 characters, which it cuts a longer
        // paste to without a word: a pasted key or password is stored whole.
        edit->setMaxLength(std::numeric_limits<int>::max());
        return edit;
    }
    case ControlTemplate::Kind::PushButton: {
        auto* button = new QPushButton(text, dialog);
        // No default button: Enter presses only the button that has the focus.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    }
    // Reached only for a kind value outside the listed cases, since every case returns.
    throw std::logic_error("a control template of no known kind");
}

// The base units of the dialog's font, which the conversion from dialog units uses.
DialogBaseUnits BaseUnitsOf(const QWidget& dialog)
{
    const QFontMetrics metrics(dialog.font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // For example, an extent of 364 pixels gives (364 / 26 + 1) / 2 = 7 as the horizontal base
    // unit.
    return BaseUnitsFromFont(metrics.horizontalAdvance(letters), metrics.height());
}

// Right and bottom lie one past the rectangle, so width is right - left: left 7 and right 57 give
// 50 pixels.
QRect ToRect(const PixelRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

} // namespace

QWidget* BuiltDialog::Control(int id) const
{
    // Linear search; if two controls share an id, the first in template order wins.
    for (const BuiltControl& control : controls)
        if (control.item->id == id)
            return control.widget;
    throw std::logic_error("the dialog's template lacks the control " + std::to_string(id));
}

BuiltDialog BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate)
{
    dialog.setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    QFont font = QApplication::font(); // the desktop's dialog font, in the template's size
    font.setPointSize(dialogTemplate.pointSize);
    dialog.setFont(font);

    const DialogBaseUnits base = BaseUnitsOf(dialog);
    BuiltDialog built;
    // A rectangle at the origin, so each size is the converted far edge.
    built.size = ToRect(ToPixels({0, 0, dialogTemplate.width, dialogTemplate.height}, base)).size();
    QWidget* previous = nullptr;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = MakeControl(control, &dialog);
        widget->setObjectName(QString::fromLatin1(control.objectName));
        built.controls.push_back({&control, widget, ToRect(ToPixels(control.rect, base))});
        // Tab stops are chained in template order; each one follows the previous tab stop.
        if (control.tabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previous != nullptr)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        } else if (widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
    }
    // Only labels take buddies; Control throws when the template names a buddy id it lacks.
    for (const BuiltControl& control : built.controls)
        if (control.item->buddy != 0)
            if (auto* label = qobject_cast<QLabel*>(control.widget))
                label->setBuddy(built.Control(control.item->buddy));
    return built;
}
