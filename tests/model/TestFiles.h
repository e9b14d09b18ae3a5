#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SSHHostInfo.h"

// Small file helpers for the model tests.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string Fixture(const std::string& name); // bytes of tests/model/fixtures/<name>
std::vector<std::string> FilesIn(const std::string& dir); // names, sorted

// The three records of fixtures/three.xml.
std::vector<SSHHostInfo> ThreeRecords();

// A fresh directory that is the working directory for the test's lifetime. Readable and
// enterable by everyone, so that a child that dropped its privileges can work in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::vector<std::string> Entries() const; // names in the directory, sorted

private:
    std::string path_;
    std::string previous_;
};

// Runs body in a forked child and returns its exit status (128 + signal when killed).
// With unprivileged set, a child running as root first becomes "nobody", since root
// ignores the permission bits the test is about.
int RunInChild(const std::function<int()>& body, bool unprivileged);
