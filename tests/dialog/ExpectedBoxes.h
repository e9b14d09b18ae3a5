#pragma once

// The program's message boxes as the tests compare them: caption and text as bytes, the icon
// and the buttons by name, and whether a window owns the box.

#include <ostream>
#include <string>

#include "MessageBox.h"

struct Box {
    std::string caption;
    std::string text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    bool owned;

    friend bool operator==(const Box& a, const Box& b)
    {
        return a.caption == b.caption && a.text == b.text && a.icon == b.icon && a.buttons == b.buttons &&
               a.owned == b.owned;
    }
};
void PrintTo(const Box& box, std::ostream* os);

Box BoxOf(const MessageBoxRequest& request);

// The dialog's boxes, owned by it.
Box IncompleteFieldsError(); // 错误: 不能添加不完整信息, error icon, OK
Box DomainNamePrompt();      // 安全提示: the advice to use an IP address, information icon, Yes and No
Box NotStartedFromTheBrowserWarning(); // 警告: the program was not started from the browser, warning icon, OK
// 错误: the file is there but cannot be read, for the reason given: at start, and when a
// command would have saved over it.
Box UnreadableAtStartError(const std::string& reason);
Box UnreadableNotSavedError(const std::string& reason);
Box DialogError(const std::string& text);   // 错误, error icon, OK
Box DialogWarning(const std::string& text); // 警告, warning icon, OK
// The application's box, owned by no window: "Error", no icon, OK.
Box ApplicationError(const std::string& text);
