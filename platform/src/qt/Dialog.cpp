#include "Dialog.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "DialogHost.h"
#include "Icons.h"
#include "WinApp.h"
#include "qt/WidgetHandle.h"

CDialog::CDialog(UINT templateId, CWnd* /*parent*/) : m_templateId(templateId) {}

CDialog::~CDialog() { DestroyHost(); }

void CDialog::DestroyHost()
{
    for (CWnd* control : m_attached)
        control->m_hWnd = nullptr;
    m_attached.clear();
    m_hWnd = nullptr;
    m_host.reset();
}

INT_PTR CDialog::DoModal()
{
    const platform::DialogTemplate* dialogTemplate = platform::FindDialogTemplate(m_templateId);
    if (dialogTemplate == nullptr)
        return -1;
    m_pendingException = nullptr;
    m_ended = false;
    m_result = 0;
    m_host = std::make_unique<platform::DialogHost>(this, *dialogTemplate);
    m_hWnd = platform::qt::HandleFromWidget(m_host.get());

    // The widgets go with the run, however it ends: an exception from OnInitDialog leaves
    // before anything is shown.
    struct Teardown {
        CDialog* dialog;
        ~Teardown() { dialog->DestroyHost(); }
    } teardown{this};

    const BOOL focusFirst = OnInitDialog();
    m_host->FlushLists();
    if (m_pendingException)
        std::rethrow_exception(std::exchange(m_pendingException, nullptr));
    if (m_ended) // EndDialog during the initialisation: the dialog never shows
        return m_result;
    if (focusFirst)
        m_host->FocusFirstTabStop();
    const int result = m_host->exec();
    if (m_pendingException)
        std::rethrow_exception(std::exchange(m_pendingException, nullptr));
    return result;
}

void CDialog::EndDialog(int result)
{
    m_ended = true;
    m_result = result;
    if (m_host && m_host->isVisible())
        m_host->done(result);
}

bool CDialog::Deliver(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    bool handled = false;
    try {
        handled = DispatchMapped(message, code, id, wParam, lParam, result);
        if (!handled && message == WM_COMMAND && code == BN_CLICKED && (id == IDOK || id == IDCANCEL)) {
            id == IDOK ? OnOK() : OnCancel();
            handled = true;
        }
    } catch (...) {
        // Must not cross Qt's event loop: DoModal throws it again once the loop has ended.
        if (!m_pendingException)
            m_pendingException = std::current_exception();
        EndDialog(-1);
        return true;
    }
    if (m_host && message != WM_PAINT) // rows reach the view when the handler is done, never while painting
        m_host->FlushLists();
    return handled;
}

LRESULT CDialog::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETICON && m_host)
        return reinterpret_cast<LRESULT>(m_host->SetIcon(wParam == ICON_BIG, reinterpret_cast<HICON>(lParam)));
    // WM_ICONERASEBKGND: Qt has painted the background before WM_PAINT; nothing else is handled.
    return 0;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnPaint() {} // Qt paints the dialog's background and its controls by itself

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.m_hWnd != nullptr)
        return;
    CDialog* dialog = pDX->m_pDlgWnd;
    QWidget* widget = dialog->m_host ? dialog->m_host->Control(id) : nullptr;
    if (widget == nullptr)
        throw std::logic_error("DDX_Control: the dialog has no control with the id " + std::to_string(id));
    control.m_hWnd = platform::qt::HandleFromWidget(widget);
    dialog->m_attached.push_back(&control);
}
