#pragma once

#include <string>

// The whole content of a file, byte for byte; both throw std::runtime_error on failure.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
