// Runs the dialog tests in a QApplication (on the offscreen platform that CTest sets). Listing
// the tests needs no display, so it runs without one. The tests get a home of their own, so
// that no dialog reads or writes the user's own settings.

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const QTemporaryDir home;
    if (!home.isValid() || ::setenv("HOME", home.path().toLocal8Bit().constData(), 1) != 0 ||
        ::setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1) != 0) {
        std::fprintf(stderr, "dialog_tests: no home of their own for the tests: %s\n",
                     home.errorString().toLocal8Bit().constData());
        return 1;
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
