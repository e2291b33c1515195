// The full-screen window: the movie the player showed, over the whole screen, from the
// frame the player had reached. It closes on the zoom menu's shrink, Escape or Enter and
// hands the frame it reached back to the player (Enter hands back the frame it started
// at).
#pragma once

#include "MovieControl.h"
#include "afxdlg.h"
#include "resource.h"

class CMaxDlg : public CDialog {
public:
    explicit CMaxDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_MAX_DIALOG };

    // The frame to start at and the list entry shown (-1 before the list came); movie
    // is what the player plays, "" for the entry's own file.
    void SetStart(int frame, int entry, const CString& movie = CString());

    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    // The window's state as it stands, read-only.

    // The start frame; after a close by shrink or Escape, the frame reached.
    int Frame() const { return m_nFrame; }

private:
    // The start frame; after a close by shrink or Escape, the frame reached.
    int m_nFrame = 0;
    int m_nEntry = -1;
    CString m_strMovie;
    CMovieControl m_flash;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};
