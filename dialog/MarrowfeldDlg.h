#pragma once

// The account dialog: a list of the stored SSH accounts, four fields and the commands Add,
// Delete and Modify. It owns the store of the run, loads it once while it initialises and
// saves it after every change, unless another program saved the file meanwhile: then it
// reads the file again instead.

#include <memory>
#include <vector>

#include "Dialog.h"
#include "Edit.h"
#include "ListCtrl.h"
#include "SSHHostInfo.h"
#include "ResourceIds.h"

class SSHHostStore;

class CMarrowfeldDlg : public CDialog {
public:
    explicit CMarrowfeldDlg(CWnd* pParent = nullptr);
    ~CMarrowfeldDlg() override;

    enum { IDD = IDD_ACCOUNT_DIALOG };

    // Empties the list and fills it again from the store, row i showing record i. No row is
    // selected afterwards; the fields keep their texts.
    void RefreshHostList();

    // A click on the list: copies the clicked row (none: empty texts) into the four fields.
    afx_msg void OnNMClickHostList(NMHDR* pNMHDR, LRESULT* pResult);

    // The commands (MarrowfeldDlgCommands.cpp).
    afx_msg void OnBnClickedAdd();
    afx_msg void OnBnClickedDelete();
    afx_msg void OnBnClickedModify();
    // Whether the four fields may be stored: none empty, and a server that is not digits
    // and dots confirmed by the user.
    bool ValidateFields();
    // Appends a record made from the fields, saves, refreshes.
    void AddHostFromFields();
    // Removes the record of the lowest selected row, saves, refreshes; nothing without a selection.
    void DeleteSelectedHost();
    // Makes hosts the account list if it can be saved, and refreshes. Otherwise the user is told
    // why in one box and the store and the list stay as the file holds them, with the selection,
    // so that the command can be repeated; a file saved elsewhere meanwhile is read again instead.
    void ReplaceHostList(std::vector<SSHHostInfo> hosts);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

    HICON m_hIcon;
    CEdit m_serverEdit;
    CEdit m_portEdit;
    CEdit m_userEdit;
    CEdit m_passwordEdit;
    CListCtrl m_hostList;
    std::unique_ptr<SSHHostStore> m_store; // never null while the dialog exists

private:
    void SetWorkingDirectoryFromCommandLine();
    SSHHostInfo HostFromFields() const;
    int SelectedItem(); // the lowest selected row, -1 when none
};
