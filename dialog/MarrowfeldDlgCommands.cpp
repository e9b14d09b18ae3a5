// The account commands Add, Delete and Modify. Every change copies the store's list, changes
// the copy and hands it to ReplaceHostList, which saves it once and refreshes the list
// control. A command that stops early changes nothing; a save that fails changes nothing
// either and says why.

#include <string>
#include <utility>
#include <vector>

#include "AddressCheck.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"
#include "PortText.h"
#include "SSHHostStore.h"
#include "SaveFailureText.h"

namespace {

std::string FieldText(const CEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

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
    if (m_hostList.SendMessage(LVM_GETSELECTEDCOUNT) != 1)
        return;
    std::vector<SSHHostInfo> hosts = m_store->host_list_;
    EraseItem(hosts, SelectedItem());
    hosts.push_back(HostFromFields());
    ReplaceHostList(std::move(hosts));
}

bool CMarrowfeldDlg::ValidateFields()
{
    const std::string server = FieldText(m_serverEdit);
    const std::string port = FieldText(m_portEdit);
    const std::string user = FieldText(m_userEdit);
    const std::string password = FieldText(m_passwordEdit);
    if (server.empty() || port.empty() || user.empty() || password.empty()) {
        MessageBox("不能添加不完整信息", "错误", MB_OK | MB_ICONERROR);
        return false;
    }
    if (IsNumericAddress(server))
        return true;
    return MessageBox("建议服务器地址尽量使用IP地址而不是域名。要继续吗?", "安全提示", MB_YESNO | MB_ICONINFORMATION) ==
           IDYES;
}

void CMarrowfeldDlg::AddHostFromFields()
{
    std::vector<SSHHostInfo> hosts = m_store->host_list_;
    hosts.push_back(HostFromFields());
    ReplaceHostList(std::move(hosts));
}

void CMarrowfeldDlg::DeleteSelectedHost()
{
    const int item = SelectedItem();
    if (item == -1)
        return;
    std::vector<SSHHostInfo> hosts = m_store->host_list_;
    EraseItem(hosts, item);
    ReplaceHostList(std::move(hosts));
}

void CMarrowfeldDlg::ReplaceHostList(std::vector<SSHHostInfo> hosts)
{
    // The control keeps the old list, with its selection, unless the change was saved or the
    // file was read again.
    const SaveResult result = m_store->ReplaceHosts(std::move(hosts));
    switch (result.outcome) {
    case SaveResult::Outcome::kSaved:
        RefreshHostList();
        return;
    case SaveResult::Outcome::kReloaded:
        RefreshHostList();
        MessageBox(ReloadedText().c_str(), "警告", MB_OK | MB_ICONWARNING);
        return;
    case SaveResult::Outcome::kReloadFailed:
        MessageBox(ReloadFailureText(result.text).c_str(), "错误", MB_OK | MB_ICONERROR);
        return;
    case SaveResult::Outcome::kUnreadable:
        MessageBox(UnreadableText(result.reason).c_str(), "错误", MB_OK | MB_ICONERROR);
        return;
    case SaveResult::Outcome::kFailed:
        MessageBox(SaveFailureText(result.reason, result.text).c_str(), "错误", MB_OK | MB_ICONERROR);
        return;
    }
}

SSHHostInfo CMarrowfeldDlg::HostFromFields() const
{
    return SSHHostInfo(FieldText(m_serverEdit), PortFromText(FieldText(m_portEdit)), FieldText(m_userEdit),
                       FieldText(m_passwordEdit));
}

int CMarrowfeldDlg::SelectedItem()
{
    return static_cast<int>(m_hostList.SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}
