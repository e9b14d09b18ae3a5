#pragma once

#include "DialogTemplate.h"

// The account dialog "SSH帐号管理": the list, the four fields with their labels, and the buttons
// 添加, 删除 and 修改.
const DialogTemplate& AccountDialogTemplate();
