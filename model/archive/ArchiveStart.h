#pragma once

#include <cstddef>
#include <string_view>

// Tells from its first bytes whether a file can be an archive at all: after any blanks it must
// begin with the XML declaration's "<?xml", as the reader requires. Given the file's first
// pieces in order, it returns true once it has seen enough, and throws the reader's own
// exception ("unrecognized XML syntax") as soon as the bytes go astray, so that a file of
// another kind (a sparse file of a gigabyte, say) is refused before it is read whole.
class ArchiveStart {
public:
    bool operator()(std::string_view piece);

private:
    std::size_t matched_ = 0; // bytes of "<?xml" seen so far
};
