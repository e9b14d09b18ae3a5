#pragma once

// The Qt window of a CDialog: built from its template, it turns Qt's events into the
// dialog's messages (BN_CLICKED, NM_CLICK, WM_PAINT, IDOK, IDCANCEL).

#include <map>

#include <QDialog>

#include "DialogUnits.h"
#include "ResourceTable.h"

class CDialog;

namespace platform {

class ListView;

class DialogHost : public QDialog {
public:
    DialogHost(CDialog* owner, const DialogTemplate& dialogTemplate);

    QWidget* Control(int id) const;  // the control with the id, or null
    void FlushLists();               // announces rows that lists hold but have not shown yet
    void FocusFirstTabStop();
    DialogBaseUnits BaseUnits() const { return base_; }
    HICON Icon(bool big) const { return icons_[big ? 1 : 0]; }
    HICON SetIcon(bool big, HICON icon); // the previous one

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* CreateControl(const DialogItemTemplate& item);
    void NameFieldsAfterLabels();

    CDialog* owner_;
    DialogBaseUnits base_{};
    std::map<int, QWidget*> controls_;
    std::vector<ListView*> lists_;
    std::vector<QWidget*> tabStops_;
    HICON icons_[2] = {nullptr, nullptr};
};

} // namespace platform
