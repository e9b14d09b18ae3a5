#include "SSHHostStore.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include <boost/archive/archive_exception.hpp>

#include "FileReplace.h"
#include "HostArchive.h"

namespace {

const char kFileName[] = "private_ssh.xml";

} // namespace

bool SSHHostStore::LoadHosts()
{
    // A directory, a pipe or a device in its place cannot be opened as the store's file (a
    // pipe would block the program until someone writes to it).
    std::error_code ec;
    const auto status = std::filesystem::status(kFileName, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return !host_list_.empty();
    std::ifstream file(kFileName, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return !host_list_.empty();
    std::string bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        file.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(file.gcount())); // another writer may have cut it meanwhile
    }
    if (file.bad() || size < 0)
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                std::strerror(errno));
    file.close();
    ReadHostArchive(std::move(bytes), host_list_);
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
