#pragma once

// The application object. The program defines exactly one, as a global; its constructor
// makes it the one that AfxGetApp returns, and the layer's entry code (platform_entry)
// starts Qt and calls its InitInstance.

#include "MessageMap.h"
#include "WinTypes.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL InitInstance();          // start-up; FALSE ends the process without a message loop
    virtual int ExitInstance();           // clean-up before the process ends; its exit status
    void SetRegistryKey(LPCTSTR company); // names the settings key (nothing is stored under it)
    HICON LoadIcon(UINT id) const;        // an icon of the program's resources, or null
    afx_msg void OnHelp();                // the default Help command: there is no help content

    CWnd* m_pMainWnd = nullptr;           // the main window while it exists
    LPCTSTR m_pszRegistryKey = nullptr;   // the name given to SetRegistryKey

protected:
    DECLARE_MESSAGE_MAP()
};

// The extended application class; resource smart update has no meaning here.
class CWinAppEx : public CWinApp {
public:
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE);
    BOOL m_bResourceSmartUpdate;
};

CWinApp* AfxGetApp();                     // the application object, or null when there is none
void AfxEnableControlContainer();         // ActiveX hosting: none on Linux, nothing to switch on

struct INITCOMMONCONTROLSEX {
    DWORD dwSize; // size of the structure
    DWORD dwICC;  // ICC_* classes to register
};
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_LINK_CLASS = 0x00008000;
// Registers the common control classes: Qt's widgets need no registration; TRUE.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
