/*
 * Builds the boxes the tests expect and turns recorded message-box requests into the same shape,
 * so tests compare them with operator== and gtest prints a failing one by name.
 */
#include "ExpectedBoxes.h"

#include <QMetaEnum>

#include "ByteText.h"

void PrintTo(const Box& box, std::ostream* os)
{
    const QMetaEnum icons = QMetaEnum::fromType<QMessageBox::Icon>();
    // StandardButtons is a flag set, so valueToKeys joins the names of each set flag.
    const QMetaEnum buttons = QMetaEnum::fromType<QMessageBox::StandardButtons>();
    *os << '"' << box.caption << "\" \"" << box.text << "\", " << icons.valueToKey(box.icon) << ", "
        << buttons.valueToKeys(static_cast<int>(box.buttons)).toStdString() << (box.owned ? ", owned" : ", unowned");
}

Box BoxOf(const MessageBoxRequest& request)
{
    return {BytesFromQString(request.caption), BytesFromQString(request.text), request.icon, request.buttons,
            request.owner != nullptr};
}

Box IncompleteFieldsError() { return DialogError("不能添加不完整信息"); }

Box DomainNamePrompt()
{
    return {"安全提示", "建议服务器地址尽量使用IP地址而不是域名。要继续吗?", QMessageBox::Information,
            QMessageBox::Yes | QMessageBox::No, true};
}

Box NotStartedFromTheBrowserWarning() { return DialogWarning("无法设置正确的工作目录!请在浏览器配置菜单中启动该程序"); }

Box UnreadableAtStartError(const std::string& reason)
{
    return DialogError("无法读取帐号文件 private_ssh.xml：" + reason +
                       "。\n列表暂时是空的。在能够读取该文件之前，程序不会保存任何更改，以免覆盖其中的帐号。");
}

Box UnreadableNotSavedError(const std::string& reason)
{
    return DialogError("无法保存帐号文件 private_ssh.xml：该文件存在，但是无法读取（" + reason +
                       "）。\n为了不覆盖其中的帐号，这次更改没有保存。排除原因后可以再试一次。");
}

Box DialogError(const std::string& text) { return {"错误", text, QMessageBox::Critical, QMessageBox::Ok, true}; }

Box DialogWarning(const std::string& text) { return {"警告", text, QMessageBox::Warning, QMessageBox::Ok, true}; }

// Unlike the dialog's boxes, this one expects an English caption, no icon and no owner.
Box ApplicationError(const std::string& text) { return {"Error", text, QMessageBox::NoIcon, QMessageBox::Ok, false}; }
