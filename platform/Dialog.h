#pragma once

// A modal dialog built from a dialog template of the program's resources (res/). DoModal
// builds its widgets, runs OnInitDialog, shows it and runs Qt's modal loop until EndDialog.
//
// Exceptions: one that leaves OnInitDialog leaves DoModal before anything is shown. One that
// leaves a message handler is caught where Qt delivered the event (it must not cross Qt's
// event loop), ends the modal run, and is thrown again by DoModal.

#include <exception>
#include <memory>
#include <vector>

#include "Wnd.h"

class CDialog;

// What DoDataExchange works in: the dialog whose controls are bound.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;       // the dialog
    BOOL m_bSaveAndValidate;  // TRUE: from the controls to the members; FALSE: the other way
};

// Attaches control to the dialog's control with the id (once; later calls do nothing).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

namespace platform {
class DialogHost;
}

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog; the value given to EndDialog, or -1 when it could not be built.
    virtual INT_PTR DoModal();
    // Ends the modal run with result.
    void EndDialog(int result);

    // A message from Qt's event loop to the message map (WM_COMMAND IDOK and IDCANCEL to OnOK
    // and OnCancel); whether a handler took it. An exception ends the run and waits for DoModal.
    bool Deliver(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;

protected:
    virtual BOOL OnInitDialog();               // binds the controls (UpdateData(FALSE)); TRUE: focus to the first tab stop
    virtual void DoDataExchange(CDataExchange* pDX); // binds controls with DDX_Control
    BOOL UpdateData(BOOL saveAndValidate = TRUE);    // runs DoDataExchange
    virtual void OnOK();                       // Enter outside a push button: EndDialog(IDOK)
    virtual void OnCancel();                   // Esc or the close button: EndDialog(IDCANCEL)
    afx_msg void OnPaint();                    // the default painting

private:
    friend void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
    friend class platform::DialogHost;

    void DestroyHost();

    UINT m_templateId;
    bool m_ended = false;
    int m_result = 0;
    std::unique_ptr<platform::DialogHost> m_host;
    std::vector<CWnd*> m_attached;
    std::exception_ptr m_pendingException;
};
