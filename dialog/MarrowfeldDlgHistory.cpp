// The dialog's history of changes: a command goes into it once its change is saved; Ctrl+Z
// undoes the last one and Ctrl+Shift+Z or Ctrl+Y makes it again, each by handing the command's
// change (HostListCommand) to ChangeHostList, the same road as a command's, and moving the stack
// only once that change is saved. The line below the buttons says what was done last.

#include <QAction>
#include <QUndoStack>

#include "HostListCommand.h"
#include "HostListView.h"
#include "MarrowfeldDlg.h"

namespace {

const HostListCommand* CommandAt(const QUndoStack& history, int index)
{
    return static_cast<const HostListCommand*>(history.command(index));
}

// An action of the dialog and of the list's context menu. An edit field that has the focus takes
// its keys for its own typing, as Qt's line edit claims Undo and Redo.
QAction* HistoryAction(QWidget& dialog, QWidget& list, const QString& name, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(name, &dialog);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setEnabled(false);
    dialog.addAction(action);
    list.addAction(action);
    return action;
}

} // namespace

// Actions of our own rather than QUndoStack's: those call QUndoStack::undo() and redo(), which
// move the stack whatever the change did, and a change that could not be saved must leave it.
void CMarrowfeldDlg::MakeHistoryActions()
{
    const QString undoName = QStringLiteral("撤销");
    const QString redoName = QStringLiteral("重做");
    QAction* undo = HistoryAction(*this, *hostList_, undoName, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* redo = HistoryAction(*this, *hostList_, redoName,
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(history_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(history_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    const auto named = [](QAction* action, const QString& name) {
        return [action, name](const QString& what) { action->setText(what.isEmpty() ? name : name + ' ' + what); };
    };
    connect(history_, &QUndoStack::undoTextChanged, undo, named(undo, undoName));
    connect(history_, &QUndoStack::redoTextChanged, redo, named(redo, redoName));
    connect(undo, &QAction::triggered, this, [this] { RunSlot([this] { Undo(); }); });
    connect(redo, &QAction::triggered, this, [this] { RunSlot([this] { Redo(); }); });
}

void CMarrowfeldDlg::Do(std::unique_ptr<HostListCommand> command)
{
    if (!ChangeHostList(command->Change()))
        return;
    const QString what = command->text();
    history_->push(command.release()); // its redo() changes nothing: the change is saved
    ShowStatus(QStringLiteral("已%1（Ctrl+Z 撤销）").arg(what));
}

void CMarrowfeldDlg::Undo()
{
    if (!history_->canUndo())
        return;
    const HostListCommand* command = CommandAt(*history_, history_->index() - 1);
    const QString what = command->text();
    if (!ChangeHostList(command->UndoChange()))
        return; // still the one to undo (or, the file read again, no history at all)
    history_->undo();
    ShowStatus(QStringLiteral("已撤销：%1（Ctrl+Y 重做）").arg(what));
}

void CMarrowfeldDlg::Redo()
{
    if (!history_->canRedo())
        return;
    const HostListCommand* command = CommandAt(*history_, history_->index());
    const QString what = command->text();
    if (!ChangeHostList(command->Change()))
        return;
    history_->redo();
    ShowStatus(QStringLiteral("已重做：%1（Ctrl+Z 撤销）").arg(what));
}
