// The report list view's selection, hit testing, look and the clicks it reports to its
// parent.
#include "listimpl.h"

#include <QScrollBar>

using namespace platform;

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return -1;
    QTreeWidgetItem* current = o->tree->currentItem();
    // The scan starts after nItem, and any value below 0 starts at row 0. With both flags a row
    // must be selected and current; with neither, the next row is returned.
    for (int r = std::max(0, nItem + 1); r < o->tree->topLevelItemCount(); r++) {
        QTreeWidgetItem* it = o->tree->topLevelItem(r);
        if ((nFlags & LVNI_SELECTED) && !it->isSelected())
            continue;
        if ((nFlags & LVNI_FOCUSED) && it != current)
            continue;
        return r;
    }
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int r = GetNextItem(-1, LVNI_SELECTED);
    // A position holds the row plus one, so row 0 is not a null position.
    return r < 0 ? nullptr : (POSITION)(UINT_PTR)(r + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // Returns the row pos points to and moves pos to the next selected row, or null. With rows 2
    // and 5 selected, pos 3 returns 2 and becomes 6.
    int r = (int)(UINT_PTR)pos - 1;
    int next = GetNextItem(r, LVNI_SELECTED);
    pos = next < 0 ? nullptr : (POSITION)(UINT_PTR)(next + 1);
    return r;
}

UINT CListCtrl::GetSelectedCount() const
{
    ListOps* o = OpsOfList(this);
    UINT n = 0;
    for (int r = 0; o && r < o->tree->topLevelItemCount(); r++)
        if (o->tree->topLevelItem(r)->isSelected())
            n++;
    return n;
}

int CListCtrl::GetSelectionMark() const
{
    ListOps* o = OpsOfList(this);
    // The selection mark is the tree's current item, and setting it returns the previous mark.
    return o ? o->Row(o->tree->currentItem()) : -1;
}

