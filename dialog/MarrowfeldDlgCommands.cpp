// The account commands Add, Delete and Modify. Each is made as a command of the history
// (HostListCommand) by the records' indexes in the store's list, never by rows of the list, which
// may be found or sorted, and its change handed to ChangeHostList (MarrowfeldDlgChange.cpp). A
// command that stops early changes nothing.

#include <string>
#include <vector>

#include <QLineEdit>

#include "AddressCheck.h"
#include "FieldText.h"
#include "HostListCommand.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"
#include "PortText.h"
#include "SSHHostStore.h"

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

SSHHostInfo CMarrowfeldDlg::HostFromFields() const
{
    return SSHHostInfo(FieldText(*serverEdit_), PortFromText(FieldText(*portEdit_)), FieldText(*userEdit_),
                       FieldText(*passwordEdit_));
}
