#pragma once

#include <string>

// Owns one file descriptor.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    // Closing here is for paths that are already failing or only read: a failed close has
    // nothing left to lose there. Use Close where it matters.
    ~UniqueFd();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Release() noexcept;
    // Closes the descriptor; throws std::system_error naming what when close fails.
    void Close(const std::string& what);

private:
    int fd_;
};
