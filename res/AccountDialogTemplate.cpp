/*
 * Holds the account dialog as one DialogTemplate constant and hands it out by reference: caption,
 * 9-point font, a 301 × 200 dialog-unit client area, and the controls in tab order.
 */
#include "AccountDialogTemplate.h"

#include "ResourceIds.h"

namespace {

using Kind = ControlTemplate::Kind;

// Labels carry id -1 and name their field as buddy; the list, fields and buttons are tab stops,
// the group box, labels and status line are not. The group box ends at x 295 and y 193, the
// buttons at y 183, so the status label, x 14 to 288 and y 184 to 192, fits inside the box below
// them.
const DialogTemplate kAccountDialog = {
    "SSH帐号管理", 9, 301, 200,
    {
        {IDC_HOST_LIST, "IDC_HOST_LIST", Kind::List, "", {7, 7, 288, 106}, true, 0},
        {-1, "IDC_STATIC_GROUP", Kind::GroupBox, "", {7, 110, 288, 83}, false, 0},
        {-1, "IDC_STATIC_SERVER", Kind::Label, "服务器：", {24, 126, 28, 8}, false, IDC_SERVER_EDIT},
        {-1, "IDC_STATIC_PORT", Kind::Label, "端口：", {157, 126, 22, 8}, false, IDC_PORT_EDIT},
        {-1, "IDC_STATIC_USER", Kind::Label, "用户名：", {24, 148, 28, 8}, false, IDC_USER_EDIT},
        {-1, "IDC_STATIC_PASSWORD", Kind::Label, "密码：", {157, 148, 22, 8}, false, IDC_PASSWORD_EDIT},
        {IDC_SERVER_EDIT, "IDC_SERVER_EDIT", Kind::Edit, "", {52, 124, 93, 14}, true, 0},
        {IDC_PORT_EDIT, "IDC_PORT_EDIT", Kind::Edit, "", {184, 124, 93, 14}, true, 0},
        {IDC_USER_EDIT, "IDC_USER_EDIT", Kind::Edit, "", {52, 145, 93, 14}, true, 0},
        {IDC_PASSWORD_EDIT, "IDC_PASSWORD_EDIT", Kind::Edit, "", {184, 145, 93, 14}, true, 0},
        {IDC_ADD_BUTTON, "IDC_ADD_BUTTON", Kind::PushButton, "添加", {64, 169, 50, 14}, true, 0},
        {IDC_DELETE_BUTTON, "IDC_DELETE_BUTTON", Kind::PushButton, "删除", {125, 169, 50, 14}, true, 0},
        {IDC_MODIFY_BUTTON, "IDC_MODIFY_BUTTON", Kind::PushButton, "修改", {186, 169, 50, 14}, true, 0},
        // What the last change was, and the key that undoes it: below the buttons, in the room
        // the group box has left there.
        {IDC_STATUS_TEXT, "IDC_STATUS_TEXT", Kind::Label, "", {14, 184, 274, 8}, false, 0},
    },
};

} // namespace

const DialogTemplate& AccountDialogTemplate() { return kAccountDialog; }
