/*
 * The application object records itself on construction as the one AfxGetApp returns, and on
 * destruction clears that record only if it is still the recorded one; LoadIcon turns a registered
 * icon id into a handle.
 */
#include "WinApp.h"

#include "Icons.h"
#include "ResourceTable.h"

namespace {
CWinApp* g_app = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp()
{
    // The most recently constructed CWinApp wins.
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::SetRegistryKey(LPCTSTR company) { m_pszRegistryKey = company; }

HICON CWinApp::LoadIcon(UINT id) const { return platform::HandleFromIcon(platform::FindIcon(id)); }

void CWinApp::OnHelp() {}

CWinAppEx::CWinAppEx(BOOL resourceSmartUpdate) : m_bResourceSmartUpdate(resourceSmartUpdate) {}

CWinApp* AfxGetApp() { return g_app; }

void AfxEnableControlContainer() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* /*init*/) { return TRUE; }
