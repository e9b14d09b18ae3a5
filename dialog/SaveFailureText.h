#pragma once

// The words the dialog uses when the account file could not be saved or read again.

#include <string>
#include <system_error>

// "无法保存帐号文件 private_ssh.xml：" and why, in Chinese for the causes a user can mend; the
// system's own text for the rest, and `other` (an exception's text) when there is no code.
std::string SaveFailureText(const std::error_code& reason, const std::string& other);

// The file is there but cannot be read, so it was not replaced; `reason` says why.
std::string UnreadableText(const std::error_code& reason);

// The file found at start is there but cannot be read; `reason` says why.
std::string LoadFailureText(const std::error_code& reason);

// The file changed elsewhere and was read again; the command can be repeated.
std::string ReloadedText();

// The file changed elsewhere and could not be read again; `reason` is the exception's text.
std::string ReloadFailureText(const std::string& reason);
