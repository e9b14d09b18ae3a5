// The program's resources: the account dialog's template, the icon and the version.

#include "ProgramResources.h"

#include "ResourceIds.h"
#include "Version.h"
#include "WinStyles.h"

#include "icons/marrowfeld-16.xpm"
#include "icons/marrowfeld-32.xpm"

namespace {

using platform::DialogItemTemplate;

// Every control is a visible child window; each entry below adds the styles of its own class.
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE;

// IDD_ACCOUNT_DIALOG: the controls in template order, which is also the tab order.
const DialogItemTemplate kAccountDialogItems[] = {
    {IDC_HOST_LIST, "IDC_HOST_LIST", "SysListView32", "", 7, 7, 288, 106,
     kControl | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_ALIGNLEFT},
    {-1, "IDC_STATIC_GROUP", "Button", "", 7, 110, 288, 83, kControl | BS_GROUPBOX},
    {-1, "IDC_STATIC_SERVER", "Static", "服务器：", 24, 126, 28, 8, kControl | SS_LEFT | WS_GROUP},
    {-1, "IDC_STATIC_PORT", "Static", "端口：", 157, 126, 22, 8, kControl | SS_LEFT | WS_GROUP},
    {-1, "IDC_STATIC_USER", "Static", "用户名：", 24, 148, 28, 8, kControl | SS_LEFT | WS_GROUP},
    {-1, "IDC_STATIC_PASSWORD", "Static", "密码：", 157, 148, 22, 8, kControl | SS_LEFT | WS_GROUP},
    {IDC_SERVER_EDIT, "IDC_SERVER_EDIT", "Edit", "", 52, 124, 93, 14, kControl | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_PORT_EDIT, "IDC_PORT_EDIT", "Edit", "", 184, 124, 93, 14, kControl | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_USER_EDIT, "IDC_USER_EDIT", "Edit", "", 52, 145, 93, 14, kControl | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_PASSWORD_EDIT, "IDC_PASSWORD_EDIT", "Edit", "", 184, 145, 93, 14,
     kControl | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_ADD_BUTTON, "IDC_ADD_BUTTON", "Button", "添加", 64, 169, 50, 14, kControl | WS_TABSTOP | BS_PUSHBUTTON},
    {IDC_DELETE_BUTTON, "IDC_DELETE_BUTTON", "Button", "删除", 125, 169, 50, 14, kControl | WS_TABSTOP | BS_PUSHBUTTON},
    {IDC_MODIFY_BUTTON, "IDC_MODIFY_BUTTON", "Button", "修改", 186, 169, 50, 14, kControl | WS_TABSTOP | BS_PUSHBUTTON},
};

// The one dialog, IDD_ACCOUNT_DIALOG: MS Shell Dlg at 9 points, 301 × 200 dialog units, a
// modal-framed popup with caption and system menu; its item count comes from the array's size, 13
// entries here.
const platform::DialogTemplate kDialogs[] = {
    {IDD_ACCOUNT_DIALOG, "SSH帐号管理", "MS Shell Dlg", 9, 0, 0, 301, 200,
     DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, WS_EX_APPWINDOW,
     kAccountDialogItems, sizeof kAccountDialogItems / sizeof kAccountDialogItems[0]},
};

// IDR_MAINFRAME: 32 x 32 and 16 x 16, 16 colours.
const platform::IconImage kMainFrameImages[] = {{32, marrowfeld_32}, {16, marrowfeld_16}};
// The count 2 is written by hand and must match the entries of kMainFrameImages.
const platform::IconResource kIcons[] = {{IDR_MAINFRAME, kMainFrameImages, 2}};

// Both of the first two fields take MARROWFELD_VERSION.
const platform::VersionResource kVersion = {MARROWFELD_VERSION, MARROWFELD_VERSION, "marrowfeld"};

// The counts 1 and 1 must match the single entries of kDialogs and kIcons; the table only points
// at these arrays, which are static and last as long as the program.
const platform::ResourceTable kResources = {kDialogs, 1, kIcons, 1, &kVersion};

} // namespace

// A reference to a static table, so callers may keep it for the program's whole run.
const platform::ResourceTable& ProgramResources() { return kResources; }
