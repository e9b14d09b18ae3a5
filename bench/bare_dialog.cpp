// The baseline of the start-up and memory figures: an empty Qt dialog, started and shown
// the way the program shows its own.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("bare");
    dialog.show();
    return app.exec();
}
