// The window layer's pure parts: text conversion, dialog units, the command line, the
// session mutex, the list control's cells and the dialog's own helpers.

#include <memory>

#include <QString>

#include <gtest/gtest.h>

#include "AddressCheck.h"
#include "CaseName.h"
#include "CommandLine.h"
#include "DialogUnits.h"
#include "Mutex.h"
#include "OwnRuntimeDir.h"
#include "PortText.h"
#include "qt/Text.h"
#include "src/qt/ListModel.h"
#include "src/portable/ByteCodec.h"

namespace {

using platform::qt::ToBytes;
using platform::qt::ToQString;

struct TextCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextRoundTrip : public ::testing::TestWithParam<TextCase> {};

// Each case goes through two paths: through QString with ToQString and ToBytes, and through code
// points with DecodeBytes and EncodeCodePoints. Both must give back every byte, including bytes
// that are not valid UTF-8.
TEST_P(TextRoundTrip, BytesSurviveQString)
{
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(ToBytes(ToQString(bytes)), bytes);
    const std::u32string points = platform::DecodeBytes(bytes);
    EXPECT_EQ(platform::EncodeCodePoints(points), bytes);
}

// Besides plain text, the cases feed byte sequences a UTF-8 decoder rejects, so the escape for
// such bytes must itself round trip. Nul is built with an explicit length of 3 because a literal
// would stop the string at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRoundTrip,
    ::testing::Values(TextCase{"Empty", ""}, TextCase{"Ascii", "root@10.0.0.1"}, TextCase{"Chinese", "服务器"},
                      TextCase{"Gbk", "\xd5\xc5\xc8\xfd"}, TextCase{"LoneContinuation", "a\x80z"},
                      TextCase{"AllHighBytes",
                               [] {
                                   // One string holding each of the 128 bytes from 0x80 to 0xFF
                                   // once, in order.
                                   std::string s;
                                   for (int b = 0x80; b <= 0xFF; ++b)
                                       s += static_cast<char>(b);
                                   return s;
                               }()},
                      TextCase{"Truncated", "\xe6\x9c"}, TextCase{"Overlong", "\xc0\xaf\xe0\x80\xaf"},
                      TextCase{"Surrogate", "\xed\xa0\x80"}, TextCase{"AboveUnicode", "\xf4\x90\x80\x80"},
                      TextCase{"EscapeRangeItself", "\xf4\x8f\xba\x80|\xf4\x8f\xbb\xbf"},
                      TextCase{"Nul", std::string("a\0b", 3)}, TextCase{"Emoji", "\xf0\x9f\x94\x91"},
                      TextCase{"MixedGbkAndUtf8", "\xd5\xc5张\xff三"}),
    CaseName());

TEST(Text, ValidUtf8BecomesTheSameCharacters)
{
    EXPECT_EQ(ToQString("服务器 key🔑"), QString::fromUtf8("服务器 key🔑"));
    EXPECT_EQ(ToBytes(QString::fromUtf8("服务器")), "服务器");
}

TEST(Text, AnInvalidByteBecomesAPrivateUseCharacter)
{
    // The escaped byte becomes code point kByteEscapeBase + 0xFF. The size of 3 shows it lies
    // above U+FFFF, so QString holds it as a surrogate pair after the 'a'.
    const QString text = ToQString("a\xff");
    ASSERT_EQ(text.size(), 3); // 'a' and one surrogate pair
    EXPECT_EQ(QChar::surrogateToUcs4(text.at(1), text.at(2)), platform::kByteEscapeBase + 0xFF);
}

TEST(Text, ALoneSurrogateFromQtBecomesTheReplacementCharacter)
{
    // A lone surrogate has no UTF-8 form, so ToBytes writes EF BF BD, the UTF-8 bytes of U+FFFD.
    EXPECT_EQ(ToBytes(QString(QChar(0xD800))), "\xef\xbf\xbd");
}

