#include "MarrowfeldDlg.h"

#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "MessageBox.h"
#include "PaintDC.h"
#include "SSHHostStore.h"
#include "WinApp.h"

BEGIN_MESSAGE_MAP(CMarrowfeldDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_ADD_BUTTON, &CMarrowfeldDlg::OnBnClickedAdd)
    ON_BN_CLICKED(IDC_DELETE_BUTTON, &CMarrowfeldDlg::OnBnClickedDelete)
    ON_BN_CLICKED(IDC_MODIFY_BUTTON, &CMarrowfeldDlg::OnBnClickedModify)
    ON_NOTIFY(NM_CLICK, IDC_HOST_LIST, &CMarrowfeldDlg::OnNMClickHostList)
END_MESSAGE_MAP()

CMarrowfeldDlg::CMarrowfeldDlg(CWnd* pParent)
    : CDialog(IDD_ACCOUNT_DIALOG, pParent), m_store(std::make_unique<SSHHostStore>())
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CMarrowfeldDlg::~CMarrowfeldDlg() = default; // nothing is saved here: every change was saved when made

void CMarrowfeldDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SERVER_EDIT, m_serverEdit);
    DDX_Control(pDX, IDC_PORT_EDIT, m_portEdit);
    DDX_Control(pDX, IDC_USER_EDIT, m_userEdit);
    DDX_Control(pDX, IDC_PASSWORD_EDIT, m_passwordEdit);
    DDX_Control(pDX, IDC_HOST_LIST, m_hostList);
}

BOOL CMarrowfeldDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    SetWorkingDirectoryFromCommandLine();

    // Column widths from the list's width while it is still empty (no scroll bar), once.
    CRect rect;
    m_hostList.GetClientRect(&rect);
    const double width = rect.right - rect.left;
    const int serverWidth = static_cast<int>(width * 0.4);
    const int portWidth = static_cast<int>(width * 0.1);
    const int userWidth = static_cast<int>(width * 0.25);
    m_hostList.InsertColumn(0, "服务器", LVCFMT_LEFT, serverWidth);
    m_hostList.InsertColumn(1, "端口", LVCFMT_LEFT, portWidth);
    m_hostList.InsertColumn(2, "用户名", LVCFMT_LEFT, userWidth);
    m_hostList.InsertColumn(3, "密码", LVCFMT_LEFT, userWidth);
    m_hostList.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);

    m_portEdit.SetWindowText("22");

    m_store->LoadHosts(); // a damaged file throws; DoModal passes it on before the dialog shows
    RefreshHostList();
    return TRUE; // the focus goes to the first tab stop, the list
}

// The browser starts the program with one argument, the directory of "private_ssh.xml".
// Without it the store is read from and written to the inherited working directory.
void CMarrowfeldDlg::SetWorkingDirectoryFromCommandLine()
{
    struct LocalFreer {
        void operator()(LPWSTR* block) const { LocalFree(block); }
    };
    int argc = 0;
    const std::unique_ptr<LPWSTR[], LocalFreer> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (argv == nullptr || argc != 2 || !SetCurrentDirectoryW(argv[1]))
        MessageBox("无法设置正确的工作目录!请在浏览器配置菜单中启动该程序", "警告", MB_OK | MB_ICONWARNING);
}

void CMarrowfeldDlg::RefreshHostList()
{
    m_hostList.SendMessage(LVM_DELETEALLITEMS);
    int i = 0;
    for (const SSHHostInfo& host : m_store->host_list_) { // read in place: the store does not change here
        m_hostList.InsertItem(i, host.hostname().c_str());
        m_hostList.SetItemText(i, 1, std::to_string(host.port()).c_str());
        m_hostList.SetItemText(i, 2, host.username().c_str());
        m_hostList.SetItemText(i, 3, host.password().c_str());
        ++i;
    }
}

void CMarrowfeldDlg::OnNMClickHostList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const LPNMITEMACTIVATE pNMItemActivate = reinterpret_cast<LPNMITEMACTIVATE>(pNMHDR);
    const int item = pNMItemActivate->iItem; // -1 below the last row: the fields are emptied
    m_serverEdit.SetWindowText(m_hostList.GetItemText(item, 0));
    m_portEdit.SetWindowText(m_hostList.GetItemText(item, 1));
    m_userEdit.SetWindowText(m_hostList.GetItemText(item, 2));
    m_passwordEdit.SetWindowText(m_hostList.GetItemText(item, 3));
    *pResult = 0;
}

// The minimised dialog shows its icon, centred.
void CMarrowfeldDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CMarrowfeldDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}
