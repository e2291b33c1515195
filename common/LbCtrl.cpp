// CLbCtrl.
#include "LbCtrl.h"

BEGIN_MESSAGE_MAP(CLbCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CLbCtrl::~CLbCtrl() = default;

// The argument is not read: the list is switched to report view and full-row selection whatever is
// passed.
BOOL CLbCtrl::SetFullRowSelect(BOOL)
{
    ModifyStyle(LVS_TYPEMASK | LVS_EDITLABELS, LVS_REPORT);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    return TRUE;
}

void CLbCtrl::ReportClickPoint(CPoint point)
{
    ClientToScreen(&point);
    if (m_pOwnerPage)
        m_pOwnerPage->SetPopupPoint(point.x, point.y);
}

void CLbCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    ReportClickPoint(point);
    CListCtrl::OnLButtonDown(nFlags, point);
}

// The click point goes to the owner before the list's own handling, and the right-click notice
// only after it.
void CLbCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    ReportClickPoint(point);
    CListCtrl::OnRButtonDown(nFlags, point);
    if (m_pOwnerPage)
        m_pOwnerPage->OnListRightClick(this);
}