// Each cell stays with its row and column through rows added at the end and between others
// and a column inserted among the columns; a clear empties every row.
TEST(ListModel, CellsFollowRowAndColumnInsertions)
{
    platform::ListModel m;
    m.InsertColumn(0, "a", 0);
    m.InsertColumn(1, "b", 0);
    // InsertRow returns the index where the row lands. Asking for 5 with one row present gives 1,
    // an append.
    EXPECT_EQ(m.InsertRow(0, "r0"), 0);
    EXPECT_EQ(m.InsertRow(5, "r1"), 1); // past the end: appended
    EXPECT_TRUE(m.SetText(1, 1, "r1b"));
    // Inserting at 1 moves r1 to index 2 with its cells, and the new row's second column starts
    // empty.
    EXPECT_EQ(m.InsertRow(1, "mid"), 1);
    EXPECT_EQ(m.Text(0, 0), "r0");
    EXPECT_EQ(m.Text(1, 0), "mid");
    EXPECT_EQ(m.Text(1, 1), "");
    EXPECT_EQ(m.Text(2, 0), "r1");
    EXPECT_EQ(m.Text(2, 1), "r1b");

    // A column inserted at 1 shifts the old column 1 to 2 in every row, so r1b is then read at
    // column 2.
    m.InsertColumn(1, "new", 0);
    EXPECT_EQ(m.Text(2, 0), "r1");
    EXPECT_EQ(m.Text(2, 1), "");
    EXPECT_EQ(m.Text(2, 2), "r1b");
    EXPECT_TRUE(m.SetText(0, 1, "r0new"));
    EXPECT_EQ(m.Text(0, 1), "r0new");

    // SetText refuses a row or column outside the current ranges, negative ones included; Text
    // gives an empty string there.
    EXPECT_FALSE(m.SetText(3, 0, "x"));
    EXPECT_FALSE(m.SetText(0, 3, "x"));
    EXPECT_FALSE(m.SetText(-1, 0, "x"));
    EXPECT_EQ(m.Text(0, 7), "");
    EXPECT_EQ(m.Text(-1, 0), "");
    // Flush leaves the row count as it was.
    m.Flush();
    EXPECT_EQ(m.rowCount(), 3);

    m.Clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.Text(0, 0), "");
    EXPECT_EQ(m.InsertRow(0, "again"), 0);
    EXPECT_EQ(m.Text(0, 0), "again");
}

TEST(DialogUnits, BaseUnitsRoundTheLettersAverage)
{
    // 52 letters 338 pixels wide: average 6.5, rounded up; 337: 6.48, rounded down.
    EXPECT_EQ(platform::BaseUnitsFromFont(338, 16).x, 7);
    EXPECT_EQ(platform::BaseUnitsFromFont(337, 16).x, 6);
    // The vertical base unit is the font height as given, unrounded.
    EXPECT_EQ(platform::BaseUnitsFromFont(337, 16).y, 16);
}

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero)
{
    // MulDiv computes a*b/c rounded half away from zero; a zero divisor gives -1.
    EXPECT_EQ(platform::MulDiv(301, 6, 4), 452); // 451.5
    EXPECT_EQ(platform::MulDiv(7, 13, 8), 11);   // 11.375
    EXPECT_EQ(platform::MulDiv(-3, 6, 4), -5);   // -4.5
    EXPECT_EQ(platform::MulDiv(1, 1, 0), -1);
    // With base units {6, 13}, x values scale by 6/4 and y values by 13/8. For example, 7 gives
    // 10.5 and rounds to 11, 7 vertically gives 11.375 and rounds to 11, 295 gives 442.5 and
    // rounds to 443, and 113 gives 183.625 and rounds to 184.
    const RECT r = platform::MapDialogRect({7, 7, 295, 113}, {6, 13});
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.top, 11);
    EXPECT_EQ(r.right, 443);
    EXPECT_EQ(r.bottom, 184);
}

struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineRoundTrip : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineRoundTrip, SplittingTheLineGivesTheArgumentsBack)
{
    const std::vector<std::string>& arguments = GetParam().arguments;
    // SetProcessArguments builds the process command line, and CommandLineToArgvW must split it
    // back into the same count and texts. Each wide unit is taken as one code point before
    // encoding.
    platform::SetProcessArguments(arguments);
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(count, static_cast<int>(arguments.size()));
    for (int i = 0; i < count; ++i) {
        const std::wstring w(argv[i]);
        EXPECT_EQ(platform::EncodeCodePoints(std::u32string(w.begin(), w.end())), arguments[i]) << "argument " << i;
    }
    // The array returned by CommandLineToArgvW is freed with LocalFree.
    LocalFree(argv);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineRoundTrip,
    ::testing::Values(LineCase{"ProgramAlone", {"/usr/bin/marrowfeld"}},
                      LineCase{"ProgramAndDirectory", {"/usr/bin/marrowfeld", "/home/user/dir"}},
                      LineCase{"Blanks", {"marrowfeld", "/a dir/with blanks", "x"}},
                      LineCase{"EmptyArgument", {"marrowfeld", ""}},
                      LineCase{"QuotesAndBackslashes", {"marrowfeld", "quote\"inside", "ends\\", "back\\\\\"slash"}},
                      LineCase{"TabAndLineFeed", {"marrowfeld", "tab\there", "new\nline"}},
                      LineCase{"ChineseAndHighBytes", {"marrowfeld", "目录", "\xd5\xc5\xff"}},
                      // A program path may hold a quote where it holds no blank.
                      LineCase{"QuoteInProgramPath", {"/tmp/a\"b/marrowfeld"}},
                      LineCase{"QuoteInProgramPathAndDirectory", {"/tmp/a\"b/marrowfeld", "/home/user/dir"}},
                      LineCase{"QuotesEverywhere", {"x\"", "\"y\" z"}}),
    CaseName());

