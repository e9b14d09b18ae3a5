#include "SecretField.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

SecretField::SecretField(QLineEdit* field) : QObject(field), field_(field)
{
    field->setDragEnabled(false);
    field->installEventFilter(this);
}

bool SecretField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != field_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return Key(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonRelease:
        // The press and the moves have made the selection; the left button's release would only
        // put it on the primary selection.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::ContextMenu:
        ContextMenu(static_cast<QContextMenuEvent*>(event));
        return true;
    default:
        return false;
    }
}

// The line edit puts the selection on the primary selection after every key it knows. So the
// keys that select, or that keep a selection, are done here through its own functions, which do
// not; the keys left to it leave nothing selected.
bool SecretField::Key(QKeyEvent* key)
{
    QLineEdit& f = *field_;
    const bool forward = f.layoutDirection() == Qt::LeftToRight;
    if (key->matches(QKeySequence::Copy)) {
        Copy();
    } else if (key->matches(QKeySequence::Cut)) {
        Cut();
    } else if (key->matches(QKeySequence::DeleteEndOfLine)) {
        f.end(true);
        Cut();
    } else if (key->matches(QKeySequence::DeleteCompleteLine)) {
        f.selectAll();
        Cut();
    } else if (key->matches(QKeySequence::SelectAll)) {
        f.selectAll();
    } else if (key->matches(QKeySequence::SelectNextChar)) {
        forward ? f.cursorForward(true) : f.cursorBackward(true);
    } else if (key->matches(QKeySequence::SelectPreviousChar)) {
        forward ? f.cursorBackward(true) : f.cursorForward(true);
    } else if (key->matches(QKeySequence::SelectNextWord)) {
        forward ? f.cursorWordForward(true) : f.cursorWordBackward(true);
    } else if (key->matches(QKeySequence::SelectPreviousWord)) {
        forward ? f.cursorWordBackward(true) : f.cursorWordForward(true);
    } else if (key->matches(QKeySequence::SelectStartOfLine) || key->matches(QKeySequence::SelectStartOfBlock) ||
               key->matches(QKeySequence::SelectStartOfDocument)) {
        f.home(true);
    } else if (key->matches(QKeySequence::SelectEndOfLine) || key->matches(QKeySequence::SelectEndOfBlock) ||
               key->matches(QKeySequence::SelectEndOfDocument)) {
        f.end(true);
    } else if (key->matches(QKeySequence::Undo)) {
        f.undo(); // may select what it brings back
    } else if (key->matches(QKeySequence::Redo)) {
        f.redo();
    } else if (f.hasSelectedText() &&
               (((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) ||
                key->key() == Qt::Key_Direction_L || key->key() == Qt::Key_Direction_R)) {
        // Known to the line edit, and nothing to this field (it completes nothing), but they
        // would leave the selection on the primary selection.
    } else {
        return false;
    }
    key->accept();
    return true;
}

void SecretField::ContextMenu(QContextMenuEvent* event)
{
    QMenu* menu = field_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The field's own copy and cut would put the password on the clipboard as plain text. The
    // menu's actions are known by what they are connected to (by name, in Qt's line edit).
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), field_, SLOT(copy())))
            connect(action, &QAction::triggered, this, &SecretField::Copy);
        else if (disconnect(action, SIGNAL(triggered()), field_, SLOT(cut())))
            connect(action, &QAction::triggered, this, &SecretField::Cut);
    }
    menu->popup(event->globalPos());
}

void SecretField::Copy()
{
    if (field_->hasSelectedText())
        emit secretCopied(field_->selectedText());
}

void SecretField::Cut()
{
    if (field_->isReadOnly() || !field_->hasSelectedText())
        return;
    Copy();
    field_->del();
}
