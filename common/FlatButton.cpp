// CFlatButton and CBtnMemDC.
#include "FlatButton.h"

#include <algorithm>
#include <cstring>
#include <list>

BEGIN_MESSAGE_MAP(CFlatButton, CButton)
    ON_WM_CAPTURECHANGED()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CFlatButton::CFlatButton()
    : m_crNormalBack(GetSysColor(COLOR_BTNFACE)),
      m_crNormalText(GetSysColor(COLOR_BTNTEXT)),
      m_crHoverBack(GetSysColor(COLOR_BTNFACE)),
      m_crHoverText(GetSysColor(COLOR_BTNTEXT))
{
}

CFlatButton::~CFlatButton() = default;

void CFlatButton::SetIcon(UINT nHoverIconId, UINT nNormalIconId)
{
    HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nHoverIconId), RT_GROUP_ICON);
    m_hHoverIcon = (HICON)LoadImage(inst, MAKEINTRESOURCE(nHoverIconId), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
    m_hNormalIcon = nNormalIconId == 0
                        ? m_hHoverIcon
                        : (HICON)LoadImage(inst, MAKEINTRESOURCE(nNormalIconId), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
    // Its size is learnt when it is first needed: asking for it draws the icon, and a
    // button set up before its window shows need not draw anything until it paints.
    m_bIconSizeKnown = false;
    Invalidate(TRUE);
    UpdateWindow();
}

void CFlatButton::LearnIconSize() const
{
    if (m_bIconSizeKnown)
        return;
    m_bIconSizeKnown = true;
    // The icon's size is twice its hot spot, which lies at its centre.
    ICONINFO info{};
    if (m_hHoverIcon && GetIconInfo(m_hHoverIcon, &info)) {
        m_nIconWidth = (BYTE)(info.xHotspot * 2);
        m_nIconHeight = (BYTE)(info.yHotspot * 2);
        // The bitmaps the query made are the caller's.
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
}

int CFlatButton::GetIconWidth() const
{
    LearnIconSize();
    return m_nIconWidth;
}

int CFlatButton::GetIconHeight() const
{
    LearnIconSize();
    return m_nIconHeight;
}

void CFlatButton::SetFlat(BOOL bFlat)
{
    m_bFlat = bFlat;
    Invalidate(TRUE);
}

namespace {
void Store(CWnd* w, COLORREF& field, COLORREF cr, int nRepaint)
{
    field = cr;
    if (nRepaint == 1)
        w->Invalidate(TRUE);
}
} // namespace

void CFlatButton::SetNormalBackColor(COLORREF cr, int nRepaint) { Store(this, m_crNormalBack, cr, nRepaint); }
void CFlatButton::SetNormalTextColor(COLORREF cr, int nRepaint) { Store(this, m_crNormalText, cr, nRepaint); }
void CFlatButton::SetHoverBackColor(COLORREF cr, int nRepaint) { Store(this, m_crHoverBack, cr, nRepaint); }
void CFlatButton::SetHoverTextColor(COLORREF cr, int nRepaint) { Store(this, m_crHoverText, cr, nRepaint); }

void CFlatButton::SetTooltipText(const CString* text, BOOL bActivate)
{
    if (!text)
        return;
    InitTooltip();
    if (m_tooltip.GetToolCount() == 0) {
        CRect rc;
        GetClientRect(rc);
        m_tooltip.AddTool(this, *text, rc, 1);
    }
    m_tooltip.UpdateTipText(*text, this, 1);
    m_tooltip.Activate(bActivate);
}

void CFlatButton::SetTooltipText(UINT nTextId, BOOL bActivate)
{
    CString text;
    text.LoadString(nTextId);
    if (!text.IsEmpty())
        SetTooltipText(&text, bActivate);
}

void CFlatButton::InitTooltip()
{
    if (m_tooltip.m_hWnd)
        return;
    m_tooltip.Create(this);
    m_tooltip.Activate(FALSE);
}

void CFlatButton::PreSubclassWindow()
{
    SetButtonStyle(BS_OWNERDRAW, TRUE);
    CButton::PreSubclassWindow();
}

BOOL CFlatButton::PreTranslateMessage(MSG* pMsg)
{
    InitTooltip();
    m_tooltip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

LRESULT CFlatButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
}

void CFlatButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    if ((nFlags & MK_LBUTTON) && !m_bHover)
        return;
    if (!m_bFlat || (m_pHoverArmed && !*m_pHoverArmed))
        return;
    if (GetCapture() != this && GetActiveWindow() && GetParent()) {
        m_bHover = TRUE;
        SetCapture();
        Invalidate();
        return;
    }
    if (GetCapture() != this)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    if (WindowFromPoint(screen) != this) {
        if (m_bHover) {
            m_bHover = FALSE;
            Invalidate();
        }
        if (!(nFlags & MK_LBUTTON))
            ReleaseCapture();
    }
}

void CFlatButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    if (m_bFlat && m_bHover) {
        m_bHover = FALSE;
        Invalidate();
    }
}

