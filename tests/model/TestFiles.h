#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "SSHHostInfo.h"
#include "ScratchDir.h"

// Fixtures and child processes for the model tests.
std::string Fixture(const std::string& name); // bytes of tests/model/fixtures/<name>
std::vector<std::string> FilesIn(const std::string& dir); // names, sorted

// The three records of fixtures/three.xml.
std::vector<SSHHostInfo> ThreeRecords();

// Runs body in a forked child and returns its exit status (128 + signal when killed).
// With unprivileged set, a child running as root first becomes "nobody", since root
// ignores the permission bits the test is about.
int RunInChild(const std::function<int()>& body, bool unprivileged);
