#pragma once

// The find field above the account list and a short count beside it ("显示 12 / 300"). Typing
// narrows the list (the dialog does, on textChanged); Up, Down, Page Up and Page Down go to the
// list, as if pressed there; Esc empties the field, hides the bar and gives the focus back to the
// list, and Enter only gives it back. The dialog makes it on the first Ctrl+F, so that until
// then the window is as it always was, to people and to screen readers.

#include <QWidget>

class QAbstractItemView;
class QLabel;
class QLineEdit;

class FindBar : public QWidget {
    Q_OBJECT

public:
    // list: the list its keys go to.
    FindBar(QAbstractItemView* list, QWidget* parent);

    // Shows the bar and puts the focus into the field, its text selected.
    void Open();
    void ShowCount(int shown, int total);

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* list_;
    QLineEdit* field_;
    QLabel* count_;
};