void CFlatButton::OnCaptureChanged(CWnd* pWnd)
{
    // The hover look stays until the mouse next enters and leaves the button.
    if (m_bHover) {
        ReleaseCapture();
        Invalidate();
    }
    CButton::OnCaptureChanged(pWnd);
}

void CFlatButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_pOwnerPage)
        m_pOwnerPage->SetPopupPoint(screen.x, screen.y);
    CButton::OnLButtonUp(nFlags, point);
}

void CFlatButton::OnRButtonUp(UINT nFlags, CPoint point)
{
    CButton::OnRButtonUp(nFlags, point);
    if (m_pOwnerPage)
        m_pOwnerPage->OnButtonRightClick(this);
}

namespace {

// What a look's pixels depend on besides the drawing code: the item's size, the state
// drawn, the caption and its font, the colours and the icon.
struct LookKey {
    int width = 0;
    int height = 0;
    BOOL pressed = FALSE;
    BOOL disabled = FALSE;
    BOOL lit = FALSE;
    CString caption;
    HGDIOBJ font = nullptr;
    LOGFONT logFont;
    COLORREF back = 0;
    COLORREF text = 0;
    HICON icon = nullptr;
    bool hasIcon = false;
    int iconWidth = 0;
    int iconHeight = 0;

    bool operator==(const LookKey& o) const
    {
        return width == o.width && height == o.height && pressed == o.pressed && disabled == o.disabled
               && lit == o.lit && caption == o.caption && font == o.font
               && std::memcmp(&logFont, &o.logFont, sizeof logFont) == 0 && back == o.back && text == o.text
               && icon == o.icon && hasIcon == o.hasIcon && iconWidth == o.iconWidth && iconHeight == o.iconHeight;
    }
};

struct Look {
    LookKey key;
    CBitmap bitmap;
};

// The looks drawn last, newest first. A click repaints the button pressed and then
// released, and every click after brings the same two looks: each is drawn once and
// copied after. Only a few are kept, so that a window of many buttons does not hold a
// picture of every one.
constexpr size_t kLooksKept = 8;
// Larger items are drawn each time rather than kept.
constexpr int kLookMostPixels = 128 * 64;

std::list<Look>& KeptLooks()
{
    // Never destroyed: the layer's drawing records may be gone before static objects are.
    static auto* looks = new std::list<Look>;
    return *looks;
}

} // namespace

void CFlatButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* target = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcItem = lpDrawItemStruct->rcItem;
    const BOOL bPressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const BOOL bDisabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    CString caption;
    GetWindowText(caption);

    // A look painted whole (the context shows just the item, and is not a printer's) may be
    // kept, or come from the kept ones.
    const BOOL bLit = m_bHover || bPressed;
    LookKey key;
    bool keep = false;
    if (target && !target->IsPrinting() && rcItem.Width() > 0 && rcItem.Height() > 0
        && rcItem.Width() * rcItem.Height() <= kLookMostPixels) {
        CRect clip;
        target->GetClipBox(clip);
        CFont* font = GetFont();
        if (clip == rcItem && font && font->m_hObject && font->GetLogFont(&key.logFont)) {
            keep = true;
            key.width = rcItem.Width();
            key.height = rcItem.Height();
            key.pressed = bPressed;
            key.disabled = bDisabled;
            key.lit = bLit;
            key.caption = caption;
            key.font = font->m_hObject;
            key.back = bLit ? m_crHoverBack : m_crNormalBack;
            key.text = bLit ? m_crHoverText : m_crNormalText;
            key.hasIcon = m_hHoverIcon || m_hNormalIcon;
            key.icon = bLit ? m_hHoverIcon : m_hNormalIcon;
            key.iconWidth = key.hasIcon ? GetIconWidth() : 0;
            key.iconHeight = key.hasIcon ? GetIconHeight() : 0;
        }
    }
    std::list<Look>& looks = KeptLooks();
    if (keep) {
        auto it = std::find_if(looks.begin(), looks.end(), [&](const Look& l) { return l.key == key; });
        if (it != looks.end()) {
            looks.splice(looks.begin(), looks, it);
            CDC mem;
            mem.CreateCompatibleDC(target);
            CBitmap* old = mem.SelectObject(&it->bitmap);
            target->BitBlt(rcItem.left, rcItem.top, key.width, key.height, &mem, 0, 0, SRCCOPY);
            mem.SelectObject(old);
            return;
        }
    }

    CBtnMemDC memDC(target);
    PaintLook(memDC.Target(), caption, rcItem, bPressed, bDisabled);
    if (!keep)
        return;
    // The off-screen context covers exactly the item: its picture is the look.
    looks.emplace_front();
    Look& look = looks.front();
    look.key = key;
    look.bitmap.CreateCompatibleBitmap(target, key.width, key.height);
    CDC mem;
    mem.CreateCompatibleDC(target);
    CBitmap* old = mem.SelectObject(&look.bitmap);
    mem.BitBlt(0, 0, key.width, key.height, memDC.Target(), rcItem.left, rcItem.top, SRCCOPY);
    mem.SelectObject(old);
    if (looks.size() > kLooksKept)
        looks.pop_back();
}

