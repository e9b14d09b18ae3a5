/*
 * Watches one directory through a nonblocking inotify descriptor and counts create and moved-in
 * events named private_ssh.xml.
 */
#include "FileWriteCounter.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include <sys/inotify.h>
#include <unistd.h>

FileWriteCounter::FileWriteCounter(const std::string& directory) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ < 0 || ::inotify_add_watch(fd_, directory.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO) < 0)
        throw std::runtime_error("inotify: " + std::string(std::strerror(errno)));
}

FileWriteCounter::~FileWriteCounter() { ::close(fd_); }

int FileWriteCounter::Take()
{
    int count = 0;
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        // The descriptor is nonblocking, so read fails once the queue is empty and the loop ends;
        // Take never waits for events.
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t offset = 0; offset < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // IN_MOVED_FROM events are read but count nothing.
            if ((event->mask & (IN_MOVED_TO | IN_CREATE)) && event->len > 0 &&
                std::strcmp(event->name, "private_ssh.xml") == 0)
                ++count;
            // Each record is the fixed header plus len bytes of padded name, so this steps to the
            // next event.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}
