// The account commands Add, Delete and Modify. Every change is handed to ChangeHostList by the
// records' indexes in the store's list, never by rows of the list, which may be found or
// sorted; it has the store make the change and save it once, and refreshes the list. A command
// that stops early changes nothing; a save that fails changes nothing either and says why.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QLineEdit>

#include "AddressCheck.h"
#include "FieldText.h"
#include "HostListChange.h"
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
    ChangeHostList(selected.front(), HostFromFields());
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
    ChangeHostList(std::nullopt, HostFromFields());
}

void CMarrowfeldDlg::DeleteSelectedHost()
{
    const std::vector<std::size_t> selected = SelectedHosts();
    if (selected.empty())
        return;
    ChangeHostList(selected.front(), std::nullopt);
}

void CMarrowfeldDlg::ChangeHostList(std::optional<std::size_t> remove, std::optional<SSHHostInfo> append)
{
    const bool appends = append.has_value();
    HostListChange change = HostListChange::None();
    if (remove && append)
        change = HostListChange::RemoveAndAppend(*remove, std::move(*append));
    else if (remove)
        change = HostListChange::Remove(*remove);
    else if (append)
        change = HostListChange::Append(std::move(*append));
    else
        return;
    // The list keeps the old rows, with their selection, unless the change was saved or the
    // file was read again.
    const SaveResult result = store_->ChangeHosts(std::move(change));
    switch (result.outcome) {
    case SaveResult::Outcome::kSaved:
        ShowChange(remove, appends);
        return;
    case SaveResult::Outcome::kReloaded:
        RefreshHostList();
        ShowOwnBox("警告", QMessageBox::Warning, ReloadedText());
        return;
    case SaveResult::Outcome::kReloadFailed:
        ShowOwnBox("错误", QMessageBox::Critical, ReloadFailureText(result.text));
        return;
    case SaveResult::Outcome::kUnreadable:
        ShowOwnBox("错误", QMessageBox::Critical, UnreadableText(result.reason));
        return;
    case SaveResult::Outcome::kFailed:
        ShowOwnBox("错误", QMessageBox::Critical, SaveFailureText(result.reason, result.text));
        return;
    }
}

// Row by row rather than by a refill, which would find and sort every row again.
void CMarrowfeldDlg::ShowChange(std::optional<std::size_t> removed, bool appended)
{
    const std::vector<SSHHostInfo>& hosts = store_->host_list_;
    if (removed)
        hostModel_->RemoveHost(static_cast<int>(*removed));
    if (appended && !hosts.empty()) {
        const int row = hostModel_->rowCount();
        proxy_->Pin(row); // shown while a find is on, whether it matches or not
        hostModel_->AppendHost(hosts.back());
    }
    if (static_cast<std::size_t>(hostModel_->rowCount()) != hosts.size())
        RefreshHostList(); // the change was not the one asked for: the list as the store has it
    hostList_->ForgetSelection();
}

SSHHostInfo CMarrowfeldDlg::HostFromFields() const
{
    return SSHHostInfo(FieldText(*serverEdit_), PortFromText(FieldText(*portEdit_)), FieldText(*userEdit_),
                       FieldText(*passwordEdit_));
}
