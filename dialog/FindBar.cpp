/*
 * A find field and a match count sit above an item view. Typed text goes out through textChanged,
 * and the owner reports matches back through ShowCount. A filter on the field forwards navigation
 * keys to the list, so the current row moves while typing continues.
 */
#include "FindBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

FindBar::FindBar(QAbstractItemView* list, QWidget* parent)
    : QWidget(parent), list_(list), field_(new QLineEdit(this)), count_(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    field_->setObjectName(QStringLiteral("FindField"));
    field_->setPlaceholderText(QStringLiteral("查找服务器、端口或用户名"));
    field_->setAccessibleName(QStringLiteral("查找"));
    field_->setClearButtonEnabled(true);
    // Lets eventFilter see the field's key presses before the field handles them.
    field_->installEventFilter(this);
    count_->setObjectName(QStringLiteral("FindCount"));
    count_->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    // Apart from the list below it by the style's spacing between two controls.
    layout->setContentsMargins(0, 0, 0, style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    layout->addWidget(field_, 1);
    layout->addWidget(count_);
    // After the find field comes the list.
    QWidget::setTabOrder(field_, list_);
    connect(field_, &QLineEdit::textChanged, this, &FindBar::textChanged);
}

void FindBar::Open()
{
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old search lets new typing replace it.
    field_->selectAll();
}

void FindBar::ShowCount(int shown, int total)
{
    count_->setText(QStringLiteral("显示 %1 / %2").arg(shown).arg(total));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Returning true keeps the field from also handling the key.
        QApplication::sendEvent(list_, key);
        return true;
    case Qt::Key_Escape:
        // Clearing emits textChanged with empty text before the bar hides.
        field_->clear();
        hide();
        list_->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The end of the finding: the list has the rows found.
        list_->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
