// Loads the store of a directory once, then makes N Adds through ChangeHosts as the account
// dialog does: each appends one record, and an Add whose save found the file changed elsewhere
// (and read it again), or another instance's save on its way, is made again, as a user would
// press Add again. Prints one line per outcome, so that tests can run several at once and see
// what each reported:
//   loaded <records>
//   saved <user> | reloaded <user> | busy <user> | reload-failed <user>: <text> | failed <user>: <reason>
// Usage: store_add DIRECTORY N TAG   (users TAG-0 ... TAG-<N-1>); exits 0 when every Add was saved.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <unistd.h>

#include "FileError.h"
#include "SSHHostStore.h"

namespace {

// An Add that finds the file changed or busy every time is given up after this many tries:
// another instance may win the lock for each of its own Adds, hundreds of them.
constexpr int kMaxTries = 1000;

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

SSHHostInfo Record(const std::string& user, int i)
{
    return SSHHostInfo("10.7." + std::to_string(i / 256) + "." + std::to_string(i % 256), 22, user, "pw-" + user);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIRECTORY N TAG\n", argv[0]);
        return 2;
    }
    if (::chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    const int n = std::atoi(argv[2]);
    const std::string tag = argv[3];
    try {
        SSHHostStore store;
        store.LoadHosts();
        if (store.LoadError()) {
            Say("load-failed: " + store.LoadError().message());
            return 1;
        }
        Say("loaded " + std::to_string(store.host_list_.size()));
        int failures = 0;
        for (int i = 0; i < n; ++i) {
            const std::string user = tag + "-" + std::to_string(i);
            bool saved = false;
            for (int tries = 0; tries < kMaxTries && !saved; ++tries) {
                const SaveResult result = store.ChangeHosts(HostListChange::Append(Record(user, i)));
                switch (result.outcome) {
                case SaveResult::Outcome::kSaved:
                    Say("saved " + user);
                    saved = true;
                    break;
                case SaveResult::Outcome::kReloaded:
                    Say("reloaded " + user);
                    break;
                case SaveResult::Outcome::kReloadFailed:
                    Say("reload-failed " + user + ": " + result.text);
                    tries = kMaxTries;
                    break;
                case SaveResult::Outcome::kFailed:
                    if (result.reason == FileError::kLockedElsewhere) {
                        Say("busy " + user);
                        break;
                    }
                    [[fallthrough]];
                case SaveResult::Outcome::kUnreadable:
                    Say("failed " + user + ": " + (result.reason ? result.reason.message() : result.text));
                    tries = kMaxTries;
                    break;
                }
            }
            if (!saved)
                ++failures;
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        Say(std::string("error: ") + e.what());
        return 3;
    }
}
