/*
 * Builds the dialog's messages for a failed save or load of the account file, each a fixed Chinese
 * sentence around a reason. Reason turns an error code into that reason: first the store's own
 * FileError refusals, then common errno values of the generic or system category, else the code's
 * own message. ReadReason words permission, loop and foreign-link causes as reading before falling
 * back to Reason.
 */
#include "SaveFailureText.h"

#include <cerrno>

#include "FileError.h"

namespace {

const char kFile[] = "帐号文件 private_ssh.xml";

std::string Reason(const std::error_code& reason)
{
    // The store's own refusals, which the system would have allowed.
    if (reason.category() == FileErrorCategory()) {
        // A FileError value not listed leaves this switch, and since its category is neither
        // generic nor system it ends at reason.message().
        switch (static_cast<FileError>(reason.value())) {
        case FileError::kLinkOfAnotherUser:
            return "它是属于其他用户的符号链接，程序不会跟随它写入";
        case FileError::kFileOfAnotherUser:
            return "该文件属于其他用户";
        case FileError::kNotRegularFile:
            return "同名的不是普通文件（而是目录、管道或设备）";
        case FileError::kLockedElsewhere:
            return "本程序的另一个副本正在保存它，等待片刻后仍未完成";
        case FileError::kHardLinked:
            return "它还有其他名称（硬链接），而所在目录不允许新建文件，原地改写会同时改变其他名称";
        case FileError::kDirectoryMoved:
            return "程序启动时指定的目录已被移动、改名或删除，程序不会保存到其他位置";
        case FileError::kReplacedWhileRewritten:
            return "改写它的时候，另一个程序用其他文件替换了它";
        }
    }
    // Both categories are accepted because errno values may arrive in either one.
    if (reason.category() == std::generic_category() || reason.category() == std::system_category()) {
        switch (reason.value()) {
        case EACCES:
        case EPERM:
            return "没有写入该文件或其所在目录的权限";
        case EROFS:
            return "文件所在的文件系统是只读的";
        case ENOSPC:
            return "磁盘空间不足";
#ifdef EDQUOT
        case EDQUOT:
            return "超出了磁盘配额";
#endif
        case EFBIG:
            return "文件超出了允许的大小";
        case ELOOP:
            return "它是一个循环的符号链接，不能跟随";
        case ENOENT:
        case ENOTDIR:
            return "文件所在的目录不存在（可能是符号链接指向了不存在的位置）";
        case EISDIR:
            return "同名的是一个目录而不是文件";
        case ENAMETOOLONG:
            return "文件路径太长";
        case EIO:
            return "磁盘读写出错";
        default:
            break;
        }
    }
    return reason.message();
}

// Why a file that is there could not be read, in the words of reading.
std::string ReadReason(const std::error_code& reason)
{
    // Compared by equivalence, so any code equal to permission_denied counts; the store's own
    // codes are excluded so that they reach Reason's wording.
    if (reason == std::errc::permission_denied && reason.category() != FileErrorCategory())
        return "没有读取该文件的权限";
    if (reason == std::errc::too_many_symbolic_link_levels)
        return "它是一个循环的符号链接，不能跟随";
    if (reason == FileError::kLinkOfAnotherUser)
        return "它是属于其他用户的符号链接，程序不会跟随它";
    return Reason(reason);
}

} // namespace

std::string SaveFailureText(const std::error_code& reason, const std::string& other)
{
    // An empty error_code means the failure came without a code, so the exception's text in other
    // is shown.
    const std::string why = reason ? Reason(reason) : other;
    return std::string("无法保存") + kFile + "：" + why + "。\n这次更改没有保存，列表仍是文件中的内容。排除原因后可以再试一次。";
}

std::string UnreadableText(const std::error_code& reason)
{
    return std::string("无法保存") + kFile + "：该文件存在，但是无法读取（" + ReadReason(reason) +
           "）。\n为了不覆盖其中的帐号，这次更改没有保存。排除原因后可以再试一次。";
}

std::string LoadFailureText(const std::error_code& reason)
{
    return std::string("无法读取") + kFile + "：" + ReadReason(reason) +
           "。\n列表暂时是空的。在能够读取该文件之前，程序不会保存任何更改，以免覆盖其中的帐号。";
}

std::string ReloadedText()
{
    return std::string(kFile) + " 已被其他程序修改，列表已重新读取。\n这次更改没有保存，请确认列表后再试一次。";
}

std::string ReloadFailureText(const std::string& reason)
{
    return std::string(kFile) + " 已被其他程序修改，但无法重新读取：" + reason +
           "\n这次更改没有保存，该文件也没有被覆盖。修复该文件后可以再试一次。";
}
