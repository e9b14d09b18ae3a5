/*
 * Control ids of the account dialog, consecutive from 1000; the templates use them both as ids and
 * as labels' buddies.
 */
#pragma once

// The ids of the account dialog's controls.

constexpr int IDC_HOST_LIST = 1000;
constexpr int IDC_SERVER_EDIT = 1001;
constexpr int IDC_PORT_EDIT = 1002;
constexpr int IDC_USER_EDIT = 1003;
constexpr int IDC_PASSWORD_EDIT = 1004;
constexpr int IDC_ADD_BUTTON = 1005;
constexpr int IDC_DELETE_BUTTON = 1006;
constexpr int IDC_MODIFY_BUTTON = 1007;
constexpr int IDC_STATUS_TEXT = 1008;
