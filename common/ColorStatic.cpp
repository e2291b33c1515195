// CColorStatic.
#include "ColorStatic.h"

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const COLORREF kSystemColor = (COLORREF)-1;

} // namespace

CColorStatic::CColorStatic()
    : m_crTextColor(RGB(123, 34, 12)), m_crBackColor(RGB(112, 23, 234))
{
    m_brBack.CreateSolidBrush(m_crBackColor);
}

CColorStatic::~CColorStatic()
{
    m_brBack.DeleteObject();
}

void CColorStatic::SetTextColor(COLORREF crColor)
{
    // The system colour is read once, here: a later change of the desktop's colours
    // leaves the line as it was set.
    m_crTextColor = crColor == kSystemColor ? GetSysColor(COLOR_BTNTEXT) : crColor;
    if (GetSafeHwnd())
        Invalidate();
}

void CColorStatic::SetBackColor(COLORREF crColor)
{
    m_crBackColor = crColor == kSystemColor ? GetSysColor(COLOR_BTNFACE) : crColor;
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(m_crBackColor);
    if (GetSafeHwnd())
        Invalidate();
}

HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(m_crTextColor);
    pDC->SetBkColor(m_crBackColor);
    return (HBRUSH)m_brBack.GetSafeHandle();
}

void CColorStatic::OnDestroy()
{
    CStatic::OnDestroy();
}
