#include "SSHHostStore.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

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
    try {
        file = ReadFileContents(kFileName);
    } catch (const std::system_error& e) {
        // Reported the way the archive reports a stream that failed while reading.
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                e.code().message().c_str());
    }
    if (!file)
        return !host_list_.empty();
    ReadHostArchive(std::move(file->bytes), host_list_);
    return !host_list_.empty();
}

bool SSHHostStore::SaveHosts()
{
    const std::string bytes = WriteHostArchive(host_list_);
    try {
        return ReplaceFileContents(kFileName, bytes).replaced;
    } catch (const std::system_error& e) {
        // Reported the way the archive reports a stream that failed while writing.
        throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error,
                                                e.code().message().c_str());
    }
}
