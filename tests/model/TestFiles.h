#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "FileBytes.h"
#include "SSHHostInfo.h"
#include "ScratchDir.h"

// Fixtures and child processes for the model tests.
std::string Fixture(const std::string& name); // bytes of tests/model/fixtures/<name>
std::vector<std::string> FilesIn(const std::string& dir); // names, sorted

// The three records of fixtures/three.xml.
std::vector<SSHHostInfo> ThreeRecords();
// The record the tests add, and a list with it added.
extern const SSHHostInfo kNew;
std::vector<SSHHostInfo> WithNew(std::vector<SSHHostInfo> list);

// Runs body in a forked child and returns its exit status (128 + signal when killed).
// With unprivileged set, a child running as root first becomes "nobody", since root
// ignores the permission bits the test is about.
int RunInChild(const std::function<int()>& body, bool unprivileged);

// Puts ready-made bytes in place of the file at path with the store's own steps (FileUpdate.h),
// but without its check of what the file held: for tests of the file handling alone.
struct ReplaceResult {
    bool replaced = false;    // false: refused, nothing written
    std::error_code error;    // why not
    std::uint64_t digest = 0; // of the bytes written, as the store remembers them
};
ReplaceResult ReplaceFileContents(const std::string& path, const std::string& bytes); // throws std::system_error

// Whether the file at path may be read as the store reads it.
bool Readable(const std::string& path);
