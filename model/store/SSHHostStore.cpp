#include "SSHHostStore.h"

#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <boost/archive/archive_exception.hpp>

#include "ArchiveStart.h"
#include "FileError.h"
#include "FileRead.h"
#include "FileUpdate.h"
#include "HostArchive.h"
#include "SecretBuffer.h"
#include "StaleStagedFiles.h"

namespace {

const char kFileName[] = "private_ssh.xml";

// A file that changes again and again while it is being saved over is read again instead.
constexpr int kMaxRounds = 3;

SaveResult Result(SaveResult::Outcome outcome)
{
    SaveResult result;
    result.outcome = outcome;
    return result;
}

SaveResult Failed(std::error_code reason, std::string text = {})
{
    SaveResult result;
    result.reason = reason;
    result.text = text.empty() ? reason.message() : std::move(text);
    return result;
}

SaveResult Unreadable(std::error_code reason)
{
    SaveResult result = Failed(reason);
    result.outcome = SaveResult::Outcome::kUnreadable;
    return result;
}

// The reasons for which the way to the file cannot be followed to something that could be read.
bool LeadsToNothingReadable(std::error_code why)
{
    return why == FileError::kLinkOfAnotherUser || why == std::errc::too_many_symbolic_link_levels;
}

} // namespace

bool SSHHostStore::LoadHosts()
{
    load_error_.clear();
    std::optional<FileContents> file;
    std::error_code why;
    try {
        RemoveStaleStagedFilesOf(kFileName);
        file = ReadFileContents(kFileName, why, ArchiveStart());
    } catch (const std::system_error& e) {
        // Reported the way the archive reports a stream that failed while reading.
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                e.code().message().c_str());
    }
    if (why) {
        seen_ = Seen::kUnreadable;
        load_error_ = why;
        return !host_list_.empty();
    }
    if (file)
        ReadHostArchive(file->bytes, host_list_);
    Remember(file ? std::optional<FileVersion>(file->version) : std::nullopt);
    return !host_list_.empty();
}

SaveResult SSHHostStore::ChangeHosts(HostListChange change)
{
    change.Make(host_list_);
    SaveResult result;
    try {
        result = Save(change);
    } catch (...) {
        if (change.made())
            change.TakeBack(host_list_);
        throw;
    }
    // A list read again has replaced the changed one, and the change with it.
    if (result.outcome != SaveResult::Outcome::kSaved && change.made())
        change.TakeBack(host_list_);
    return result;
}

SaveResult SSHHostStore::ReplaceHosts(std::vector<SSHHostInfo> hosts)
{
    return ChangeHosts(HostListChange::Whole(std::move(hosts)));
}

bool SSHHostStore::SaveHosts()
{
    return ChangeHosts(HostListChange::None()).outcome == SaveResult::Outcome::kSaved;
}

// The one procedure of every save: the check that the file is still the one this store knows,
// and the save itself, under the lock that keeps other instances out of it; then, just before
// the rename, one more look, since programs that take no lock may have written meanwhile.
SaveResult SSHHostStore::Save(HostListChange& change)
{
    SecretBuffer file;
    WriteHostArchive(host_list_, file); // before the lock, which others may be waiting for
    const std::string_view bytes = file.view();
    try {
        FileUpdate update(kFileName);
        if (const std::error_code why = update.Begin())
            return LeadsToNothingReadable(why) ? Unreadable(why) : Failed(why);
        // The file is still the one this store knows when its stamp is; where the stamp cannot
        // tell, the bytes are compared, and they need be only once: at the look just before the
        // rename, which compares them anyway. Back-to-back saves then read the file once, not
        // twice. A file that did change costs one staged file, and the next round compares first.
        bool compare_at_last_look = seen_ == Seen::kVersion;
        for (int round = 0; round < kMaxRounds; ++round) {
            // A file that is there but cannot be read is never replaced: it may hold accounts.
            if (const std::error_code why = update.Look()) {
                seen_ = Seen::kUnreadable;
                return Unreadable(why);
            }
            const bool checked_before_staging = !(compare_at_last_look && update.HasStampOf(seen_version_));
            std::optional<FileVersion> before = seen_version_;
            if (checked_before_staging) {
                if (!StillAsSeen(update)) {
                    if (std::optional<SaveResult> stop = ReadAgain(update, change))
                        return *stop;
                }
                before = update.Found();
            }
            if (const std::error_code why = update.Stage(bytes)) {
                // A refusal is reported for the file this store knows; one that changed is read.
                if (checked_before_staging || update.Holds(before))
                    return Failed(why);
                compare_at_last_look = false;
                continue;
            }
            if (!update.Look() && update.Holds(before)) {
                Remember(update.Commit(bytes));
                return Result(SaveResult::Outcome::kSaved);
            }
            // Changed before or while the new file was written: it is dropped, and the next
            // round reads the file again.
            compare_at_last_look = false;
        }
        // It changed under every round: what it holds now is shown, for the change to be made again.
        if (const std::error_code why = update.Look()) {
            seen_ = Seen::kUnreadable;
            return Unreadable(why);
        }
        std::optional<SaveResult> stop = ReadAgain(update, change);
        return stop ? *stop : Result(SaveResult::Outcome::kReloaded);
    } catch (const std::system_error& e) {
        return Failed(e.code(), e.what());
    }
}

bool SSHHostStore::StillAsSeen(FileUpdate& update)
{
    switch (seen_) {
    case Seen::kNothing:
        return true;
    case Seen::kNoFile:
        return update.Holds(std::nullopt);
    case Seen::kUnreadable:
        return false;
    case Seen::kVersion:
        return update.Holds(seen_version_);
    }
    return false;
}

// Reads the file the last look found, which is not the one this store knows. Returns the
// result when the save must stop there: the file holds another list (now host_list_, the change
// taken back), or it cannot be read. Nothing when the file holds the list the store had before
// the change, which is then saved over.
std::optional<SaveResult> SSHHostStore::ReadAgain(FileUpdate& update, HostListChange& change)
{
    std::optional<FileContents> file;
    std::vector<SSHHostInfo> fresh;
    try {
        file = update.Read(ArchiveStart());
        const bool same_bytes = file && seen_ == Seen::kVersion && file->version.digest == seen_version_.digest;
        if (same_bytes) { // new permissions or times only
            Remember(file->version);
            return std::nullopt;
        }
        if (file)
            ReadHostArchive(file->bytes, fresh);
    } catch (const std::system_error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        SaveResult result = Result(SaveResult::Outcome::kReloadFailed);
        result.text = e.what();
        return result;
    }
    Remember(file ? std::optional<FileVersion>(file->version) : std::nullopt);
    change.TakeBack(host_list_);
    if (fresh == host_list_) {
        change.Make(host_list_);
        return std::nullopt;
    }
    host_list_ = std::move(fresh);
    return Result(SaveResult::Outcome::kReloaded);
}

void SSHHostStore::Remember(const std::optional<FileVersion>& version)
{
    seen_ = version ? Seen::kVersion : Seen::kNoFile;
    if (version)
        seen_version_ = *version;
}
