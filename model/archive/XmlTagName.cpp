#include "XmlTagName.h"

#include <array>

#include <boost/archive/xml_archive_exception.hpp>

namespace {

enum Kind : unsigned char { kEnd, kAllowed, kRefused };

// The library's table, built once instead of for every character it looks at, with the
// terminating zero as a kind of its own so that one pass both measures and checks.
constexpr std::array<Kind, 256> kKinds = [] {
    std::array<Kind, 256> kinds{};
    for (std::size_t c = 1; c < 128; ++c)
        kinds[c] = kRefused;
    for (std::size_t c = 128; c < 256; ++c)
        kinds[c] = kAllowed;
    for (std::size_t c = 'a'; c <= 'z'; ++c)
        kinds[c] = kinds[c - 'a' + 'A'] = kAllowed;
    for (std::size_t c = '0'; c <= '9'; ++c)
        kinds[c] = kAllowed;
    kinds['_'] = kinds['-'] = kinds['.'] = kAllowed;
    return kinds;
}();

Kind KindOf(char c)
{
    return kKinds[static_cast<unsigned char>(c)];
}

[[noreturn]] void Refuse()
{
    throw boost::archive::xml_archive_exception(boost::archive::xml_archive_exception::xml_archive_tag_name_error);
}

} // namespace

std::size_t CheckedXmlTagName(const char* name)
{
    const char* end = name;
    while (KindOf(*end) == kAllowed)
        ++end;
    if (*end != '\0')
        Refuse();
    return static_cast<std::size_t>(end - name);
}
