#include "SSHHostStore.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <exception>

#include <boost/archive/archive_exception.hpp>

#include "FileRead.h"
#include "FileReplace.h"
#include "HostArchive.h"

namespace {

const char kFileName[] = "private_ssh.xml";

} // namespace

bool SSHHostStore::LoadHosts()
{
    std::optional<FileContents> file;
    std::optional<FileStamp> unreadable;
    try {
        file = ReadFileContents(kFileName);
        // A file that is there but may not be read is remembered too: saving over it is the
        // user's own business, not a change made elsewhere.
        if (!file)
            unreadable = StatFile(kFileName);
    } catch (const std::system_error& e) {
        // Reported the way the archive reports a stream that failed while reading.
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                e.code().message().c_str());
    }
    if (!file) {
        file_stamp_ = unreadable;
        return !host_list_.empty();
    }
    ReadHostArchive(std::move(file->bytes), host_list_);
    file_stamp_ = file->stamp;
    return !host_list_.empty();
}

bool SSHHostStore::ReloadIfChangedElsewhere()
{
    if (StatFile(kFileName) == file_stamp_)
        return false;
    SSHHostStore fresh;
    fresh.LoadHosts();
    const bool changed = fresh.host_list_ != host_list_;
    file_stamp_ = fresh.file_stamp_;
    host_list_ = std::move(fresh.host_list_);
    return changed;
}

SaveResult SSHHostStore::ReplaceHosts(std::vector<SSHHostInfo> hosts)
{
    SaveResult result;
    try {
        if (ReloadIfChangedElsewhere()) {
            result.outcome = SaveResult::Outcome::kReloaded;
            return result;
        }
    } catch (const std::exception& e) {
        result.outcome = SaveResult::Outcome::kReloadFailed;
        result.text = e.what();
        return result;
    }
    std::vector<SSHHostInfo> before = std::exchange(host_list_, std::move(hosts));
    try {
        if (SaveHosts()) {
            result.outcome = SaveResult::Outcome::kSaved;
            return result;
        }
    } catch (const std::exception& e) { // the old file stays whole
        result.text = e.what();
    }
    host_list_ = std::move(before);
    result.reason = save_error_;
    return result;
}

bool SSHHostStore::SaveHosts()
{
    save_error_.clear();
    const std::string bytes = WriteHostArchive(host_list_);
    ReplaceResult result;
    try {
        result = ReplaceFileContents(kFileName, bytes);
    } catch (const std::system_error& e) {
        save_error_ = e.code();
        // Reported the way the archive reports a stream that failed while writing.
        throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error,
                                                e.code().message().c_str());
    }
    if (!result.replaced) {
        save_error_ = result.error;
        return false;
    }
    file_stamp_ = result.stamp;
    return true;
}
