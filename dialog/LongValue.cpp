/*
 * Builds the warning for a row whose values are too long for the edit fields, naming each such
 * field.
 */
#include "LongValue.h"

std::string TooLongText(const std::vector<std::string>& fields)
{
    std::string names;
    // Puts 、 only between labels, so {"服务器", "密码"} gives 服务器、密码.
    for (const std::string& field : fields)
        names += (names.empty() ? "" : "、") + field;
    // The limit is shown in whole KB: 256 * 1024 bytes divided by 1024 gives 256.
    return "该帐号的" + names + "太长（超过 " + std::to_string(kLongestFieldValue / 1024) +
           " KB），无法在输入框中显示。\n四个输入框已清空，以免按“修改”时用其他帐号的值替换它。选中它后仍可以按“删除”。";
}
