#pragma once

#include <string>

// Overwrites all the memory a string holds (its spare capacity too) with zeros, in a way the
// compiler may not leave out, so that passwords do not linger in freed memory.
void Wipe(std::string& text) noexcept;

// Wipes text when it goes out of scope, an exception's way out included.
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& text) : text_(text) {}
    ~WipeOnExit() { Wipe(text_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::string& text_;
};
