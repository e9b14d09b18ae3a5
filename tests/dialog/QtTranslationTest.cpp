// Qt's own texts in Chinese, as the program's: the buttons of the message boxes (with the
// mnemonics Alt+Y and Alt+N that answer the prompt) and the edit fields' context menu. The
// program's locale plays no part. A translation that cannot be loaded is said in one line on
// standard error, and Qt's texts stay English.

#include <memory>
#include <string>

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "QtTranslation.h"
#include "ScratchDir.h"

namespace {

std::vector<std::string> ButtonTexts()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No);
    return {box.button(QMessageBox::Ok)->text().toStdString(), box.button(QMessageBox::Yes)->text().toStdString(),
            box.button(QMessageBox::No)->text().toStdString()};
}

// The menu's entries without the shortcuts shown after a tab.
std::vector<std::string> ContextMenuTexts()
{
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
    return texts;
}

TEST(QtTranslationTest, BoxButtonsAndContextMenuAreChinese)
{
    QTranslator* translator =
        InstallQtChinese(*QCoreApplication::instance(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(ButtonTexts(), (std::vector<std::string>{"确定", "是(&Y)", "否(&N)"}));
    EXPECT_EQ(ContextMenuTexts(),
              (std::vector<std::string>{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}));
    delete translator; // uninstalls it: the other tests see Qt's own texts
    EXPECT_EQ(ButtonTexts()[0], "OK");
}

TEST(QtTranslationTest, AMissingTranslationIsSaidAndTheProgramGoesOn)
{
    ScratchDir empty(ScratchDir::Enter::No);
    testing::internal::CaptureStderr();
    EXPECT_EQ(InstallQtChinese(*QCoreApplication::instance(), QString::fromStdString(empty.path())), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("qt_zh_CN.qm"), std::string::npos) << said;
    EXPECT_NE(said.find(empty.path()), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_EQ(ButtonTexts(), (std::vector<std::string>{"OK", "&Yes", "&No"}));
}

} // namespace
