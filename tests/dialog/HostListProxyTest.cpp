// What the list shows of the records: finding by server, port and user name, any case, never
// by the password, and never by text that runs from one field into the next; sorting ports as
// numbers and texts as Simplified Chinese is sorted, equal rows in the file's order, and back
// to the file's order; a pinned row shown whatever the text, kept with its record while the
// list changes, until the text does.

#include <gtest/gtest.h>

#include "CaseName.h"
#include "HostListModel.h"
#include "HostListProxy.h"

namespace {

// The records the list shows, as their indexes in the model, from the top down.
std::vector<int> Shown(const HostListProxy& proxy)
{
    std::vector<int> rows;
    for (int row = 0; row < proxy.rowCount(); ++row)
        rows.push_back(proxy.SourceRow(row));
    return rows;
}

const std::vector<SSHHostInfo> kAccounts = {
    {"Web.Example.COM", 22, "alice", "web-secret"},
    {"10.0.0.22", 2222, "bob", "web"},
    {"跳板机.内网", 8022, "管理员", "x"},
    {"db.internal", 10, "ALICE", "pw"},
    {"host10", 9, "carol", "secret"},
};

struct FindCase {
    const char* name;
    const char* text;
    std::vector<int> shown;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class Finding : public ::testing::TestWithParam<FindCase> {};

TEST_P(Finding, ShowsTheRecordsWhoseServerPortOrUserContainTheText)
{
    HostListModel model;
    HostListProxy proxy(&model);
    model.SetHosts(kAccounts);
    proxy.SetFindText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(Shown(proxy), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Finding,
    ::testing::Values(FindCase{"Nothing", "", {0, 1, 2, 3, 4}},
                      FindCase{"ServerInAnyCase", "web.EXAMPLE", {0}},
                      FindCase{"NeverThePassword", "secret", {}},
                      FindCase{"PortAndServer", "22", {0, 1, 2}},
                      FindCase{"UserInAnyCase", "Alice", {0, 3}},
                      FindCase{"Chinese", "内网", {2}},
                      FindCase{"NotFromServerIntoPort", "com22", {}},
                      FindCase{"NotFromPortIntoUser", "22alice", {}},
                      FindCase{"EveryRowOnce", "0", {1, 2, 3, 4}}),
    CaseName());

// A file from a Chinese Windows system holds its texts in that system's code page (GBK): they
// are found by the characters they show, as UTF-8 texts are.
TEST(FindingWindowsText, FindsTheCharactersTheBytesShow)
{
    HostListModel model;
    HostListProxy proxy(&model);
    model.SetHosts({{"\xb7\xfe\xce\xf1\xc6\xf7.lan", 22, "\xd5\xc5\xc8\xfd", "p"}, // 服务器.lan, 张三
                    {"服务器.lan", 22, "李四", "p"}});
    proxy.SetFindText(QStringLiteral("服务器"));
    EXPECT_EQ(Shown(proxy), (std::vector<int>{0, 1}));
    proxy.SetFindText(QStringLiteral("张三"));
    EXPECT_EQ(Shown(proxy), std::vector<int>{0});
}

struct SortCase {
    const char* name;
    std::vector<SSHHostInfo> records;
    int column;
    Qt::SortOrder order;
    std::vector<int> shown;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class Sorting : public ::testing::TestWithParam<SortCase> {};

SSHHostInfo Server(const char* server) { return {server, 22, "u", "p"}; }
SSHHostInfo Port(int port) { return {"h", port, "u", "p"}; }
SSHHostInfo User(const char* server, const char* user) { return {server, 22, user, "p"}; }

TEST_P(Sorting, OrdersTheRowsAndNeverTheRecords)
{
    const SortCase& c = GetParam();
    HostListModel model;
    HostListProxy proxy(&model);
    model.SetHosts(c.records);
    proxy.sort(c.column, c.order);
    EXPECT_EQ(Shown(proxy), c.shown);
    EXPECT_EQ(model.Text(0, 0), c.records[0].hostname()) << "the model keeps the file's order";
    proxy.sort(-1);
    std::vector<int> fileOrder(c.records.size());
    for (std::size_t i = 0; i < fileOrder.size(); ++i)
        fileOrder[i] = static_cast<int>(i);
    EXPECT_EQ(Shown(proxy), fileOrder) << "column -1";
}

INSTANTIATE_TEST_SUITE_P(
    Columns, Sorting,
    ::testing::Values(
        SortCase{"PortsAsNumbers", {Port(10), Port(9), Port(100), Port(-5)}, 1, Qt::AscendingOrder, {3, 1, 0, 2}},
        SortCase{"PortsDescending", {Port(10), Port(9), Port(100)}, 1, Qt::DescendingOrder, {2, 0, 1}},
        SortCase{"ChineseByPinyin", {Server("上海"), Server("北京"), Server("安徽")}, 0, Qt::AscendingOrder, {2, 1, 0}},
        SortCase{"NumbersInTextsByTheirValue", {Server("host10"), Server("host2"), Server("host1")}, 0,
                 Qt::AscendingOrder, {2, 1, 0}},
        SortCase{"LettersWhateverTheirCase", {Server("Web"), Server("db"), Server("Host")}, 0, Qt::AscendingOrder,
                 {1, 2, 0}},
        SortCase{"EqualRowsInTheFileOrder", {User("a", "y"), User("b", "x"), User("c", "y"), User("d", "x")}, 2,
                 Qt::AscendingOrder, {1, 3, 0, 2}},
        SortCase{"EqualRowsInTheFileOrderDescending",
                 {User("a", "y"), User("b", "x"), User("c", "y"), User("d", "x")}, 2, Qt::DescendingOrder,
                 {0, 2, 1, 3}}),
    CaseName());

// Rows removed and appended one at a time, as the commands change the list: the sort and the
// find follow each record, what they compare by kept in step with the rows.
TEST(HostListProxy, RowsChangedOneAtATimeAreFoundAndSortedByTheirOwnTexts)
{
    HostListModel model;
    HostListProxy proxy(&model);
    model.SetHosts({Server("c"), Server("a"), Server("e"), Server("b")});
    proxy.sort(0, Qt::AscendingOrder);
    ASSERT_EQ(Shown(proxy), (std::vector<int>{1, 3, 0, 2}));
    model.RemoveHost(1); // "a"; then c e b
    model.AppendHost(Server("d"));
    EXPECT_EQ(Shown(proxy), (std::vector<int>{2, 0, 3, 1})) << "b c d e";
    proxy.SetFindText(QStringLiteral("d"));
    EXPECT_EQ(Shown(proxy), std::vector<int>{3});
    model.RemoveHost(0);
    model.AppendHost(Server("dd"));
    EXPECT_EQ(Shown(proxy), (std::vector<int>{2, 3})) << "d dd";
    // Inserted before others, as an undone Delete puts a record back: e b d dd, then a ad.
    model.InsertHost(0, Server("ad"));
    model.InsertHost(0, Server("a"));
    EXPECT_EQ(Shown(proxy), (std::vector<int>{1, 4, 5})) << "ad d dd";
    proxy.SetFindText(QString());
    EXPECT_EQ(Shown(proxy), (std::vector<int>{0, 1, 3, 4, 5, 2})) << "a ad b d dd e";
}

// The dialog pins the record a change is about to put in while a find is on: shown until the
// text changes, kept with its record when a row before it comes or goes; a refill (the file read
// again) unpins it.
TEST(HostListProxy, APinnedRecordShowsUntilTheTextChanges)
{
    HostListModel model;
    HostListProxy proxy(&model);
    model.SetHosts(kAccounts);
    proxy.sort(0, Qt::AscendingOrder);
    proxy.SetFindText(QStringLiteral("alice"));
    ASSERT_EQ(Shown(proxy), (std::vector<int>{3, 0}));

    const SSHHostInfo added("new.example", 22, "nobody", "pw"); // no "alice" in it
    proxy.Pin(5);
    model.AppendHost(added);
    EXPECT_EQ(Shown(proxy), (std::vector<int>{3, 5, 0})) << "where the sort puts it";

    model.RemoveHost(1); // a record before it goes, as Delete does
    EXPECT_EQ(Shown(proxy), (std::vector<int>{2, 4, 0}));

    std::vector<SSHHostInfo> records = kAccounts;
    records.erase(records.begin() + 1);
    records.push_back(added);
    model.SetHosts(records);
    EXPECT_EQ(Shown(proxy), (std::vector<int>{2, 0})) << "a refill";

    proxy.Pin(5);
    model.AppendHost(added);
    ASSERT_EQ(Shown(proxy), (std::vector<int>{2, 5, 0}));
    proxy.SetFindText(QStringLiteral("alic"));
    EXPECT_EQ(Shown(proxy), (std::vector<int>{2, 0}));

    // Pinned where it is inserted, not at the end, and kept with its record when a row is
    // inserted before it.
    proxy.Pin(1);
    model.InsertHost(1, added);
    ASSERT_EQ(Shown(proxy), (std::vector<int>{3, 1, 0})) << "ALICE, the pinned one, alice";
    model.InsertHost(0, kAccounts[1]); // no alice in it
    EXPECT_EQ(Shown(proxy), (std::vector<int>{4, 2, 1}));

    // Without a find nothing is pinned: a later find does not show it.
    proxy.SetFindText(QString());
    proxy.Pin(7);
    model.AppendHost(added);
    proxy.SetFindText(QStringLiteral("alice"));
    EXPECT_EQ(Shown(proxy), (std::vector<int>{4, 1}));
}

} // namespace
