/*
 * Reads and writes a file's whole content in binary mode, so no byte is translated; each function
 * throws std::runtime_error when the file cannot be opened or the stream fails.
 */
#include "FileBytes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream out;
    out << in.rdbuf(); // an empty file only sets failbit on out
    if (in.bad())
        throw std::runtime_error("cannot read " + path);
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
