#pragma once

#include <deque>
#include <vector>

#include "MessageBoxSeam.h"

// Takes every message box: records it and returns the answer queued for it. A box with no
// answer queued fails the test and gets OK (No for a Yes/No box).
class MessageBoxScript {
public:
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void Answer(int button) { answers_.push_back(button); }
    std::vector<platform::MessageBoxCall> calls;
    std::vector<bool> windowShownAtCall; // whether any top-level window was visible when the box came

private:
    std::deque<int> answers_;
    platform::MessageBoxHandler previous_;
};
