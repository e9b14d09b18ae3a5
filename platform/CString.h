#pragma once

// The framework's narrow string: bytes, UTF-8 on Linux, any byte kept as it is.

#include <string>

#include "WinTypes.h"

class CString {
public:
    CString() = default;
    CString(LPCTSTR text) : bytes_(text ? text : "") {}            // copies a NUL-terminated text
    explicit CString(std::string bytes) : bytes_(std::move(bytes)) {} // takes the bytes as they are

    int GetLength() const { return static_cast<int>(bytes_.size()); } // length in bytes
    bool IsEmpty() const { return bytes_.empty(); }                   // length 0
    LPCTSTR GetString() const { return bytes_.c_str(); }              // the bytes, NUL-terminated
    operator LPCTSTR() const { return bytes_.c_str(); }               // as the framework's LPCTSTR

    friend bool operator==(const CString& a, const CString& b) { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const CString& a, const CString& b) { return a.bytes_ != b.bytes_; }

private:
    std::string bytes_;
};
