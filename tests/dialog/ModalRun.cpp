/*
 * Drives a modal dialog from inside its own event loop. A zero-delay timer fires once run() has
 * entered that loop, finds the active modal dialog, hands its widgets to the test body and closes
 * it with Esc if it is still up. TopLevelWidgetNames lists the remaining top-level widgets by
 * class and title.
 */
#include "ModalRun.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "ByteText.h"

bool RunWithDialog(const std::function<void()>& run, const std::function<void(DialogWidgets&)>& body)
{
    bool ran = false;
    QTimer timer; // on the stack: gone with this call even when run() throws before its loop
    timer.setSingleShot(true);
    // The lambda refers to ran and body by reference, which holds because the timer is destroyed
    // before this call returns.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ran = true;
        // QPointer turns null if body deletes the dialog, so the Esc below is then skipped.
        QPointer<QDialog> window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no modal dialog is running";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        DialogWidgets widgets = DialogWidgets::Find(window);
        EXPECT_TRUE(widgets.list && widgets.server && widgets.port && widgets.user && widgets.password &&
                    widgets.add && widgets.remove && widgets.modify);
        if (widgets.list && widgets.add)
            body(widgets);
        if (window && window->isVisible())
            QTest::keyClick(window, Qt::Key_Escape);
    });
    // A zero timeout fires on the event loop's first pass, which is the modal loop run() enters;
    // if run() returns without entering one, the timer dies unfired and ran stays false.
    timer.start(0);
    run();
    return ran;
}

std::vector<std::string> TopLevelWidgetNames()
{
    std::vector<std::string> names;
    for (QWidget* w : QApplication::topLevelWidgets())
        names.push_back(std::string(w->metaObject()->className()) + " \"" +
                        BytesFromQString(w->windowTitle()) + '"');
    return names;
}
