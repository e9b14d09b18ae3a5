#include "SaveLock.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <unistd.h>

#include "FileError.h"
#include "NameLock.h"
#include "RuntimeDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for another instance's save, short enough not to be felt; bounded in count too.
constexpr auto kPatience = std::chrono::seconds(1);
constexpr int kMaxTries = 100;
// A socket name bound but not answering is another instance between its bind and its listen
// for a moment at most; longer, it is nobody's lock of ours.
constexpr auto kSilence = std::chrono::milliseconds(50);
constexpr Clock::time_point kNotSilent = Clock::time_point::max();

} // namespace

std::error_code SaveLock::Acquire(const struct stat& directory)
{
    const std::string place = std::to_string(directory.st_dev) + ":" + std::to_string(directory.st_ino);
    std::string why_not, path;
    const UniqueFd runtime(OpenUserRuntimeDir(why_not, path));
    const Clock::time_point deadline = Clock::now() + kPatience;
    Clock::time_point silent_since = kNotSilent;
    auto pause = std::chrono::milliseconds(1);
    for (int tries = 0; tries < kMaxTries; ++tries) {
        NameLock lock = runtime.valid()
                            ? LockFileIn(runtime.get(), "marrowfeld-save@" + place)
                            : BindAbstractName("marrowfeld-save@" + std::to_string(::getuid()) + "@" + place);
        switch (lock.state) {
        case NameLock::State::Held:
            held_ = UniqueFd(lock.fd);
            return {};
        case NameLock::State::Unusable: // another user's name, or none to be had
            return {};
        case NameLock::State::Silent:
            // Silent since it was first found so, not since the wait began: another instance
            // met between its bind and its listen after a long wait still holds the lock.
            if (silent_since == kNotSilent)
                silent_since = Clock::now();
            else if (Clock::now() - silent_since >= kSilence)
                return {};
            break;
        case NameLock::State::HeldElsewhere:
            silent_since = kNotSilent;
            break;
        }
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return FileError::kLockedElsewhere;
}
