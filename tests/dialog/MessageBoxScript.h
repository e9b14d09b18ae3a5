#pragma once

#include <deque>
#include <vector>

#include "ExpectedBoxes.h"
#include "MessageBox.h"

// Takes every message box: records it and returns the answer queued for it. A box with no
// answer queued fails the test and gets Ok (No for a Yes/No box).
class MessageBoxScript {
public:
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void Answer(QMessageBox::StandardButton button) { answers_.push_back(button); }
    std::vector<Box> Shown() const;            // every box so far, as the tests compare them
    std::vector<MessageBoxRequest> calls;      // every box so far, as the program asked for it
    std::vector<bool> windowShownAtCall;       // whether any top-level window was visible when the box came

private:
    std::deque<QMessageBox::StandardButton> answers_;
    MessageBoxHandler previous_;
};
