// The account commands Add, Delete and Modify. Every change is handed to ChangeHostList, which
// has the store make it and save it once, and refreshes the list. A command that stops early
// changes nothing; a save that fails changes nothing either and says why.

#include <string>
#include <utility>
#include <vector>

#include <QLineEdit>

#include "AddressCheck.h"
#include "FieldText.h"
#include "HostListChange.h"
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
    const std::vector<int> selected = hostList_->SelectedRows();
    if (selected.size() != 1)
        return;
    ChangeHostList(HostListChange::RemoveAndAppend(static_cast<std::size_t>(selected.front()), HostFromFields()));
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
    ChangeHostList(HostListChange::Append(HostFromFields()));
}

void CMarrowfeldDlg::DeleteSelectedHost()
{
    const std::vector<int> selected = hostList_->SelectedRows();
    if (selected.empty())
        return;
    ChangeHostList(HostListChange::Remove(static_cast<std::size_t>(selected.front())));
}

void CMarrowfeldDlg::ChangeHostList(HostListChange change)
{
    // The list keeps the old rows, with their selection, unless the change was saved or the
    // file was read again.
    const SaveResult result = store_->ChangeHosts(std::move(change));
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
