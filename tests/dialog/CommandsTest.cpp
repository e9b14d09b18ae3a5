// The commands Add, Delete and Modify, case by case: after each, the file's bytes, the
// list's rows, the selection (none after a change), the fields and the number of saves.

#include <QApplication>
#include <QTest>

#include "CaseName.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"

namespace {

const char kIncomplete[] = "不能添加不完整信息";
const char kIncompleteCaption[] = "错误";
const char kDomainPrompt[] = "建议服务器地址尽量使用IP地址而不是域名。要继续吗?";
const char kDomainCaption[] = "安全提示";

class CommandsTest : public DialogTest {
protected:
    // Runs the dialog on `initial`; act works on the widgets; then everything is compared.
    void Check(const std::vector<SSHHostInfo>& initial, const std::function<void(DialogWidgets&)>& act,
               const std::vector<SSHHostInfo>& expected, int expectedWrites,
               const std::vector<std::string>& expectedFields, const std::vector<int>& expectedSelection = {})
    {
        if (initial.empty())
            ASSERT_FALSE(StoreExists());
        else
            WriteStore(initial);
        const std::string before = StoreExists() ? StoreBytes() : std::string();
        CMarrowfeldDlg dlg;
        RunDialog(dlg, [&](DialogWidgets& w) {
            act(w);
            EXPECT_EQ(Rows(w.list), RowsOf(expected));
            EXPECT_EQ(SelectedRows(w.list), expectedSelection);
            EXPECT_EQ(w.Fields(), expectedFields);
        });
        EXPECT_EQ(writes_->Take(), expectedWrites);
        if (expectedWrites > 0)
            EXPECT_EQ(StoreBytes(), WriteHostArchive(expected));
        else if (initial.empty())
            EXPECT_FALSE(StoreExists());
        else
            EXPECT_EQ(StoreBytes(), before);
    }

