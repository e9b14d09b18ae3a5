// The list's rows: row i shows record i, the port as decimal text; a new list replaces every
// row in one reset; where there is no cell the text is empty; a row inserted or removed
// anywhere leaves every other row's texts as they were.

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ByteText.h"
#include "HostListModel.h"

namespace {

TEST(HostListModel, RowsAreTheRecordsTextsAndANewListReplacesThemAll)
{
    HostListModel m;
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    m.SetHosts({{"10.0.0.1", 22, "root", "secret"}, {"example.org", -5, "张三", "p\xff"}});
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(m.rowCount(), 2);
    ASSERT_EQ(m.columnCount(), 4);
    const std::vector<std::string_view> row1 = {m.Text(1, 0), m.Text(1, 1), m.Text(1, 2), m.Text(1, 3)};
    EXPECT_EQ(row1, (std::vector<std::string_view>{"example.org", "-5", "张三", "p\xff"}));
    EXPECT_EQ(BytesFromQString(m.index(1, 3).data(Qt::EditRole).toString()), "p\xff");
    EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("22"));

    // Row -1 (a click below the rows) and cells past the end have empty texts.
    for (const auto& [row, column] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 4}, std::pair{0, -1}})
        EXPECT_EQ(m.Text(row, column), "") << row << ", " << column;
    EXPECT_FALSE(m.index(2, 0).data().isValid());

    m.SetHosts({{"1.1.1.1", 1, "a", "b"}});
    EXPECT_EQ(resets.count(), 2);
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.Text(0, 0), "1.1.1.1");
    EXPECT_EQ(m.Text(1, 0), "");
    m.SetHosts({});
    EXPECT_EQ(m.rowCount(), 0);
}

std::vector<std::vector<std::string>> AllTexts(const HostListModel& m)
{
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < m.rowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < HostListModel::kColumns; ++column)
            rows.back().emplace_back(m.Text(row, column));
        rows.back().push_back(std::to_string(m.Port(row)));
    }
    return rows;
}

TEST(HostListModel, RowsInsertedAndRemovedAnywhereKeepTheOthers)
{
    const std::vector<SSHHostInfo> records = {
        {"10.0.0.1", 22, "root", "a"}, {"db", 5432, "pg", "bb"}, {"服务器", -5, "张三", "ccc"}};
    const SSHHostInfo added("new.example", 2200, "added", "pw");
    for (int at = 0; at <= 3; ++at) {
        SCOPED_TRACE(at);
        HostListModel m;
        m.SetHosts(records);
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        m.InsertHost(at, added);
        std::vector<SSHHostInfo> expected = records;
        expected.insert(expected.begin() + at, added);
        HostListModel refilled;
        refilled.SetHosts(expected);
        EXPECT_EQ(AllTexts(m), AllTexts(refilled));
        ASSERT_EQ(inserted.count(), 1);
        EXPECT_EQ(inserted.front().at(1).toInt(), at);
        m.RemoveHost(at);
        refilled.SetHosts(records);
        EXPECT_EQ(AllTexts(m), AllTexts(refilled)) << "removed again";
    }
}

} // namespace
