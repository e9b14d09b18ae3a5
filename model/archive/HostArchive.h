#pragma once

#include <string>
#include <vector>

#include "HostListChange.h"
#include "SSHHostInfo.h"
#include "SecretBuffer.h"

// The bytes of "private_ssh.xml" for a list: the library's XML archive of it under the name
// "host_list_", with CR LF line ends and one line end after the closing root tag, appended to
// file. They hold every password, so they are written into a buffer that wipes them.
void WriteHostArchive(const std::vector<SSHHostInfo>& list, SecretBuffer& file);
// The same for list with change made, read as it is written: the list is not copied.
void WriteHostArchive(const std::vector<SSHHostInfo>& list, const HostListChange& change, SecretBuffer& file);
// The same bytes as a plain string, which nobody wipes: for tests and tools.
std::string WriteHostArchive(const std::vector<SSHHostInfo>& list);

// Reads the list stored in the bytes of a file into list, whatever line ends the file uses;
// the bytes are read in place and left changed. The library empties the list once it has read
// the list's start tag and appends each record when all four of its members have been read,
// so a failure keeps the records read completely. Failures are the archive's exceptions, or
// std::length_error for a count no list can hold.
void ReadHostArchive(SecretBuffer& file, std::vector<SSHHostInfo>& list);
// The same from a plain string: for tests and tools.
void ReadHostArchive(const std::string& file, std::vector<SSHHostInfo>& list);
