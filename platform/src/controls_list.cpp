// The list view in report style: its columns and its rows, each with an image of the
// small image list. Cells keep the GBK bytes they were given.
#include "listimpl.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// A report row is as high as its image or its line of text, whichever is higher, and one
// more, as a Windows list view draws it: a list sized for n rows shows n rows.
class ReportRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the base width and sets the height to the larger of the view's icon height and the
    // font's line height, plus one: 16-pixel icons with a 13-pixel font give rows 17 high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // When the option's widget is not an item view, only the text height counts.
        int icon = view ? view->iconSize().height() : 0;
        hint.setHeight(std::max(icon, option.fontMetrics.height()) + 1);
        return hint;
    }
};

// A cell's text starts a pixel or two from its image and its edge, as on Windows, so a
// column sized for a name shows it whole.
class ReportCells : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Zeroing the horizontal focus-frame margin removes the extra space the style puts at each
        // side of a cell's text.
        if (metric == PM_FocusFrameHMargin)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* ReportStyle()
{
    // One style object serves every list. Parenting it to the application keeps it alive after any
    // one list closes, and the QPointer rebuilds it if it is ever destroyed.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ReportCells();
        style->setParent(qApp);
    }
    return style;
}

} // namespace

ControlParts MakeListView(const DlgItem& item, QWidget* parent)
{
    ControlParts parts;
    auto* t = new ScrollBridge<QTreeWidget>(parent);
    t->setStyle(ReportStyle());
    t->setItemDelegate(new ReportRows(t));
    // No root decoration, expansion or indentation, so each row starts at the left edge like a
    // flat list.
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setIndentation(0);
    // Uniform row heights agree with the delegate, which gives every row the same height.
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    t->setSortingEnabled(false);
    t->setTextElideMode(Qt::ElideRight);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // LVS_SINGLESEL allows one selected row; otherwise Ctrl and Shift extend the selection.
    t->setSelectionMode((item.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
    t->header()->setStretchLastSection(false);
    // With no stretch and a minimum size of 0, every column keeps exactly the width it was given,
    // including 0.
    t->header()->setMinimumSectionSize(0);
    t->header()->setSectionsMovable(false);
    // The header is clickable unless LVS_NOSORTHEADER is set, but the view itself never sorts.
    t->header()->setSectionsClickable(!(item.style & LVS_NOSORTHEADER));
    t->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->setHeaderHidden((item.style & LVS_NOCOLUMNHEADER) != 0);
    // The tree starts with one unnamed column, while ListOps counts zero columns; the first
    // InsertColumn reuses this column instead of adding one.
    t->setHeaderLabels({QString()});
    if (item.style & LVS_NOSCROLL) {
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    parts.widget = t;
    // The parts hand over the widget, the ops that the CListCtrl methods find through OpsOfList,
    // and the MFC-side object.
    parts.ops = std::make_unique<ListOps>(t);
    parts.object = std::make_unique<CListCtrl>();
    return parts;
}

void RefreshListIcons(QWidget* list)
{
    // Called by an image list's Changed for each list registered as one of its users.
    if (ListOps* o = OpsOf<ListOps>(RecordOf(list)))
        o->RefreshIcons();
}

void ImageListGone(QWidget* list, HIMAGELIST images)
{
    ListOps* o = OpsOf<ListOps>(RecordOf(list));
    // Only the small image list is detached here; the normal and state slots keep their CImageList
    // pointers.
    if (o && o->smallImages == images) {
        o->smallImages = nullptr;
        o->RefreshIcons();
    }
}

} // namespace platform

using namespace platform;

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl()
{
    // The header wrapper is created lazily by GetHeaderCtrl and owned here.
    delete m_pHeader;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlFor(this, Ctl::ListView, "", dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int)
{
    ListOps* o = OpsOfList(this);
    if (!o || nCol < 0)
        return -1;
    QTreeWidget* t = o->tree;
    // The position is clamped to the column count, so inserting at 10 when there are 2 columns
    // adds column 2.
    nCol = std::min(nCol, o->columns);
    if (o->columns == 0)
        t->setColumnCount(1);
    else
        t->model()->insertColumns(nCol, 1);
    o->columns++;
    CString heading(lpszColumnHeading ? lpszColumnHeading : "");
    QTreeWidgetItem* h = t->headerItem();
    h->setText(nCol, ToQ(heading));
    // The raw GBK bytes are kept beside the display text, so GetColumn and the header's GetItem
    // return exactly the bytes they were given.
    h->setData(nCol, kGbkRole, QByteArray(heading.str().data(), heading.GetLength()));
    h->setData(nCol, kFormatRole, nFormat);
    // Centre is tested before right, so a format carrying both bits is centred.
    h->setTextAlignment(nCol, (nFormat & LVCFMT_CENTER ? Qt::AlignHCenter : nFormat & LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                                  Qt::AlignVCenter);
    // A negative width gives the default of 60 pixels; the sub-item argument is ignored.
    t->header()->resizeSection(nCol, nWidth >= 0 ? nWidth : 60);
    return nCol;
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    if (!pColumn)
        return -1;
    // Fields not named in the mask fall back to empty text, left alignment and the default width.
    return InsertColumn(nCol, (pColumn->mask & LVCF_TEXT) ? pColumn->pszText : "",
                        (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT,
                        (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : -1);
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    ListOps* o = OpsOfList(this);
    if (!o || nCol < 0 || nCol >= o->columns)
        return FALSE;
    // When the last counted column is deleted, the toolkit column stays with its text and bytes
    // cleared, but its width and format remain; the count drops to 0, so the next InsertColumn
    // reuses it.
    if (o->columns == 1) {
        // The toolkit keeps one column; it stands empty.
        QTreeWidgetItem* h = o->tree->headerItem();
        h->setText(0, QString());
        h->setData(0, kGbkRole, QByteArray());
    } else {
        o->tree->model()->removeColumns(nCol, 1);
    }
    o->columns--;
    return TRUE;
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    ListOps* o = OpsOfList(this);
    if (!o || !pColumn || nCol < 0 || nCol >= o->columns)
        return FALSE;
    QTreeWidgetItem* h = o->tree->headerItem();
    if (pColumn->mask & LVCF_TEXT) {
        // The text comes from the stored GBK bytes, not from the displayed string.
        QByteArray b = h->data(nCol, kGbkRole).toByteArray();
        CopyToBuffer(CString(b.constData(), (int)b.size()), pColumn->pszText, pColumn->cchTextMax);
    }
    if (pColumn->mask & LVCF_WIDTH)
        pColumn->cx = o->tree->header()->sectionSize(nCol);
    if (pColumn->mask & LVCF_FMT)
        pColumn->fmt = h->data(nCol, kFormatRole).toInt();
    if (pColumn->mask & LVCF_SUBITEM)
        pColumn->iSubItem = nCol;
    return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    ListOps* o = OpsOfList(this);
    // Column 0 is accepted even before any column is inserted, because the placeholder column
    // exists.
    if (!o || nCol < 0 || nCol >= std::max(o->columns, 1))
        return FALSE;
    // Both auto-size codes size the column to its cells' contents.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
        o->tree->resizeColumnToContents(nCol);
    else
        o->tree->header()->resizeSection(nCol, std::max(0, cx));
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    ListOps* o = OpsOfList(this);
    if (!o || nCol < 0 || nCol >= o->columns)
        return 0;
    return o->tree->header()->sectionSize(nCol);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl()
{
    // The wrapper is built once but reassigned on every call, so it always refers to the list's
    // current window.
    if (!m_pHeader)
        m_pHeader = new CHeaderCtrl(m_hWnd);
    *m_pHeader = CHeaderCtrl(m_hWnd);
    return m_pHeader;
}

int CHeaderCtrl::GetItemCount() const
{
    ListOps* o = OpsOf<ListOps>(m_list);
    // Returns -1, not 0, when the window has no list.
    return o ? o->columns : -1;
}

BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const
{
    ListOps* o = OpsOf<ListOps>(m_list);
    if (!o || !o->tree || !pHeaderItem || nPos < 0 || nPos >= o->columns)
        return FALSE;
    QTreeWidgetItem* h = o->tree->headerItem();
    if (pHeaderItem->mask & HDI_TEXT) {
        QByteArray b = h->data(nPos, kGbkRole).toByteArray();
        CopyToBuffer(CString(b.constData(), (int)b.size()), pHeaderItem->pszText, pHeaderItem->cchTextMax);
    }
    if (pHeaderItem->mask & HDI_WIDTH)
        pHeaderItem->cxy = o->tree->header()->sectionSize(nPos);
    if (pHeaderItem->mask & HDI_FORMAT)
        pHeaderItem->fmt = h->data(nPos, kFormatRole).toInt();
    return TRUE;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(nItem, lpszItem, -1);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    ListOps* o = OpsOfList(this);
    if (!o || nItem < 0)
        return -1;
    // A position past the end appends the row, and the row it ends up in is returned. The image
    // defaults to -1 and the item data to 0.
    int row = std::min(nItem, o->tree->topLevelItemCount());
    auto* it = new QTreeWidgetItem;
    it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    it->setData(0, kImageRole, nImage);
    it->setData(0, kParamRole, QVariant::fromValue<qlonglong>(0));
    o->tree->insertTopLevelItem(row, it);
    o->SetCell(it, 0, CString(lpszItem ? lpszItem : ""));
    o->SetIcon(it);
    return row;
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    if (!pItem)
        return -1;
    int row = InsertItem(pItem->iItem, (pItem->mask & LVIF_TEXT) ? pItem->pszText : "",
                         (pItem->mask & LVIF_IMAGE) ? pItem->iImage : -1);
    // Item data and state are applied only after the row exists, through its final index.
    if (row >= 0 && (pItem->mask & LVIF_PARAM))
        SetItemData(row, (DWORD_PTR)pItem->lParam);
    if (row >= 0 && (pItem->mask & LVIF_STATE))
        SetItemState(row, pItem->state, pItem->stateMask);
    return row;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = o ? o->Item(nItem) : nullptr;
    // A cell needs its column (the first cell is the row's own text).
    if (!it || nSubItem < 0 || (nSubItem > 0 && nSubItem >= o->columns))
        return FALSE;
    o->SetCell(it, nSubItem, CString(lpszText ? lpszText : ""));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    ListOps* o = OpsOfList(this);
    return o ? o->Cell(nItem, nSubItem) : CString();
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    // Returns whatever CopyToBuffer reports for the text and buffer length.
    return CopyToBuffer(GetItemText(nItem, nSubItem), lpszText, nLen);
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = (o && pItem) ? o->Item(pItem->iItem) : nullptr;
    if (!it)
        return FALSE;
    // Text comes from the requested sub-item, while the image and item data always come from the
    // row's first cell; the state is limited to stateMask.
    if (pItem->mask & LVIF_TEXT)
        CopyToBuffer(o->Cell(pItem->iItem, pItem->iSubItem), pItem->pszText, pItem->cchTextMax);
    if (pItem->mask & LVIF_IMAGE)
        pItem->iImage = it->data(0, kImageRole).toInt();
    if (pItem->mask & LVIF_PARAM)
        pItem->lParam = (LPARAM)it->data(0, kParamRole).toLongLong();
    if (pItem->mask & LVIF_STATE)
        pItem->state = GetItemState(pItem->iItem, pItem->stateMask);
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    if (!pItem)
        return FALSE;
    return SetItem(pItem->iItem, pItem->iSubItem, pItem->mask, pItem->pszText, pItem->iImage, pItem->state,
                   pItem->stateMask, pItem->lParam);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = o ? o->Item(nItem) : nullptr;
    if (!it)
        return FALSE;
    // A text failure returns before the image, item data or state are changed; an image is applied
    // only for sub-item 0.
    if ((nMask & LVIF_TEXT) && !SetItemText(nItem, nSubItem, lpszItem))
        return FALSE;
    if ((nMask & LVIF_IMAGE) && nSubItem == 0) {
        it->setData(0, kImageRole, nImage);
        o->SetIcon(it);
    }
    if (nMask & LVIF_PARAM)
        it->setData(0, kParamRole, QVariant::fromValue<qlonglong>(lParam));
    if (nMask & LVIF_STATE)
        SetItemState(nItem, nState, nStateMask);
    return TRUE;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = o ? o->Item(nItem) : nullptr;
    if (!it)
        return FALSE;
    // takeTopLevelItem removes the row from the tree, and the delete frees it.
    delete o->tree->takeTopLevelItem(nItem);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    ListOps* o = OpsOfList(this);
    if (!o)
        return FALSE;
    o->tree->clear();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    ListOps* o = OpsOfList(this);
    return o ? o->tree->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = o ? o->Item(nItem) : nullptr;
    if (!it)
        return FALSE;
    it->setData(0, kParamRole, QVariant::fromValue<qlonglong>((qlonglong)dwData));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    ListOps* o = OpsOfList(this);
    QTreeWidgetItem* it = o ? o->Item(nItem) : nullptr;
    return it ? (DWORD_PTR)it->data(0, kParamRole).toLongLong() : 0;
}

int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const
{
    ListOps* o = OpsOfList(this);
    if (!o || !pFindInfo)
        return -1;
    // The search begins after nStart, so -1 searches from the first row, and it never wraps to the
    // top.
    for (int r = nStart + 1; r < o->tree->topLevelItemCount(); r++) {
        // LVFI_PARAM wins over the string flags; when neither is given, no row matches.
        if (pFindInfo->flags & LVFI_PARAM) {
            if ((LPARAM)GetItemData(r) == pFindInfo->lParam)
                return r;
        } else if ((pFindInfo->flags & (LVFI_STRING | LVFI_PARTIAL)) && pFindInfo->psz) {
            CString cell = o->Cell(r, 0);
            CString want(pFindInfo->psz);
            // Both comparisons ignore case. A partial search compares only the cell's first
            // characters, the length of the search text, so "ab" matches "Abc".
            if ((pFindInfo->flags & LVFI_PARTIAL) ? cell.Left(want.GetLength()).CompareNoCase(want) == 0
                                                   : cell.CompareNoCase(want) == 0)
                return r;
        }
    }
    return -1;
}
