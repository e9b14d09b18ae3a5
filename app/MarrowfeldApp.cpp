#include "MarrowfeldApp.h"

#include <exception>

#include "MarrowfeldDlg.h"
#include "MessageBox.h"
#include "Mutex.h"

BEGIN_MESSAGE_MAP(CMarrowfeldApp, CWinAppEx)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CMarrowfeldApp::CMarrowfeldApp() : CWinAppEx(TRUE) {}

BOOL CMarrowfeldApp::InitInstance()
{
    INITCOMMONCONTROLSEX InitCtrls;
    InitCtrls.dwSize = sizeof(InitCtrls);
    InitCtrls.dwICC = ICC_WIN95_CLASSES | ICC_LINK_CLASS;
    InitCommonControlsEx(&InitCtrls);

    CWinAppEx::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey("trelvanish_marrowfeld");

    // One instance per logon session. The handle is never closed: it goes with the process.
    HANDLE hMutex = CreateMutexA(nullptr, TRUE, "trelvanish_marrowfeld_mutex");
    if (hMutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxA(nullptr, "已经有一个实例在运行", "Error", MB_OK);
        return FALSE;
    }

    try {
        CMarrowfeldDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
    } catch (const std::exception& e) {
        MessageBoxA(nullptr, e.what(), "Error", MB_OK);
    } catch (...) {
        MessageBoxA(nullptr, "Unknown exception", "Error", MB_OK);
    }

    ReleaseMutex(hMutex);
    return FALSE;
}
