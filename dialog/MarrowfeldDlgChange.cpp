// The one road of every change of the list, a command's, an undo's and a redo's: the store
// makes the change and saves it once, and the list shows it row by row; a save that fails
// changes nothing and says why.

#include <optional>
#include <utility>
#include <vector>

#include <QLabel>
#include <QUndoStack>

#include "HostListChange.h"
#include "HostListModel.h"
#include "HostListProxy.h"
#include "HostListView.h"
#include "MarrowfeldDlg.h"
#include "SSHHostStore.h"
#include "SaveFailureText.h"

bool CMarrowfeldDlg::ChangeHostList(HostListChange change)
{
    // Where it lands, read before the store makes it.
    const std::optional<std::size_t> removed = change.RemovedFrom(store_->host_list_);
    const std::optional<std::size_t> inserted = change.InsertedAt(store_->host_list_);
    if (!removed && !inserted)
        return false;
    // The list keeps the old rows, with their selection, unless the change was saved or the
    // file was read again.
    const SaveResult result = store_->ChangeHosts(std::move(change));
    switch (result.outcome) {
    case SaveResult::Outcome::kSaved:
        ShowChange(removed, inserted);
        return true;
    case SaveResult::Outcome::kReloaded:
        // The history would undo against a list that is no longer the one shown.
        history_->clear();
        ShowStatus({});
        RefreshHostList();
        ShowOwnBox("警告", QMessageBox::Warning, ReloadedText());
        return false;
    case SaveResult::Outcome::kReloadFailed:
        ShowOwnBox("错误", QMessageBox::Critical, ReloadFailureText(result.text));
        return false;
    case SaveResult::Outcome::kUnreadable:
        ShowOwnBox("错误", QMessageBox::Critical, UnreadableText(result.reason));
        return false;
    case SaveResult::Outcome::kFailed:
        ShowOwnBox("错误", QMessageBox::Critical, SaveFailureText(result.reason, result.text));
        return false;
    }
    return false;
}

// Row by row rather than by a refill, which would find and sort every row again.
void CMarrowfeldDlg::ShowChange(std::optional<std::size_t> removed, std::optional<std::size_t> inserted)
{
    const std::vector<SSHHostInfo>& hosts = store_->host_list_;
    if (removed)
        hostModel_->RemoveHost(static_cast<int>(*removed));
    if (inserted && *inserted < hosts.size()) {
        proxy_->Pin(static_cast<int>(*inserted)); // shown while a find is on, whether it matches or not
        hostModel_->InsertHost(static_cast<int>(*inserted), hosts[*inserted]);
    }
    if (static_cast<std::size_t>(hostModel_->rowCount()) != hosts.size())
        RefreshHostList(); // the change was not the one asked for: the list as the store has it
    hostList_->ForgetSelection();
    // The fields already show an added or modified account: selected, the next Modify or Delete
    // acts on it.
    if (inserted)
        hostList_->ShowOnly(proxy_->ViewRow(static_cast<int>(*inserted)));
}

void CMarrowfeldDlg::ShowStatus(const QString& text) { status_->setText(text); }
