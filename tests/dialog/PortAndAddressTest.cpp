// The two readings of the fields: the port text as a number, and whether a server is written
// as digits and dots.

#include <gtest/gtest.h>

#include "AddressCheck.h"
#include "PortText.h"

namespace {

struct PortCase {
    std::string text;
    int port;
};

TEST(PortFromText, Conversions)
{
    const PortCase cases[] = {{"abc", 0},       {"22x", 22},  {" 22", 22}, {"-5", -5},  {"+7", 7},
                              {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
                              {"", 0},          {"+-1", 0},   {"0022", 22}, {"-2147483648", -2147483647 - 1},
                              {"2147483648", 2147483647}, {"\xef\xbc\x92", 0}, {"99999999999999999999999999", 2147483647}};
    for (const PortCase& c : cases)
        EXPECT_EQ(PortFromText(c.text), c.port) << '"' << c.text << '"';
}

TEST(IsNumericAddress, DigitsAndDotsOnly)
{
    for (const char* yes : {"1.2.3.4", "...", "999.999.999.999", "", "1..2", "12345"})
        EXPECT_TRUE(IsNumericAddress(yes)) << yes;
    for (const char* no : {"a", "1.2.3.4 ", " ", "1.2.3.4:22", "::1", "１.２", "1,2", "-1"})
        EXPECT_FALSE(IsNumericAddress(no)) << no;
}

} // namespace
