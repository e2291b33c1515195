// The notice that the peer has left a sales talk: it closes itself after 2.1 seconds, or
// at once with its button.
#pragma once

#include "afxdlg.h"
#include "resource.h"

class CDialogCancel : public CDialog {
public:
    explicit CDialogCancel(CWnd* pParent = nullptr);
    enum { IDD = IDD_PEER_LEFT };

private:
    // Ticks of its own 70 ms timer since it opened.
    int m_nTicks = 0;

public:
    // Starts the timer.
    BOOL OnInitDialog() override;
    // Closes the notice (its button, Esc, or the timer).
    void OnCancel() override;

protected:
    DECLARE_MESSAGE_MAP()
    // Counts a tick; after 30 the notice closes.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
};
