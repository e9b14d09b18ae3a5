#pragma once

// Resource ids of the program: its dialog template, its icon and the dialog's controls.

#define IDD_ACCOUNT_DIALOG 102 // the account dialog's template
#define IDR_MAINFRAME 128      // the program's icon

#define IDC_HOST_LIST 1000
#define IDC_SERVER_EDIT 1001
#define IDC_PORT_EDIT 1002
#define IDC_USER_EDIT 1003
#define IDC_PASSWORD_EDIT 1004
#define IDC_ADD_BUTTON 1005
#define IDC_DELETE_BUTTON 1006
#define IDC_MODIFY_BUTTON 1007
