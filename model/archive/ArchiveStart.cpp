/*
 * Matches a file's first bytes, fed in pieces, against "<?xml" after leading blanks; matched_
 * keeps progress between calls, so a declaration split across pieces still matches.
 */
#include "ArchiveStart.h"

#include <boost/archive/xml_archive_exception.hpp>
#include <boost/serialization/throw_exception.hpp>

namespace {

constexpr std::string_view kDeclaration = "<?xml";

// The blanks of the library's XML grammar.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool ArchiveStart::operator()(std::string_view piece)
{
    for (const char c : piece) {
        // Blanks are skipped only before the first byte matches; a blank inside, as in "<? xml",
        // throws.
        if (matched_ == 0 && IsBlank(c))
            continue;
        if (c != kDeclaration[matched_])
            boost::serialization::throw_exception(
                boost::archive::xml_archive_exception(boost::archive::xml_archive_exception::xml_archive_parsing_error));
        if (++matched_ == kDeclaration.size())
            return true;
    }
    // The piece ended mid-match; the next piece resumes at matched_.
    return false;
}