    void ExpectIncompleteBox()
    {
        ASSERT_EQ(boxes_.calls.size(), 1u);
        EXPECT_EQ(boxes_.calls[0].text, kIncomplete);
        EXPECT_EQ(boxes_.calls[0].caption, kIncompleteCaption);
        EXPECT_EQ(boxes_.calls[0].type, 0x10u);
        EXPECT_NE(boxes_.calls[0].owner, nullptr);
    }
};

// Port texts -------------------------------------------------------------------------------

struct PortCase {
    const char* name;
    std::string text;
    int port;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class PortText : public CommandsTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortText, IsStoredAsItsNumber)
{
    const PortCase& c = GetParam();
    const SSHHostInfo added("1.2.3.4", c.port, "user", "pw");
    Check({}, [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", c.text, "user", "pw");
        w.add->click();
    }, {added}, 1, {"1.2.3.4", c.text, "user", "pw"});
    EXPECT_TRUE(boxes_.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Ports, PortText,
                         ::testing::Values(PortCase{"Letters", "abc", 0}, PortCase{"TrailingLetter", "22x", 22},
                                           PortCase{"LeadingBlank", " 22", 22}, PortCase{"LeadingTabs", "\t\v\f\r\n7", 7},
                                           PortCase{"Negative", "-5", -5}, PortCase{"Plus", "+7", 7},
                                           PortCase{"AboveInt", "99999999999", 2147483647},
                                           PortCase{"BelowInt", "-99999999999", -2147483647 - 1},
                                           PortCase{"SignOnly", "-", 0}, PortCase{"BlankBetween", "2 2", 2},
                                           PortCase{"Max", "2147483647", 2147483647},
                                           PortCase{"AboveUint16", "65536", 65536}),
                         CaseName());

// Server texts and the prompt ----------------------------------------------------------------

struct ServerCase {
    const char* name;
    std::string server;
    bool prompt;
    int answer; // to the prompt
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class ServerText : public CommandsTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ServerText, PromptsUnlessDigitsAndDotsAndStoresOnYes)
{
    const ServerCase& c = GetParam();
    if (c.prompt)
        boxes_.Answer(c.answer);
    const bool stored = !c.prompt || c.answer == IDYES;
    const std::vector<SSHHostInfo> initial = Hosts(1);
    std::vector<SSHHostInfo> expected = initial;
    if (stored)
        expected.emplace_back(c.server, 22, "user", "pw");
    Check(initial, [&](DialogWidgets& w) {
        w.SetFields(c.server, "22", "user", "pw");
        w.add->click();
    }, expected, stored ? 1 : 0, {c.server, "22", "user", "pw"});
    ASSERT_EQ(boxes_.calls.size(), c.prompt ? 1u : 0u);
    if (c.prompt) {
        EXPECT_EQ(boxes_.calls[0].text, kDomainPrompt);
        EXPECT_EQ(boxes_.calls[0].caption, kDomainCaption);
        EXPECT_EQ(boxes_.calls[0].type, 0x44u);
        EXPECT_NE(boxes_.calls[0].owner, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ServerText,
    ::testing::Values(ServerCase{"Address", "1.2.3.4", false, 0}, ServerCase{"DotsOnly", "...", false, 0},
                      ServerCase{"OutOfRange", "999.999.999.999", false, 0},
                      ServerCase{"DoubleDot", "1..2", false, 0},
                      ServerCase{"LetterYes", "host.example", true, IDYES},
                      ServerCase{"LetterNo", "host.example", true, IDNO},
                      ServerCase{"BlankYes", "1.2.3.4 ", true, IDYES}, ServerCase{"BlankNo", "1.2.3.4 ", true, IDNO},
                      ServerCase{"ColonYes", "1.2.3.4:22", true, IDYES}, ServerCase{"ColonNo", "1.2.3.4:22", true, IDNO},
                      ServerCase{"BlanksOnlyYes", "   ", true, IDYES}, ServerCase{"BlanksOnlyNo", "   ", true, IDNO},
                      ServerCase{"ChineseYes", "服务器", true, IDYES}),
    CaseName());

// Empty fields ------------------------------------------------------------------------------

// Add and Modify with each field left empty, a row selected: the error box, and neither the
// list nor the file changes.
struct EmptyCase {
    std::string name;                     // the command, then the empty field
    QPushButton* DialogWidgets::*command; // the button pressed
    int records;                          // in the list before
    std::vector<std::string> fields;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

std::vector<EmptyCase> EmptyCases()
{
    const struct {
        const char* name;
        std::vector<std::string> fields;
    } fields[] = {{"Server", {"", "22", "u", "p"}},
                  {"Port", {"1.2.3.4", "", "u", "p"}},
                  {"User", {"1.2.3.4", "22", "", "p"}},
                  {"Password", {"1.2.3.4", "22", "u", ""}},
                  {"All", {"", "", "", ""}}};
    const struct {
        const char* name;
        QPushButton* DialogWidgets::*button;
        int records;
    } commands[] = {{"Add", &DialogWidgets::add, 2}, {"Modify", &DialogWidgets::modify, 3}};
    std::vector<EmptyCase> cases;
    for (const auto& command : commands)
        for (const auto& field : fields)
            cases.push_back({std::string(command.name) + field.name, command.button, command.records, field.fields});
    return cases;
}

class EmptyField : public CommandsTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyField, ShowsTheErrorAndChangesNothing)
{
    const EmptyCase& c = GetParam();
    boxes_.Answer(IDOK);
    const std::vector<std::string>& f = c.fields;
    Check(Hosts(c.records), [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        w.SetFields(f[0], f[1], f[2], f[3]);
        (w.*c.command)->click();
    }, Hosts(c.records), 0, f, {1});
    ExpectIncompleteBox();
}

INSTANTIATE_TEST_SUITE_P(Fields, EmptyField, ::testing::ValuesIn(EmptyCases()), CaseName());

// Add ---------------------------------------------------------------------------------------

TEST_F(CommandsTest, AddOnAnEmptyDirectoryCreatesTheFile)
{
    const SSHHostInfo added("1.2.3.4", 22, "root", "secret");
    Check({}, [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", "22", "root", "secret");
        w.add->click();
    }, {added}, 1, {"1.2.3.4", "22", "root", "secret"});
}

TEST_F(CommandsTest, TheSameAccountAddedTwiceGivesTwoRows)
{
    const SSHHostInfo added("1.2.3.4", 22, "root", "secret");
    std::vector<SSHHostInfo> expected = Hosts(1);
    expected.push_back(added);
    expected.push_back(added);
    Check(Hosts(1), [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", "22", "root", "secret");
        w.add->click();
        w.add->click();
    }, expected, 2, {"1.2.3.4", "22", "root", "secret"});
}

TEST_F(CommandsTest, AddClearsTheSelection)
{
    std::vector<SSHHostInfo> expected = Hosts(3);
    expected.emplace_back("5.5.5.5", 55, "e", "f");
    Check(Hosts(3), [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        ClickRow(w.list, 2, Qt::ControlModifier);
        w.SetFields("5.5.5.5", "55", "e", "f");
        w.add->click();
    }, expected, 1, {"5.5.5.5", "55", "e", "f"});
}

// Delete ------------------------------------------------------------------------------------

TEST_F(CommandsTest, DeleteWithoutASelectedRowDoesNothing)
{
    Check(Hosts(3), [&](DialogWidgets& w) { w.remove->click(); }, Hosts(3), 0, {"", "22", "", ""});
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(CommandsTest, DeleteWithRows2And5SelectedRemovesRow2Only)
{
    const std::vector<SSHHostInfo> initial = Hosts(7);
    std::vector<SSHHostInfo> expected = initial;
    expected.erase(expected.begin() + 2);
    Check(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 2);
        ClickRow(w.list, 5, Qt::ControlModifier);
        ASSERT_EQ(SelectedRows(w.list), (std::vector<int>{2, 5}));
        w.remove->click();
    }, expected, 1, RowOf(initial[5]));
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(CommandsTest, DeleteOfTheOnlyRecordWritesAnEmptyList)
{
    Check(Hosts(1), [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        w.remove->click();
    }, {}, 1, RowOf(Hosts(1)[0]));
}

// Modify ------------------------------------------------------------------------------------

TEST_F(CommandsTest, ModifyWithoutASelectedRowValidatesThenDoesNothing)
{
    boxes_.Answer(IDYES);
    Check(Hosts(3), [&](DialogWidgets& w) {
        w.SetFields("host.example", "22", "u", "p");
        w.modify->click();
    }, Hosts(3), 0, {"host.example", "22", "u", "p"});
    ASSERT_EQ(boxes_.calls.size(), 1u) << "the prompt comes before the selection test";
    EXPECT_EQ(boxes_.calls[0].caption, kDomainCaption);
}

TEST_F(CommandsTest, ModifyWithTwoRowsSelectedDoesNothing)
{
    Check(Hosts(3), [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        ClickRow(w.list, 1, Qt::ControlModifier);
        w.modify->click();
    }, Hosts(3), 0, RowOf(Hosts(3)[1]), {0, 1});
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(CommandsTest, ModifyOfTheSecondOfThreeMakesItTheLast)
{
    const std::vector<SSHHostInfo> initial = Hosts(3);
    const SSHHostInfo modified(initial[1].hostname(), 2222, initial[1].username(), "new password");
    Check(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        w.port->setText("2222");
        w.password->setText("new password");
        w.modify->click();
    }, {initial[0], initial[2], modified}, 1, RowOf(modified));
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(CommandsTest, ModifyWithUneditedFieldsMovesTheRowToTheEnd)
{
    const std::vector<SSHHostInfo> initial = Hosts(3);
    Check(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        w.modify->click();
    }, {initial[1], initial[2], initial[0]}, 1, RowOf(initial[0]));
}

// A field took 32,767 characters of a longer value, and Modify stored what was left of it.
TEST_F(CommandsTest, ModifyWithUneditedFieldsKeepsValuesLongerThanTheTypingLimit)
{
    std::vector<SSHHostInfo> initial = Hosts(2);
    initial[0] = SSHHostInfo(std::string(32768, '1'), 22, std::string(33000, 'u'), std::string(40000, 'p'));
    Check(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        w.modify->click();
    }, {initial[1], initial[0]}, 1, RowOf(initial[0]));
}

TEST_F(CommandsTest, ModifyAnsweredNoChangesNothing)
{
    boxes_.Answer(IDNO);
    Check(Hosts(3), [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        w.server->setText("host.example");
        w.modify->click();
    }, Hosts(3), 0, {"host.example", "23", "user1", "pw1"}, {1});
}

} // namespace
