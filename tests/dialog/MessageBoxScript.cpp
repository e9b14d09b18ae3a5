/*
 * Installs a message-box handler for the object's lifetime. The handler records each request and
 * whether any top-level window was visible, then answers from the queue that Answer fills. The
 * destructor puts the earlier handler back and fails the test if any queued answer was never used.
 */
#include "MessageBoxScript.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include "ByteText.h"

MessageBoxScript::MessageBoxScript()
{
    // The handler returned here is restored by the destructor, so whichever script was active
    // before takes the boxes again afterwards.
    previous_ = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        calls.push_back(request);
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown = shown || w->isVisible();
        windowShownAtCall.push_back(shown);
        if (answers_.empty()) {
            ADD_FAILURE() << "message box without an answer: " << ::testing::PrintToString(BoxOf(request));
            // With no answer queued, a box offering No gets No, so an unplanned prompt declines;
            // any other box gets Ok.
            return request.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        }
        const QMessageBox::StandardButton answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

MessageBoxScript::~MessageBoxScript()
{
    SetMessageBoxHandler(std::move(previous_));
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answer(s) were not asked for";
}

std::vector<Box> MessageBoxScript::Shown() const
{
    std::vector<Box> boxes;
    for (const MessageBoxRequest& request : calls)
        boxes.push_back(BoxOf(request));
    return boxes;
}
