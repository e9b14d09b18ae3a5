// The account commands Add, Delete and Modify. Every change copies the store's list, changes
// the copy and hands it to ReplaceHostList, which saves it once and refreshes the list. A
// command that stops early changes nothing; a save that fails changes nothing either and says
// why.

#include <string>
#include <utility>
#include <vector>

#include <QLineEdit>

#include "AddressCheck.h"
#include "FieldText.h"
#include "HostListView.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"
#include "PortText.h"
#include "SSHHostStore.h"
#include "SaveFailureText.h"

namespace {

// A row index past the end of the list removes nothing.
void EraseItem(std::vector<SSHHostInfo>& hosts, int item)
{
    if (item >= 0 && static_cast<std::size_t>(item) < hosts.size())
        hosts.erase(hosts.begin() + item);
}

} // namespace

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
    const std::vector<int> selected = hostList_->SelectedRows();
    if (selected.size() != 1)
        return;
    std::vector<SSHHostInfo> hosts = store_->host_list_;
    EraseItem(hosts, selected.front());
    hosts.push_back(HostFromFields());
    ReplaceHostList(std::move(hosts));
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
    std::vector<SSHHostInfo> hosts = store_->host_list_;
    hosts.push_back(HostFromFields());
    ReplaceHostList(std::move(hosts));
}

void CMarrowfeldDlg::DeleteSelectedHost()
{
    const std::vector<int> selected = hostList_->SelectedRows();
    if (selected.empty())
        return;
    std::vector<SSHHostInfo> hosts = store_->host_list_;
    EraseItem(hosts, selected.front());
    ReplaceHostList(std::move(hosts));
}

void CMarrowfeldDlg::ReplaceHostList(std::vector<SSHHostInfo> hosts)
{
    // The list keeps the old rows, with their selection, unless the change was saved or the
    // file was read again.
    const SaveResult result = store_->ReplaceHosts(std::move(hosts));
    switch (result.outcome) {
    case SaveResult::Outcome::kSaved:
        RefreshHostList();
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

SSHHostInfo CMarrowfeldDlg::HostFromFields() const
{
    return SSHHostInfo(FieldText(*serverEdit_), PortFromText(FieldText(*portEdit_)), FieldText(*userEdit_),
                       FieldText(*passwordEdit_));
}
