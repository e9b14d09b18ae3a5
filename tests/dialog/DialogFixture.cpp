/*
 * Gives each dialog test its own settings path and a write counter on the scratch directory, seeds
 * the account file without counting that write, and checks at teardown that no top-level window
 * outlived the test.
 */
#include "DialogFixture.h"

#include <filesystem>

#include <QApplication>
#include <QSettings>

std::vector<SSHHostInfo> Hosts(int count)
{
    std::vector<SSHHostInfo> hosts;
    for (int i = 0; i < count; ++i)
        hosts.emplace_back("10.0.0." + std::to_string(i), 22 + i, "user" + std::to_string(i), "pw" + std::to_string(i));
    return hosts;
}

void DialogTest::SetUp()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings_.path()));
    writes_ = std::make_unique<FileWriteCounter>(dir_.path());
}

void DialogTest::TearDown()
{
    // Pending deleteLater calls run first, so a dialog already scheduled for deletion is gone
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(TopLevelWidgetNames().empty()) << "a window was left behind: " << TopLevelWidgetNames().front();
}

void DialogTest::WriteStore(const std::vector<SSHHostInfo>& hosts)
{
    WriteBytes(dir_.File("private_ssh.xml"), WriteHostArchive(hosts));
    // Drains the seeding write's events so the next Take counts only the dialog's saves.
    writes_->Take();
}

bool DialogTest::StoreExists() const { return std::filesystem::exists(dir_.File("private_ssh.xml")); }

int DialogTest::RunDialog(QDialog& dialog, const std::function<void(DialogWidgets&)>& body)
{
    int result = -1;
    EXPECT_TRUE(RunWithDialog([&] { result = dialog.exec(); }, body)) << "the dialog did not run";
    return result;
}
