#pragma once

#include <string>

// The save baseline: the bytes to a new file in the same directory, flushed to disk, renamed
// over path, and the directory flushed. The least any save that survives a power cut does.
void DurableWrite(const std::string& path, const std::string& bytes);
