#include "ByteStreamBuf.h"

ByteStreamBuf::ByteStreamBuf(std::string_view bytes)
{
    // The get area is the whole of the bytes; std::streambuf only reads through it.
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
}
