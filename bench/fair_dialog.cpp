// The fair baseline of the start-up figure: the account dialog's widgets, texts and font,
// laid out from its template's dialog units, with an empty list and no store behind it.
// What the program needs beyond this to show its dialog is its own.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

struct Units {
    int x, y; // pixels per 4 horizontal and 8 vertical dialog units
};

// Converts a rectangle in dialog units to pixels, rounding to nearest. With u.x = 6, x = 7 gives
// (42 + 2) / 4 = 11. Width and height are differences of converted edges, so controls that meet in
// units also meet in pixels, with no gaps from rounding.
QRect Map(Units u, int x, int y, int cx, int cy)
{
    auto h = [u](int v) { return (v * u.x + 2) / 4; };
    auto v = [u](int w) { return (w * u.y + 4) / 8; };
    return QRect(h(x), v(y), h(x + cx) - h(x), v(y + cy) - v(y));
}

template <class W>
W* Place(W* widget, Units u, int x, int y, int cx, int cy)
{
    widget->setGeometry(Map(u, x, y, cx, cy));
    return widget;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("SSH帐号管理"));
    QFont font = QApplication::font();
    font.setPointSize(9);
    dialog.setFont(font);
    const QFontMetrics metrics(dialog.font());
    // The horizontal base is the average advance of the 52 letters, halved with rounding. A
    // 312-pixel string gives 312 / 26 = 12, and (12 + 1) / 2 = 6 pixels per 4 units. The vertical
    // base is the font's line height.
    const Units u{(metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2,
                  metrics.height()};
    // The template's 301 by 200 units. With u = {6, 16}, that is (1806 + 2) / 4 = 452 by (3200 +
    // 4) / 8 = 400 pixels.
    const QRect size = Map(u, 0, 0, 301, 200);
    dialog.setFixedSize(size.width(), size.height());

    auto* list = Place(new QTableView(&dialog), u, 7, 7, 288, 106);
    // The model is parented to the view, so Qt deletes it with the view. It has four header
    // columns and no rows.
    auto* model = new QStandardItemModel(0, 4, list);
    model->setHorizontalHeaderLabels({QStringLiteral("服务器"), QStringLiteral("端口"), QStringLiteral("用户名"),
                                      QStringLiteral("密码")});
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setShowGrid(true);
    // The columns take 40, 10, 25 and 25 percent of the viewport's width as read here, before
    // show. A 500-pixel viewport gives 200, 50, 125 and 125.
    const int width = list->viewport()->width();
    const int columns[] = {width * 4 / 10, width / 10, width / 4, width / 4};
    for (int c = 0; c < 4; ++c)
        list->setColumnWidth(c, columns[c]);

    // The group box is placed before the labels, edits and buttons, so as a sibling created
    // earlier it is drawn beneath them.
    Place(new QGroupBox(&dialog), u, 7, 110, 288, 83);
    Place(new QLabel(QStringLiteral("服务器："), &dialog), u, 24, 126, 28, 8);
    Place(new QLabel(QStringLiteral("端口："), &dialog), u, 157, 126, 22, 8);
    Place(new QLabel(QStringLiteral("用户名："), &dialog), u, 24, 148, 28, 8);
    Place(new QLabel(QStringLiteral("密码："), &dialog), u, 157, 148, 22, 8);
    Place(new QLineEdit(&dialog), u, 52, 124, 93, 14);
    Place(new QLineEdit(QStringLiteral("22"), &dialog), u, 184, 124, 93, 14);
    Place(new QLineEdit(&dialog), u, 52, 145, 93, 14);
    Place(new QLineEdit(&dialog), u, 184, 145, 93, 14);
    Place(new QPushButton(QStringLiteral("添加"), &dialog), u, 64, 169, 50, 14);
    Place(new QPushButton(QStringLiteral("删除"), &dialog), u, 125, 169, 50, 14);
    Place(new QPushButton(QStringLiteral("修改"), &dialog), u, 186, 169, 50, 14);

    dialog.show();
    return app.exec();
}