int CListCtrl::SetSelectionMark(int iIndex)
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return -1;
    int old = o->Row(o->tree->currentItem());
    o->SetFocused(o->Item(iIndex));
    return old;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return FALSE;
    int first = nItem, last = nItem;
    // An index of -1 applies the state to every row. On an empty list the range is 0 to -1, so
    // nothing changes and the call still succeeds.
    if (nItem == -1) {
        first = 0;
        last = o->tree->topLevelItemCount() - 1;
    } else if (!o->Item(nItem)) {
        return FALSE;
    }
    for (int r = first; r <= last; r++) {
        QTreeWidgetItem* it = o->Item(r);
        // Only the selected and focused bits are handled.
        if (nMask & LVIS_SELECTED)
            o->Select(it, (nState & LVIS_SELECTED) != 0);
        if (nMask & LVIS_FOCUSED) {
            if (nState & LVIS_FOCUSED)
                o->SetFocused(it);
            else if (o->tree->currentItem() == it)
                o->SetFocused(nullptr);
        }
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = o ? o->Item(nItem) : nullptr;
    if (!it)
        return 0;
    // Only the selected and focused bits are reported, filtered by the mask.
    UINT s = 0;
    if (it->isSelected())
        s |= LVIS_SELECTED;
    if (o->tree->currentItem() == it)
        s |= LVIS_FOCUSED;
    return s & nMask;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL)
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = o ? o->Item(nItem) : nullptr;
    if (!it)
        return FALSE;
    // The partial-visibility flag is ignored; the tree scrolls until the row is shown.
    o->tree->scrollToItem(it);
    return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info;
    info.pt = pt;
    int r = HitTest(&info);
    // The flags are copied even when no row is hit.
    if (pFlags)
        *pFlags = info.flags;
    return r;
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
    ListOps* o = OpsOfList(this);
    if (!o || !pHitTestInfo)
        return -1;
    QWidget* vp = o->tree->viewport();
    // The point is in the tree widget's coordinates, so it is mapped into the viewport that holds
    // the rows.
    QPoint p = vp->mapFrom(o->tree, QPoint(pHitTestInfo->pt.x, pHitTestInfo->pt.y));
    pHitTestInfo->iItem = -1;
    pHitTestInfo->iSubItem = 0;
    pHitTestInfo->flags = 0;
    if (p.y() < 0)
        pHitTestInfo->flags |= LVHT_ABOVE;
    if (p.y() >= vp->height())
        pHitTestInfo->flags |= LVHT_BELOW;
    if (p.x() < 0)
        pHitTestInfo->flags |= LVHT_TOLEFT;
    if (p.x() >= vp->width())
        pHitTestInfo->flags |= LVHT_TORIGHT;
    // A point outside the viewport can carry two flags, such as above and to the left, and hits no
    // row.
    if (pHitTestInfo->flags)
        return -1;
    QTreeWidgetItem* it = o->tree->itemAt(p);
    if (!it) {
        pHitTestInfo->flags = LVHT_NOWHERE;
        return -1;
    }
    pHitTestInfo->iItem = o->Row(it);
    // columnAt gives -1 past the last column, so such points count as sub-item 0.
    pHitTestInfo->iSubItem = std::max(0, o->tree->columnAt(p.x()));
    QRect first = o->tree->visualRect(o->tree->indexFromItem(it, 0));
    // The icon area is the icon width plus 4 pixels from the first cell's left edge, the same
    // width GetItemRect uses.
    bool onIcon = pHitTestInfo->iSubItem == 0 && !it->icon(0).isNull() &&
                  p.x() < first.left() + o->tree->iconSize().width() + 4;
    pHitTestInfo->flags = onIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    return pHitTestInfo->iItem;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = o ? o->Item(nItem) : nullptr;
    if (!it || !lpRect)
        return FALSE;
    QRect r = o->tree->visualItemRect(it);
    QRect first = o->tree->visualRect(o->tree->indexFromItem(it, 0));
    int icon = it->icon(0).isNull() ? 0 : o->tree->iconSize().width() + 4;
    // LVIR_ICON and LVIR_LABEL split the first cell; any other code gives the whole row.
    if (nCode == LVIR_ICON)
        r = QRect(first.left(), first.top(), icon, first.height());
    else if (nCode == LVIR_LABEL)
        r = QRect(first.left() + icon, first.top(), first.width() - icon, first.height());
    // Shifting by the viewport's position returns the rectangle in the tree widget's coordinates,
    // the coordinates HitTest takes.
    r.translate(o->tree->viewport()->pos());
    *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return 0;
    // The row under the viewport's point (1,1); an empty or scrolled-out viewport gives 0.
    int r = o->Row(o->tree->itemAt(QPoint(1, 1)));
    return r < 0 ? 0 : r;
}

int CListCtrl::GetCountPerPage() const
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return 0;
    // The row height comes from the first row, or the font height plus 2 when there are no rows. A
    // viewport 170 high with rows 17 high gives 10.
    int h = 0;
    if (QTreeWidgetItem* it = o->Item(0))
        h = o->tree->visualItemRect(it).height();
    if (h <= 0)
        h = QFontMetrics(o->tree->font()).height() + 2;
    return std::max(0, o->tree->viewport()->height() / h);
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return 0;
    DWORD old = o->exStyle;
    o->exStyle = dwNewStyle;
    // Of the extended styles only header drag-and-drop takes effect; the rest are only stored.
    o->tree->header()->setSectionsMovable((dwNewStyle & LVS_EX_HEADERDRAGDROP) != 0);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    ListOps* o = OpsOfList(this);
    return o ? o->exStyle : 0;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return nullptr;
    // Any type other than LVSIL_SMALL or LVSIL_STATE uses the normal slot.
    CImageList** slot = nImageListType == LVSIL_SMALL ? &o->small : nImageListType == LVSIL_STATE ? &o->state : &o->normal;
    CImageList* old = *slot;
    *slot = pImageList;
    HIMAGELIST h = pImageList ? pImageList->m_hImageList : nullptr;
    // Only the small list supplies row icons, through smallImages.
    if (nImageListType == LVSIL_SMALL)
        o->smallImages = h;
    if (h)
        h->users.push_back(QPointer<QWidget>(o->tree.data()));
    o->RefreshIcons();
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return nullptr;
    return nImageListType == LVSIL_SMALL ? o->small : nImageListType == LVSIL_STATE ? o->state : o->normal;
}

