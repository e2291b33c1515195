// Tooltips: each tool's text becomes its window's tooltip while the control is active.
#include "controlsimpl.h"

#include "afxloop.h"

using namespace platform;

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl()
{
    // Clears the tooltip of each window that is still alive, so no tip outlives the control.
    for (const Tool& t : m_tools)
        if (IsLiveRecord(t.wnd) && t.wnd->widget)
            t.wnd->widget->setToolTip(QString());
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    if (m_hWnd)
        return FALSE;
    EnsureApplication();
    QWidget* parent = (pParentWnd && IsLiveRecord(pParentWnd->m_hWnd)) ? pParentWnd->m_hWnd->widget.data() : nullptr;
    // The tips themselves are the toolkit's; this window only stands for the control.
    auto* w = new QWidget(parent);
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->hide();
    // NewRecord stores the record in m_hWnd. That is what the check at the top and AddTool's check
    // test.
    HWND__* rec = NewRecord(w, this);
    rec->style = dwStyle;
    // Tips are shown from the moment the control is created.
    m_bActive = TRUE;
    return TRUE;
}

CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND wnd, UINT_PTR id)
{
    // Returns the first tool that matches the window and id. AddTool does not refuse duplicates,
    // so a later duplicate is reachable only through GetText.
    for (Tool& t : m_tools)
        if (t.wnd == wnd && t.id == id)
            return &t;
    return nullptr;
}

void CToolTipCtrl::Apply(const Tool& tool) const
{
    // An inactive control clears the widget's tooltip but keeps the text in m_tools, so
    // Activate(TRUE) can put it back.
    if (IsLiveRecord(tool.wnd) && tool.wnd->widget)
        tool.wnd->widget->setToolTip(m_bActive ? ToQ(tool.text) : QString());
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!m_hWnd || !pWnd || !IsLiveRecord(pWnd->m_hWnd))
        return FALSE;
    // A null text is stored as empty and a null rectangle as all zeros. The rectangle is only
    // stored. A window holds a single tooltip, so the tool applied last on it wins.
    Tool t{pWnd->m_hWnd, nIDTool, CString(lpszText ? lpszText : ""), lpRectTool ? *lpRectTool : RECT{}};
    m_tools.push_back(t);
    Apply(t);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString text;
    text.LoadString(nIDText);
    return AddTool(pWnd, text, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    HWND wnd = pWnd ? pWnd->m_hWnd : nullptr;
    for (auto it = m_tools.begin(); it != m_tools.end(); ++it) {
        if (it->wnd == wnd && it->id == nIDTool) {
            // Clears the window's tooltip even when another tool on the same window still has
            // text.
            if (IsLiveRecord(wnd) && wnd->widget)
                wnd->widget->setToolTip(QString());
            m_tools.erase(it);
            return;
        }
    }
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    Tool* t = FindTool(pWnd ? pWnd->m_hWnd : nullptr, nIDTool);
    if (!t)
        return;
    t->text = lpszText ? lpszText : "";
    Apply(*t);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    CString text;
    text.LoadString(nIDText);
    UpdateTipText(text, pWnd, nIDTool);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    str.Empty();
    // Unlike FindTool, this keeps the last match. With no match, str stays empty.
    for (const Tool& t : m_tools)
        if (t.wnd == (pWnd ? pWnd->m_hWnd : nullptr) && t.id == nIDTool)
            str = t.text;
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    m_bActive = bActivate != FALSE;
    // Reapplies every tool so that each window's tooltip follows the new state.
    for (const Tool& t : m_tools)
        Apply(t);
}