// Argument 0 has no escapes, so a path with a quote and a blank, or one that begins with a
// quote, cannot come back as it was: it comes back without its quotes, as one argument.
TEST(CommandLine, ProgramPathThatTheRulesCannotHoldStaysOneArgument)
{
    // Each program path is paired with how argv[0] splits. Every path is run alone and then with
    // two more arguments, which must still come back unchanged after it.
    const struct {
        std::string program;
        std::wstring splitsAs;
    } cases[] = {
        {"/home/me/my \"apps\"/marrowfeld", L"/home/me/my apps/marrowfeld"},
        {"\"quoted\"/marrowfeld", L"quoted/marrowfeld"},
        {"\"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{c.program}, std::vector<std::string>{c.program, "/a dir", "x"}}) {
            platform::SetProcessArguments(arguments);
            int count = 0;
            LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
            ASSERT_NE(argv, nullptr);
            ASSERT_EQ(count, static_cast<int>(arguments.size()));
            EXPECT_EQ(std::wstring(argv[0]), c.splitsAs);
            if (count == 3) {
                EXPECT_EQ(std::wstring(argv[1]), L"/a dir");
                EXPECT_EQ(std::wstring(argv[2]), L"x");
            }
            LocalFree(argv);
        }
    }
}

TEST(CommandLine, WindowsSplittingRules)
{
    int count = 0;
    // Backslashes are literal unless they come before a quote. Three backslashes and a quote give
    // one backslash and a literal quote, so the second argument is a\"b. In c d"e the quotes only
    // group. Two backslashes and a quote give one backslash and open a quoted span, so the fourth
    // argument is \f g.
    LPWSTR* argv = CommandLineToArgvW(L"\"C:\\Program Files\\m.exe\" a\\\\\\\"b \"c d\"e \\\\\"f g\" h\\i", &count);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(std::wstring(argv[0]), L"C:\\Program Files\\m.exe");
    EXPECT_EQ(std::wstring(argv[1]), L"a\\\"b");
    EXPECT_EQ(std::wstring(argv[2]), L"c de");
    EXPECT_EQ(std::wstring(argv[3]), L"\\f g");
    EXPECT_EQ(std::wstring(argv[4]), L"h\\i");
    LocalFree(argv);
}

TEST(CommandLine, SetCurrentDirectoryFails)
{
    // Fails for a directory that does not exist, for an empty path and for null.
    EXPECT_FALSE(SetCurrentDirectoryW(L"/nonexistent/marrowfeld"));
    EXPECT_FALSE(SetCurrentDirectoryW(L""));
    EXPECT_FALSE(SetCurrentDirectoryW(nullptr));
}

TEST(Mutex, SecondCreationInTheSessionReportsAlreadyExists)
{
    // Named mutexes are looked up within the runtime directory that OwnRuntimeDir holds. After it
    // is reset and another is made, the same name is created anew.
    auto runtime = std::make_unique<OwnRuntimeDir>();
    HANDLE first = CreateMutexA(nullptr, TRUE, "marrowfeld_test_mutex");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The second creation still returns a handle, but GetLastError reports ERROR_ALREADY_EXISTS
    // and the handle does not own the mutex.
    HANDLE second = CreateMutexA(nullptr, TRUE, "marrowfeld_test_mutex");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(ReleaseMutex(second)) << "the second handle owns nothing";
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_FALSE(ReleaseMutex(first)) << "released once";

    runtime.reset();
    OwnRuntimeDir other;
    EXPECT_NE(CreateMutexA(nullptr, TRUE, "marrowfeld_test_mutex"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "another runtime directory has its own";
}

TEST(Mutex, BadNames)
{
    // A null name fails. A 200-character name and a name with a path part fail with
    // ERROR_INVALID_NAME.
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, nullptr), nullptr);
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, std::string(200, 'x').c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, "../marrowfeld_test_mutex"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

struct PortCase {
    std::string text;
    int port;
};

TEST(PortFromText, Conversions)
{
    // Leading blanks are skipped and one sign is taken. Digits are read up to the first non-digit,
    // and results beyond int saturate at INT_MAX or INT_MIN. With no digit, including when a
    // second sign follows the first or the bytes are non-ASCII, the result is 0.
    const PortCase cases[] = {{"abc", 0},       {"22x", 22},  {" 22", 22}, {"-5", -5},  {"+7", 7},
                              {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
                              {"", 0},          {"+-1", 0},   {"0022", 22}, {"-2147483648", -2147483647 - 1},
                              {"2147483648", 2147483647}, {"\xef\xbc\x92", 0}, {"99999999999999999999999999", 2147483647}};
    for (const PortCase& c : cases)
        EXPECT_EQ(PortFromText(c.text), c.port) << '"' << c.text << '"';
}

TEST(IsNumericAddress, DigitsAndDotsOnly)
{
    // True only when every character is an ASCII digit or a dot, so the empty string and "..."
    // pass. Blanks, colons, commas, signs, letters and non-ASCII characters fail.
    for (const char* yes : {"1.2.3.4", "...", "999.999.999.999", "", "1..2", "12345"})
        EXPECT_TRUE(IsNumericAddress(yes)) << yes;
    for (const char* no : {"a", "1.2.3.4 ", " ", "1.2.3.4:22", "::1", "１.２", "1,2", "-1"})
        EXPECT_FALSE(IsNumericAddress(no)) << no;
}

} // namespace
