// CFlatButton, the push button of the system's windows: owner-drawn, flat with a raised
// border while the mouse is over it and a sunken one while pressed, an icon left of its
// caption, separate colours for idle and hover-or-pressed, an optional tooltip, and a
// double click that counts as a second click. CBtnMemDC is the off-screen context it
// draws through, so that it never flickers.
#pragma once

#include "afxctrl.h"
#include "afxgdi.h"
#include "OwnerPage.h"

class CFlatButton : public CButton {
public:
    CFlatButton();
    ~CFlatButton() override;

    // Stores the page that receives the click positions and the context-menu clicks.
    void SetOwnerPage(COwnerPage* page) { m_pOwnerPage = page; }
    // The switch the button's hover look follows: it starts tracking the mouse only while
    // *armed is true. A button given none tracks it always.
    void SetHoverSwitch(const bool* armed) { m_pHoverArmed = armed; }
    // Loads the hover icon and the normal icon (0: the hover one) and repaints at once.
    void SetIcon(UINT nHoverIconId, UINT nNormalIconId);
    // Sets the flat look and repaints.
    void SetFlat(BOOL bFlat);

    // The four colours; each setter repaints only when nRepaint is 1.
    void SetNormalBackColor(COLORREF cr, int nRepaint);
    void SetNormalTextColor(COLORREF cr, int nRepaint);
    void SetHoverBackColor(COLORREF cr, int nRepaint);
    void SetHoverTextColor(COLORREF cr, int nRepaint);
    COLORREF GetNormalTextColor() const { return m_crNormalText; }
    COLORREF GetHoverTextColor() const { return m_crHoverText; }

    // Sets the text of the button's one tool and (de)activates the tooltip; null does nothing.
    void SetTooltipText(const CString* text, BOOL bActivate = TRUE);
    // The same with a string resource; an empty or missing one does nothing.
    void SetTooltipText(UINT nTextId, BOOL bActivate = TRUE);
    // Creates the tooltip control, inactive, when it does not exist yet.
    void InitTooltip();

    // State for those who look at the button (tests, the page).
    BOOL IsHover() const { return m_bHover; }
    HICON GetHoverIcon() const { return m_hHoverIcon; }
    HICON GetNormalIcon() const { return m_hNormalIcon; }
    int GetIconWidth() const;
    int GetIconHeight() const;
    CToolTipCtrl& Tooltip() { return m_tooltip; }

    // Makes the control owner-drawn before the base's handling.
    void PreSubclassWindow() override;
    // Feeds the tooltip, then the base's handling.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A double click is passed on as a second press.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints background, border, icon and caption through a CBtnMemDC; a look drawn
    // before is copied instead.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    // Draws the look of the state on pDC: background, border, icon and caption.
    void PaintLook(CDC* pDC, const CString& caption, const CRect& rcItem, BOOL bPressed, BOOL bDisabled);
    // Places and draws the icon, moving the caption rectangle right of it.
    void PaintIcon(CDC* pDC, const CString& caption, const CRect& rcItem, CRect& rcCaption, BOOL bPressed,
                   BOOL bDisabled);

    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    COwnerPage* m_pOwnerPage = nullptr;
    const bool* m_pHoverArmed = nullptr;
    BOOL m_bFlat = TRUE;
    BOOL m_bHover = FALSE;
    CToolTipCtrl m_tooltip;
    HICON m_hHoverIcon = nullptr;
    HICON m_hNormalIcon = nullptr;
    // The icons' size, learnt from the hover icon when first asked for (LearnIconSize).
    void LearnIconSize() const;
    mutable bool m_bIconSizeKnown = true;
    mutable BYTE m_nIconHeight = 0;
    mutable BYTE m_nIconWidth = 0;
    COLORREF m_crNormalBack;
    COLORREF m_crNormalText;
    COLORREF m_crHoverBack;
    COLORREF m_crHoverText;
};

// An off-screen context over an item's context: drawing goes into a bitmap of the clip
// box's size, which the destructor copies back in one piece. A printing context is drawn
// into directly.
class CBtnMemDC : public CDC {
public:
    explicit CBtnMemDC(CDC* pDC);
    ~CBtnMemDC() override;
    CBtnMemDC(const CBtnMemDC&) = delete;
    CBtnMemDC& operator=(const CBtnMemDC&) = delete;

    // The context drawing goes to.
    CDC* Target() { return m_bOffScreen ? this : m_pTargetDC; }

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pTargetDC;
    CRect m_rcClip;
    BOOL m_bOffScreen = FALSE;
};
