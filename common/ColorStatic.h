// CColorStatic: a static text with its own text and background colours. It answers the
// control-colour question reflected back to it, so the dialog holding it needs no colour
// handling of its own.
#pragma once

#include "afxctrl.h"
#include "afxgdi.h"

class CColorStatic : public CStatic {
public:
    CColorStatic();
    ~CColorStatic() override;

    // Stores the text colour (-1: the system button-text colour as it is now) and repaints.
    void SetTextColor(COLORREF crColor);
    // Stores the background colour (-1: the system button-face colour as it is now),
    // remakes the one brush in it and repaints.
    void SetBackColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_crTextColor; }
    COLORREF GetBackColor() const { return m_crBackColor; }

    // The reflected WM_CTLCOLOR: the context's text and background colours, and the brush.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crTextColor;
    CBrush m_brBack;
    COLORREF m_crBackColor;
};