void CFlatButton::PaintLook(CDC* pDC, const CString& caption, const CRect& rcItem, BOOL bPressed, BOOL bDisabled)
{
    BOOL bLit = m_bHover || bPressed;

    pDC->FillSolidRect(rcItem, bLit ? m_crHoverBack : m_crNormalBack);

    if (bLit) {
        // Raised while hovered, sunken while pressed.
        CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        CPen* topLeft = bPressed ? &shadow : &light;
        CPen* bottomRight = bPressed ? &light : &shadow;
        CPen* old = pDC->SelectObject(topLeft);
        pDC->MoveTo(rcItem.left, rcItem.bottom - 1);
        pDC->LineTo(rcItem.left, rcItem.top);
        pDC->LineTo(rcItem.right, rcItem.top);
        pDC->SelectObject(bottomRight);
        pDC->MoveTo(rcItem.left, rcItem.bottom - 1);
        pDC->LineTo(rcItem.right - 1, rcItem.bottom - 1);
        pDC->LineTo(rcItem.right - 1, rcItem.top - 1);
        pDC->SelectObject(old);
    }

    CRect rcCaption = rcItem;
    if (m_hHoverIcon || m_hNormalIcon)
        PaintIcon(pDC, caption, rcItem, rcCaption, bPressed, bDisabled);

    if (!caption.IsEmpty()) {
        if (bPressed)
            rcCaption.OffsetRect(1, 1);
        CFont* oldFont = pDC->SelectObject(GetFont());
        pDC->SetTextColor(bLit ? m_crHoverText : m_crNormalText);
        pDC->SetBkColor(bLit ? m_crHoverBack : m_crNormalBack);
        // Measure, then centre the caption in the room the icon left.
        CRect space = rcCaption;
        pDC->DrawText(caption, rcCaption, DT_SINGLELINE | DT_CALCRECT);
        rcCaption.OffsetRect((space.Width() - rcCaption.Width()) / 2, (space.Height() - rcCaption.Height()) / 2);
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawState(rcCaption.TopLeft(), rcCaption.Size(), caption, bDisabled ? DSS_DISABLED : DSS_NORMAL, TRUE, 0,
                       (HBRUSH) nullptr);
        pDC->SelectObject(oldFont);
    }
}

void CFlatButton::PaintIcon(CDC* pDC, const CString& caption, const CRect& rcItem, CRect& rcCaption, BOOL bPressed,
                            BOOL bDisabled)
{
    LearnIconSize();
    CRect rcImage = rcItem;
    if (caption.IsEmpty()) {
        rcImage.left += (rcImage.Width() - m_nIconWidth) / 2;
    } else {
        rcImage.left += 3;
        rcCaption.left += m_nIconWidth + 3;
    }
    rcImage.top += (rcImage.Height() - m_nIconHeight) / 2;
    if (bPressed)
        rcImage.OffsetRect(1, 1);
    HICON icon = (m_bHover || bPressed) ? m_hHoverIcon : m_hNormalIcon;
    // The icon keeps its own size, as the system draws icons; the rectangle only places it.
    pDC->DrawState(rcImage.TopLeft(), CSize(m_nIconWidth, m_nIconHeight), icon, bDisabled ? DSS_DISABLED : DSS_NORMAL,
                   (HBRUSH) nullptr);
}

CBtnMemDC::CBtnMemDC(CDC* pDC) : m_pTargetDC(pDC)
{
    if (!pDC)
        return;
    pDC->GetClipBox(m_rcClip);
    m_bOffScreen = !pDC->IsPrinting();
    if (m_bOffScreen) {
        CreateCompatibleDC(pDC);
        m_bitmap.CreateCompatibleBitmap(pDC, m_rcClip.Width(), m_rcClip.Height());
        m_pOldBitmap = SelectObject(&m_bitmap);
        SetWindowOrg(m_rcClip.left, m_rcClip.top);
    }
}

CBtnMemDC::~CBtnMemDC()
{
    if (!m_bOffScreen || !m_pTargetDC)
        return;
    m_pTargetDC->BitBlt(m_rcClip.left, m_rcClip.top, m_rcClip.Width(), m_rcClip.Height(), this, m_rcClip.left,
                        m_rcClip.top, SRCCOPY);
    SelectObject(m_pOldBitmap);
}
