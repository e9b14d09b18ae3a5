#include "SSHHostStore.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <boost/archive/archive_exception.hpp>

#include "FileReplace.h"
#include "HostArchive.h"

namespace {

const char kFileName[] = "private_ssh.xml";

} // namespace

bool SSHHostStore::LoadHosts()
{
    std::error_code ec;
    if (!std::filesystem::is_directory(kFileName, ec)) {
        std::ifstream file(kFileName, std::ios::in | std::ios::binary);
        if (file.is_open()) {
            std::ostringstream bytes;
            bytes << file.rdbuf(); // an empty file only sets failbit on bytes
            if (file.bad())
                throw boost::archive::archive_exception(
                    boost::archive::archive_exception::input_stream_error, std::strerror(errno));
            file.close();
            ReadHostArchive(bytes.str(), host_list_);
        }
    }
    return !host_list_.empty();
}

bool SSHHostStore::SaveHosts()
{
    const std::string bytes = WriteHostArchive(host_list_);
    try {
        return ReplaceFileContents(kFileName, bytes);
    } catch (const std::system_error& e) {
        // Reported the way the archive reports a stream that failed while writing.
        throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error,
                                                e.code().message().c_str());
    }
}