BOOL CListCtrl::SetBkColor(COLORREF cr)
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return FALSE;
    o->bk = cr;
    // CLR_NONE is stored but leaves the palette as it is.
    if (cr != CLR_NONE)
        o->SetPaletteColor(QPalette::Base, cr);
    return TRUE;
}

COLORREF CListCtrl::GetBkColor() const
{
    ListOps* o = OpsOfList(this);
    return o ? o->bk : CLR_NONE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr)
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return FALSE;
    // The text background colour is only stored.
    o->textBk = cr;
    return TRUE;
}

COLORREF CListCtrl::GetTextBkColor() const
{
    ListOps* o = OpsOfList(this);
    return o ? o->textBk : CLR_NONE;
}

BOOL CListCtrl::SetTextColor(COLORREF cr)
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return FALSE;
    o->text = cr;
    o->SetPaletteColor(QPalette::Text, cr);
    return TRUE;
}

COLORREF CListCtrl::GetTextColor() const
{
    ListOps* o = OpsOfList(this);
    return o ? o->text : 0;
}

BOOL CListCtrl::RedrawItems(int, int)
{
    // The range is ignored; the whole viewport is repainted.
    if (ListOps* o = OpsOfList(this))
        o->tree->viewport()->update();
    return TRUE;
}

BOOL CListCtrl::Update(int)
{
    return RedrawItems(0, 0);
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = GetExtendedStyle();
        // A zero wParam means every bit. With old style 0x21, mask 0x1 and lParam 0, the new style
        // is 0x20 and 0x21 is returned.
        DWORD mask = wParam ? (DWORD)wParam : 0xFFFFFFFFu;
        SetExtendedStyle((old & ~mask) | ((DWORD)lParam & mask));
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return GetExtendedStyle();
    case LVM_GETITEMCOUNT: return GetItemCount();
    case LVM_DELETEALLITEMS: return DeleteAllItems();
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        // A press on the list: the toolkit's own handling, then the row under the mouse
        // selected as the system selects it and the parent told, all before this returns.
        HWND__* rec = m_hWnd;
        ListOps* o = OpsOfList(this);
        // The record, position and modifiers are saved before the default handling, because it can
        // destroy the list; the live check afterwards stops here if it did.
        QMouseEvent* me = CurrentMouseEvent(rec, message);
        if (!o || !me)
            break;
        QPoint pt = me->position().toPoint();
        Qt::KeyboardModifiers mods = me->modifiers();
        CWnd::DefWindowProc(message, wParam, lParam);
        if (!IsLiveRecord(rec) || !OpsOfList(this))
            return 0;
        LVHITTESTINFO hit;
        hit.pt = POINT{pt.x(), pt.y()};
        int row = HitTest(&hit);
        QTreeWidgetItem* it = o->Item(row);
        bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
        // Ctrl or Shift extends the selection only in a list that allows several rows; then the
        // toolkit's own handling has already set the selection.
        bool extending = (mods & (Qt::ControlModifier | Qt::ShiftModifier)) && !(o->style() & LVS_SINGLESEL);
        if (!extending) {
            // A press on empty space clears the selection; a left press selects its row
            // alone; a right press keeps a selection its row belongs to.
            if (!it) {
                o->tree->clearSelection();
            } else if (!right || !it->isSelected()) {
                o->tree->clearSelection();
                it->setSelected(true);
            }
        }
        // The clicked row becomes the focused one, even when a right press kept an existing
        // selection.
        if (it)
            o->SetFocused(it);
        NMITEMACTIVATE nm{};
        nm.hdr.code = message == WM_LBUTTONDOWN ? NM_CLICK : message == WM_RBUTTONDOWN ? NM_RCLICK
                      : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK;
        // On empty space the parent gets row -1 and item data 0.
        nm.iItem = row;
        nm.iSubItem = hit.iSubItem;
        nm.ptAction = POINT{pt.x(), pt.y()};
        nm.lParam = it ? (LPARAM)it->data(0, kParamRole).toLongLong() : 0;
        NotifyParent(rec, &nm.hdr);
        return 0;
    }
    default: break;
    }
    // All other messages get the default window handling.
    return CWnd::DefWindowProc(message, wParam, lParam);
}
