// The window's size: the template's at first and at the least; a larger window gives all its
// room to the list while the group with the fields and buttons keeps its size and stays
// together; the size and the sort come back in the next run, within the screen; settings that
// cannot be read or written are said on standard error and change nothing else.

#include <filesystem>
#include <map>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "CaseName.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"

namespace {

class WindowSizeTest : public DialogTest {
protected:
    // The dialog's settings file, as the dialog names it.
    std::string SettingsFile() const
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "trelvanish_marrowfeld",
                         QCoreApplication::applicationName())
            .fileName()
            .toStdString();
    }

    QSize TemplateSize()
    {
        QSize size;
        CMarrowfeldDlg dlg(dir_.path());
        RunDialog(dlg, [&](DialogWidgets& w) { size = w.dialog->size(); });
        std::filesystem::remove(SettingsFile());
        return size;
    }
};

// Every control but the list, with its geometry relative to the group box.
std::map<QString, QRect> GroupGeometry(QDialog* dialog)
{
    const QPoint group = dialog->findChild<QGroupBox*>("IDC_STATIC_GROUP")->pos();
    std::map<QString, QRect> geometry;
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName().startsWith("IDC_") && child->objectName() != "IDC_HOST_LIST")
            geometry[child->objectName()] = child->geometry().translated(-group);
    return geometry;
}

TEST_F(WindowSizeTest, AWiderAndTallerWindowGivesItsRoomToTheList)
{
    WriteStore(Hosts(40));
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        const QSize first = w.dialog->size();
        const QRect list = w.list->geometry();
        const std::map<QString, QRect> group = GroupGeometry(w.dialog);
        const int rowsSeen = w.list->rowAt(w.list->viewport()->height() - 1);
        const auto columns = [&w] {
            std::vector<int> widths;
            for (int c = 0; c < 4; ++c)
                widths.push_back(w.list->columnWidth(c));
            return widths;
        };
        const std::vector<int> firstColumns = columns();
        w.dialog->resize(first + QSize(300, 200));
        QApplication::processEvents();
        EXPECT_EQ(w.list->geometry(), list.adjusted(0, 0, 300, 200));
        EXPECT_EQ(GroupGeometry(w.dialog), group) << "the group's controls keep their size and places";
        EXPECT_GT(w.list->rowAt(w.list->viewport()->height() - 1), rowsSeen) << "more rows shown";
        const std::vector<int> wider = columns();
        EXPECT_GT(wider[0], firstColumns[0]) << "the columns keep their shares of the list's width";
        // Across the list, but for a pixel or two that each column's width loses to truncation.
        EXPECT_LE(w.list->viewport()->width() - (wider[0] + wider[1] + wider[2] + wider[3]), 8);
        w.dialog->resize(first - QSize(50, 50));
        QApplication::processEvents();
        EXPECT_EQ(w.dialog->size(), first) << "never smaller than the template";
        EXPECT_EQ(columns(), firstColumns) << "the columns as they were at this size";
    });
}

TEST_F(WindowSizeTest, SizeAndSortComeBackInTheNextRun)
{
    WriteStore({{"10.0.0.1", 22, "a", "a"}, {"10.0.0.2", 80, "b", "b"}, {"10.0.0.3", 443, "c", "c"}});
    QSize larger;
    {
        CMarrowfeldDlg dlg(dir_.path());
        RunDialog(dlg, [&](DialogWidgets& w) {
            larger = w.dialog->size() + QSize(120, 90);
            w.dialog->resize(larger);
            QHeaderView* header = w.list->horizontalHeader();
            for (int click = 0; click < 2; ++click)
                QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        });
    }
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        EXPECT_EQ(w.dialog->size(), larger);
        EXPECT_EQ(w.list->columnWidth(0), static_cast<int>(w.list->viewport()->width() * 0.4))
            << "the columns are shares of the list's width at that size";
        EXPECT_EQ(w.list->horizontalHeader()->sortIndicatorSection(), 1);
        EXPECT_EQ(w.list->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        EXPECT_EQ(Rows(w.list).front()[1], "443");
    });
    EXPECT_EQ(writes_->Take(), 0);
}

struct KeptCase {
    const char* name;
    QSize kept;  // as a factor of the template's size (width, height in percent), or of the screen's
    bool ofScreen;
    QSize expected; // likewise
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptSize : public WindowSizeTest, public ::testing::WithParamInterface<KeptCase> {};

// A size kept from another screen, or written by hand, is taken within the screen's room and
// never below the template's.
TEST_P(KeptSize, IsBoundedByTheScreenAndTheTemplate)
{
    const KeptCase& c = GetParam();
    const QSize smallest = TemplateSize();
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    const auto scaled = [&](QSize percent) {
        const QSize base = c.ofScreen ? screen : smallest;
        return QSize(base.width() * percent.width() / 100, base.height() * percent.height() / 100);
    };
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "trelvanish_marrowfeld",
                           QCoreApplication::applicationName());
        settings.setValue("window/size", scaled(c.kept));
    }
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) { EXPECT_EQ(w.dialog->size(), scaled(c.expected)); });
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeptSize,
                         ::testing::Values(KeptCase{"BeyondTheScreen", {300, 300}, true, {100, 100}},
                                           KeptCase{"WiderThanTheScreen", {200, 50}, true, {100, 50}},
                                           KeptCase{"BelowTheTemplate", {50, 50}, false, {100, 100}},
                                           KeptCase{"NarrowerThanTheTemplate", {50, 150}, false, {100, 150}}),
                         CaseName());

// The settings file is a directory: it can be neither read nor written. The window opens as it
// does the first time, works, and the program says both on standard error.
TEST_F(WindowSizeTest, SettingsThatCannotBeReadOrWrittenAreSaidAndChangeNothingElse)
{
    const QSize smallest = TemplateSize();
    std::filesystem::create_directories(SettingsFile());
    WriteStore(Hosts(2));
    testing::internal::CaptureStderr();
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        EXPECT_EQ(w.dialog->size(), smallest);
        w.dialog->resize(smallest + QSize(10, 10));
        w.SetFields("1.2.3.4", "22", "u", "p");
        w.add->click();
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "marrowfeld: the window's size and sort are not read from " + SettingsFile() +
                        ": it cannot be read\n"
                        "marrowfeld: the window's size and sort cannot be saved in " +
                        SettingsFile() + "\n");
    EXPECT_EQ(writes_->Take(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
}

} // namespace
