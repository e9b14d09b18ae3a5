#include "MessageBoxScript.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

MessageBoxScript::MessageBoxScript()
{
    previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
        calls.push_back(call);
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown = shown || w->isVisible();
        windowShownAtCall.push_back(shown);
        if (answers_.empty()) {
            ADD_FAILURE() << "message box without an answer: \"" << call.text << "\" titled \"" << call.caption << '"';
            return (call.type & 0xF) == 0x4 ? 7 : 1;
        }
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

MessageBoxScript::~MessageBoxScript()
{
    platform::SetMessageBoxHandler(std::move(previous_));
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answer(s) were not asked for";
}
