// The account commands Add, Delete and Modify. Every change copies the store's list, changes
// the copy, assigns it back, saves the store and refreshes the list control. A command that
// stops early changes nothing.

#include <string>
#include <vector>

#include "AddressCheck.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"
#include "PortText.h"
#include "SSHHostStore.h"

namespace {

std::string FieldText(const CEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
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

// Modify is a Delete of the one selected row followed by an Add from the fields, so the
// modified account becomes the last row and the file is written twice.
void CMarrowfeldDlg::OnBnClickedModify()
{
    if (!ValidateFields())
        return;
    if (m_hostList.SendMessage(LVM_GETSELECTEDCOUNT) != 1)
        return;
    DeleteSelectedHost();
    AddHostFromFields(); // the refresh left the fields as they were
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
    const SSHHostInfo host(FieldText(m_serverEdit), PortFromText(FieldText(m_portEdit)), FieldText(m_userEdit),
                           FieldText(m_passwordEdit));
    std::vector<SSHHostInfo> hosts = m_store->host_list_;
    hosts.push_back(host);
    m_store->host_list_ = hosts;
    // Not looked at: a file that cannot be written keeps its content and the list shows the
    // change. A write error throws, which ends the command before the refresh.
    m_store->SaveHosts();
    RefreshHostList();
}

void CMarrowfeldDlg::DeleteSelectedHost()
{
    const int item = static_cast<int>(m_hostList.SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (item == -1)
        return;
    std::vector<SSHHostInfo> hosts = m_store->host_list_;
    if (item >= 0 && static_cast<std::size_t>(item) < hosts.size())
        hosts.erase(hosts.begin() + item);
    m_store->host_list_ = hosts;
    m_store->SaveHosts(); // not looked at, as in AddHostFromFields
    RefreshHostList();
}
