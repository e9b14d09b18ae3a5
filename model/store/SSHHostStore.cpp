#include "SSHHostStore.h"

#include <new>
#include <string>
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
#include "StartDirectory.h"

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

SSHHostStore::SSHHostStore(std::optional<std::string> directory)
{
    if (directory)
        directory_ = AbsoluteDirectory(*directory);
}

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
    Remember(file);
    if (file)
        ReadHostArchive(file->bytes, host_list_);
    return !host_list_.empty();
}

SaveResult SSHHostStore::ChangeHosts(HostListChange change)
{
    change.Reserve(host_list_); // nothing may fail once the save has landed
    SaveResult result = Save(change);
    if (result.outcome == SaveResult::Outcome::kSaved)
        change.MakeIn(host_list_);
    return result;
}

bool SSHHostStore::SaveHosts()
{
    return ChangeHosts(HostListChange::None()).outcome == SaveResult::Outcome::kSaved;
}

// The one procedure of every save: under the lock that keeps this user's other instances out,
// the new file is staged beside the old one, and just before the rename the file is looked at
// once more and its bytes compared with those this store last read or wrote, since programs
// that take no lock may have written at any time.
SaveResult SSHHostStore::Save(const HostListChange& change)
{
    if (directory_) {
        if (const std::error_code why = StillTheWorkingDirectory(*directory_))
            return Failed(why);
    }
    SecretBuffer bytes;
    WriteHostArchive(host_list_, change, bytes); // before the lock, which others may be waiting for
    try {
        FileUpdate update(kFileName);
        if (const std::error_code why = update.Begin())
            return LeadsToNothingReadable(why) ? Unreadable(why) : Failed(why);
        const auto unreadable = [this](std::error_code why) {
            seen_ = Seen::kUnreadable;
            return Unreadable(why);
        };
        for (int round = 0; round < kMaxRounds; ++round) {
            // A file that is there but cannot be read is never replaced: it may hold accounts.
            if (const std::error_code why = update.Look())
                return unreadable(why);
            // What a look shows at once: a file that came or went, or one not read before.
            if (!StillAsSeen(update, false)) {
                if (std::optional<SaveResult> stop = ReadAgain(update))
                    return *stop;
            }
            if (const std::error_code why = update.Stage(bytes.view()))
                return Failed(why);
            if (const std::error_code why = update.Look())
                return unreadable(why);
            if (!update.FoundStaged())
                continue; // another file took the name meanwhile: looked at afresh
            if (!StillAsSeen(update, true)) {
                if (std::optional<SaveResult> stop = ReadAgain(update))
                    return *stop;
            }
            if (update.Commit(bytes.view())) {
                seen_ = Seen::kBytes;
                seen_digest_ = update.staged_digest();
                return Result(SaveResult::Outcome::kSaved);
            }
        }
        // It changed under every round: what it holds now is shown, for the change to be made again.
        if (const std::error_code why = update.Look())
            return unreadable(why);
        std::optional<SaveResult> stop = ReadAgain(update);
        return stop ? *stop : Result(SaveResult::Outcome::kReloaded);
    } catch (const std::system_error& e) {
        return Failed(e.code(), e.what());
    }
}

void SSHHostStore::Remember(const std::optional<FileContents>& file)
{
    seen_ = file ? Seen::kBytes : Seen::kNoFile;
    if (file)
        seen_digest_ = file->digest;
}

// Whether the last look found what this store last read or wrote; its bytes are read and
// compared only when asked.
bool SSHHostStore::StillAsSeen(FileUpdate& update, bool compare_bytes)
{
    switch (seen_) {
    case Seen::kNothing:
        return true;
    case Seen::kNoFile:
        return !update.Exists();
    case Seen::kUnreadable:
        return false;
    case Seen::kBytes:
        return update.Exists() && (!compare_bytes || update.Digest() == seen_digest_);
    }
    return false;
}

// Reads the file the last look found, which is not what this store last read or wrote. Returns
// the result when the save must stop there: the file holds another list (now host_list_), or
// it cannot be read. Nothing when it holds the list the store has, which is then saved over.
std::optional<SaveResult> SSHHostStore::ReadAgain(FileUpdate& update)
{
    std::optional<FileContents> file;
    std::vector<SSHHostInfo> fresh;
    try {
        if (update.Exists()) {
            file = update.Read(ArchiveStart());
            ReadHostArchive(file->bytes, fresh);
        }
    } catch (const std::system_error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        SaveResult result = Result(SaveResult::Outcome::kReloadFailed);
        result.text = e.what();
        return result;
    }
    Remember(file);
    if (fresh == host_list_)
        return std::nullopt;
    host_list_ = std::move(fresh);
    return Result(SaveResult::Outcome::kReloaded);
}
