#include "DialogHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Dialog.h"
#include "DialogAccessible.h"
#include "Icons.h"
#include "ListView.h"
#include "WinStyles.h"
#include "qt/Text.h"
#include "qt/WidgetHandle.h"

namespace platform {

namespace {

// A label's text as it is read out: "&&" is an ampersand, a single "&" only marks the mnemonic,
// and the colon at the end only says that a field follows.
QString SpokenLabel(const QString& text)
{
    QString spoken;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        spoken += text[i];
    }
    spoken = spoken.trimmed();
    while (spoken.endsWith(QChar(0xFF1A)) || spoken.endsWith(QLatin1Char(':'))) // "：" or ":"
        spoken.chop(1);
    return spoken.trimmed();
}

bool SameClass(const char* a, const char* b) { return QString::fromLatin1(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QFont DialogFont(const DialogTemplate& t)
{
    QFont font = QApplication::font();
    // "MS Shell Dlg" (and "MS Shell Dlg 2") name the desktop's own dialog font.
    const QString face = QString::fromLatin1(t.faceName ? t.faceName : "");
    if (!face.isEmpty() && !face.startsWith(QLatin1String("MS Shell Dlg")))
        font.setFamily(face);
    if (t.pointSize > 0)
        font.setPointSize(t.pointSize);
    return font;
}

} // namespace

DialogHost::DialogHost(CDialog* owner, const DialogTemplate& t) : QDialog(nullptr), owner_(owner)
{
    InstallDialogAccessible();
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if ((t.style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (t.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(qt::ToQString(t.caption ? t.caption : ""));
    setFont(DialogFont(t));

    const QFontMetrics metrics(font());
    base_ = BaseUnitsFromFont(metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                              metrics.height());
    const RECT size = MapDialogRect({0, 0, t.cx, t.cy}, base_);
    setFixedSize(size.right, size.bottom); // no sizing border; centred on the screen when shown

    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < t.itemCount; ++i) {
        const DialogItemTemplate& item = t.items[i];
        QWidget* control = CreateControl(item);
        if (!control)
            continue;
        control->setObjectName(QString::fromLatin1(item.idName ? item.idName : ""));
        const RECT r = MapDialogRect({item.x, item.y, item.x + item.cx, item.y + item.cy}, base_);
        control->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (!(item.style & WS_VISIBLE))
            control->hide();
        if (item.id != -1)
            controls_.emplace(item.id, control);
        if (item.style & WS_TABSTOP) {
            control->setFocusPolicy(Qt::StrongFocus);
            if (previous)
                QWidget::setTabOrder(previous, control);
            previous = control;
            tabStops_.push_back(control);
        } else if (control->focusPolicy() != Qt::NoFocus) {
            control->setFocusPolicy(Qt::ClickFocus);
        }
    }
    NameFieldsAfterLabels();
}

// An edit field has no text of its own to be read out by; it takes the name of the label in
// front of it: the nearest static text to its left on its row, without the trailing colon.
// Being the label's buddy also tells a screen reader which label describes it.
void DialogHost::NameFieldsAfterLabels()
{
    const QList<QLabel*> labels = findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLineEdit* edit : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect field = edit->geometry();
        QLabel* nearest = nullptr;
        for (QLabel* label : labels) {
            const QRect r = label->geometry();
            const bool sameRow = r.top() <= field.bottom() && r.bottom() >= field.top();
            if (sameRow && r.left() < field.left() && r.right() <= field.left() + 1 &&
                (nearest == nullptr || r.right() > nearest->geometry().right()))
                nearest = label;
        }
        if (nearest == nullptr || !edit->accessibleName().isEmpty())
            continue;
        nearest->setBuddy(edit);
        edit->setAccessibleName(SpokenLabel(nearest->text()));
    }
}

QWidget* DialogHost::CreateControl(const DialogItemTemplate& item)
{
    const QString text = qt::ToQString(item.text ? item.text : "");
    if (SameClass(item.className, "SysListView32")) {
        auto* list = new ListView(item.style, this);
        const int id = item.id;
        list->onClick = [this, list, id](int row, int column, QPoint point) {
            NMITEMACTIVATE nm{};
            nm.hdr.hwndFrom = qt::HandleFromWidget(list);
            nm.hdr.idFrom = static_cast<UINT_PTR>(id);
            nm.hdr.code = NM_CLICK;
            nm.iItem = row;
            nm.iSubItem = column < 0 ? 0 : column;
            nm.ptAction = {point.x(), point.y()};
            owner_->Deliver(WM_NOTIFY, NM_CLICK, static_cast<UINT>(id), static_cast<WPARAM>(id),
                            reinterpret_cast<LPARAM>(&nm));
        };
        lists_.push_back(list);
        return list;
    }
    if (SameClass(item.className, "Button")) {
        if ((item.style & BS_TYPEMASK) == BS_GROUPBOX) {
            auto* group = new QGroupBox(text, this);
            group->setFocusPolicy(Qt::NoFocus);
            return group;
        }
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false); // Enter in an edit field is the dialog's OK, not a button
        button->setDefault((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        const int id = item.id;
        connect(button, &QPushButton::clicked, this, [this, button, id] {
            owner_->Deliver(WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), static_cast<WPARAM>(id & 0xFFFF),
                            reinterpret_cast<LPARAM>(qt::HandleFromWidget(button)));
        });
        return button;
    }
    if (SameClass(item.className, "Static")) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        label->setFocusPolicy(Qt::NoFocus);
        return label;
    }
    if (SameClass(item.className, "Edit")) {
        auto* edit = new QLineEdit(text, this);
        edit->setFrame((item.style & WS_BORDER) != 0);
        return edit;
    }
    return nullptr;
}

QWidget* DialogHost::Control(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void DialogHost::FlushLists()
{
    for (ListView* list : lists_)
        list->Model()->Flush();
}

void DialogHost::FocusFirstTabStop()
{
    for (QWidget* control : tabStops_) {
        if (!control->isHidden() && control->isEnabled()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

HICON DialogHost::SetIcon(bool big, HICON icon)
{
    HICON previous = icons_[big ? 1 : 0];
    icons_[big ? 1 : 0] = icon;
    // Qt keeps one window icon with all its sizes: the big icon's images, else the small one's.
    setWindowIcon(ToQIcon(icons_[1] ? icons_[1] : icons_[0]));
    return previous;
}

void DialogHost::keyPressEvent(QKeyEvent* event)
{
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (event->matches(QKeySequence::Cancel)) {
        owner_->Deliver(WM_COMMAND, BN_CLICKED, IDCANCEL, IDCANCEL, 0);
    } else if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter presses the focused push button; anywhere else it is the dialog's OK.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            owner_->Deliver(WM_COMMAND, BN_CLICKED, IDOK, IDOK, 0);
    } else {
        QDialog::keyPressEvent(event);
    }
}

void DialogHost::closeEvent(QCloseEvent* event)
{
    // The close button is the dialog's Cancel; the dialog ends itself through EndDialog.
    event->ignore();
    owner_->Deliver(WM_COMMAND, BN_CLICKED, IDCANCEL, IDCANCEL, 0);
}

void DialogHost::paintEvent(QPaintEvent* event)
{
    if (!owner_->Deliver(WM_PAINT, 0, 0, 0, 0))
        QDialog::paintEvent(event);
}

} // namespace platform
