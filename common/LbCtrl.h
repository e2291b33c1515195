// CLbCtrl, the report-view list control of the system: whole-row selection, and every
// click's screen point reported to the page that owns the list, which opens its pop-up
// menus there. The list draws itself; it is not owner-drawn.
#pragma once

#include "afxctrl.h"
#include "OwnerPage.h"

class CLbCtrl : public CListCtrl {
public:
    CLbCtrl() = default;
    ~CLbCtrl() override;

    // Stores the page that receives the click points and the right clicks.
    void SetOwnerPage(COwnerPage* page) { m_pOwnerPage = page; }
    // Report view without label editing (other styles kept), whole-row selection and
    // header drag-and-drop. The list window must exist. Always TRUE.
    BOOL SetFullRowSelect(BOOL bFullRowSelect = TRUE);

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Tells the owner page where the click happened, in screen coordinates.
    void ReportClickPoint(CPoint point);

    COwnerPage* m_pOwnerPage = nullptr;
};
