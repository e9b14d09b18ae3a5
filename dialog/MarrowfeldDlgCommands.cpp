// The account commands Add, Delete and Modify. Each is made as a command of the history
// (HostListCommand) by the records' indexes in the store's list, never by rows of the list, which
// may be found or sorted, and its change handed to ChangeHostList, which has the store make the
// change and save it once, and shows it in the list. A command that stops early changes nothing;
// a save that fails changes nothing either and says why.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QLineEdit>
#include <QUndoStack>

#include "AddressCheck.h"
#include "FieldText.h"
#include "HostListChange.h"
#include "HostListCommand.h"
#include "HostListModel.h"
#include "HostListProxy.h"
#include "HostListView.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"
#include "PortText.h"
#include "SSHHostStore.h"
#include "SaveFailureText.h"

void CMarrowfeldDlg::OnBnClickedAdd()
{
    if (ValidateFields())
        AddHostFromFields();
}

void CMarrowfeldDlg::OnBnClickedDelete()
{
    DeleteSelectedHost();
}

// Modify removes the one selected row and appends the fields' record, so the modified account
// becomes the last row; both changes reach the file in one save, so that no failure between
// them can lose the account.
void CMarrowfeldDlg::OnBnClickedModify()
{
    if (!ValidateFields())
        return;
    const std::vector<std::size_t> selected = SelectedHosts();
    if (selected.size() != 1)
        return;
    Do(HostListCommand::Modify(store_->host_list_, selected.front(), HostFromFields()));
}

bool CMarrowfeldDlg::ValidateFields()
{
    const std::string server = FieldText(*serverEdit_);
    const std::string port = FieldText(*portEdit_);
    const std::string user = FieldText(*userEdit_);
    const std::string password = FieldText(*passwordEdit_);
    if (server.empty() || port.empty() || user.empty() || password.empty()) {
        ShowOwnBox("错误", QMessageBox::Critical, "不能添加不完整信息");
        return false;
    }
    if (IsNumericAddress(server))
        return true;
    return ShowMessageBox({this, QStringLiteral("安全提示"),
                           QStringLiteral("建议服务器地址尽量使用IP地址而不是域名。要继续吗?"), QMessageBox::Information,
                           QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
}

void CMarrowfeldDlg::AddHostFromFields()
{
    Do(HostListCommand::Add(store_->host_list_, HostFromFields()));
}

void CMarrowfeldDlg::DeleteSelectedHost()
{
    const std::vector<std::size_t> selected = SelectedHosts();
    if (selected.empty())
        return;
    Do(HostListCommand::Delete(store_->host_list_, selected.front()));
}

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

SSHHostInfo CMarrowfeldDlg::HostFromFields() const
{
    return SSHHostInfo(FieldText(*serverEdit_), PortFromText(FieldText(*portEdit_)), FieldText(*userEdit_),
                       FieldText(*passwordEdit_));
}
