// The controls of dialog templates and their classes: buttons, edits, statics, combo
// boxes, report list views, image lists and tooltips, with the messages, notifications
// and state the programs use.
#pragma once

#include <vector>

#include "afxgdi.h"
#include "afxres.h"
#include "afxwnd.h"

// Button styles, states and messages.
#ifndef BS_3STATE
#define BS_3STATE 0x5L
#define BS_AUTO3STATE 0x6L
#define BS_ICON 0x40L
#define BS_BITMAP 0x80L
#define BS_PUSHLIKE 0x1000L
#define BS_NOTIFY 0x4000L
#endif
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5

// Static styles beyond the template's.
#ifndef SS_NOPREFIX
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
#define SS_REALSIZEIMAGE 0x800L
#define SS_ENDELLIPSIS 0x4000L
#endif

// Edit messages and notifications.
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_LINESCROLL 0x00B6
#define EM_GETLINECOUNT 0x00BA
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
#define EN_MAXTEXT 0x0501

// Combo box results and messages.
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F

// List view.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_FLATSB 0x00000100
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVM_FIRST 0x1000
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)

// Header items.
#define HDI_WIDTH 0x0001
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004

// Image lists.
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_FOCUS 0x0002
#define ILD_SELECTED 0x0004
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

// Tooltips.
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02

typedef UINT_PTR DWORD_PTR;
typedef struct HIMAGELIST__* HIMAGELIST;

// A place in an iteration (the list's selected rows).
#ifndef AFX_POSITION_DEFINED
#define AFX_POSITION_DEFINED
struct AfxPositionTag;
typedef AfxPositionTag* POSITION;
#endif

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};
typedef LVITEM* LPLVITEM;

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};
typedef LVCOLUMN* LPLVCOLUMN;

struct LVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};
typedef LVHITTESTINFO* LPLVHITTESTINFO;

struct LVFINDINFO {
    UINT flags = 0;
    LPCTSTR psz = nullptr;
    LPARAM lParam = 0;
};

struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
};
typedef HDITEM* LPHDITEM;

namespace platform {
struct DlgItem;
} // namespace platform

// Push buttons, check boxes, radio buttons and group boxes.
class CButton : public CWnd {
public:
    // Makes a button control under pParentWnd at rect (pixels) with this object attached.
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // BST_CHECKED or BST_UNCHECKED.
    int GetCheck() const;
    void SetCheck(int nCheck);
    // The check state with BST_PUSHED while pressed and BST_FOCUS while focused.
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    // The button's kind (BS_PUSHBUTTON, BS_OWNERDRAW...) is replaced by nStyle's.
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    UINT GetButtonStyle() const;
    // The image shown beside or instead of the caption; each setter returns the one before.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
    // Draws an owner-drawn button (BS_OWNERDRAW); the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // The button messages (BM_...) and the double click of owner-drawn and radio buttons.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Edits of one line or, with ES_MULTILINE, of several (their text has CR LF line ends).
class CEdit : public CWnd {
public:
    // Makes an edit control under pParentWnd at rect (pixels) with this object attached.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Limits what the member can type or paste, in bytes of GBK text (0: no limit). Text
    // set by code is not limited; typing and pasting is cut on a character boundary.
    void SetLimitText(UINT nMax);
    void LimitText(int nChars = 0) { SetLimitText((UINT)nChars); }
    UINT GetLimitText() const;
    // Lets the member read the text but not change it.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    // Selects bytes nStartChar to nEndChar (0, -1: all; -1: none).
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    // The selection in bytes (start in the low word of the DWORD form).
    void GetSel(int& nStartChar, int& nEndChar) const;
    DWORD GetSel() const;
    // Replaces the selection as typing would (the limit applies); EN_CHANGE follows.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    // Lines of a multi-line edit (1 for a one-line edit).
    int GetLineCount() const;
    // Line nIndex into the buffer (no terminator, as Windows does); its length in bytes.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    // Scrolling of a multi-line edit, in lines.
    int GetFirstVisibleLine() const;
    void LineScroll(int nLines, int nChars = 0);
    // Whether the member changed the text since it was set.
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    // The clipboard commands; Clear deletes the selection.
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    // The edit messages (EM_...).
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Statics: text, or a picture (SS_BITMAP, SS_ICON).
class CStatic : public CWnd {
public:
    // Makes a static control under pParentWnd at rect (pixels) with this object attached.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // Shows a bitmap or icon in a picture static; each returns the one before.
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};

// Combo boxes: a drop-down list (CBS_DROPDOWNLIST) or a drop-down with an edit.
class CComboBox : public CWnd {
public:
    // Makes a combo box under pParentWnd at rect (pixels) with this object attached.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Adds an entry (in sorted place with CBS_SORT); its index.
    int AddString(LPCTSTR lpszString);
    // Inserts at nIndex (-1: at the end), never sorted; its index.
    int InsertString(int nIndex, LPCTSTR lpszString);
    // Deletes an entry; the entries left, or CB_ERR.
    int DeleteString(UINT nIndex);
    // Empties the list.
    void ResetContent();
    int GetCount() const;
    // The selected entry, or CB_ERR for none.
    int GetCurSel() const;
    // Selects an entry (-1: none); CB_ERR for an index out of range.
    int SetCurSel(int nSelect);
    // An entry's text (the buffer form copies its terminator too) and its length in bytes.
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBText(int nIndex, LPTSTR lpszText) const;
    int GetLBTextLen(int nIndex) const;
    // The first entry after nStartAfter beginning with (FindString) or equal to
    // (FindStringExact) the text, ignoring case, searching round; CB_ERR for none.
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    // FindString, then selects the entry found; its index or CB_ERR.
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    // A value the program keeps with an entry.
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    // Opens or closes the dropped list.
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    // The combo box messages (CB_...).
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Lists of equal-sized images, such as a list view's row images.
class CImageList : public CObject {
public:
    CImageList();
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    // An empty list of cx x cy images.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // The bitmap resource cut into cx-wide images; crMask (CLR_NONE: none) is transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    // Deletes the images; lists showing them show none.
    BOOL DeleteImageList();
    int GetImageCount() const;
    // Adds images; each returns the index of the first one added, or -1.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(HICON hIcon);
    // Puts an icon in place of an image (-1: adds it); its index or -1.
    int Replace(int nImage, HICON hIcon);
    // Removes an image (-1: all of them).
    BOOL Remove(int nImage);
    // A new icon of an image (DestroyIcon releases it).
    HICON ExtractIcon(int nImage);
    // Draws an image with its top left at pt.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    // The background colour kept for the list (CLR_NONE: transparent).
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
};

// The column headings of a list: read through the list control.
class CHeaderCtrl {
public:
    explicit CHeaderCtrl(HWND list) : m_list(list) {}
    // The number of columns.
    int GetItemCount() const;
    // A column's heading (HDI_TEXT, cut on a character boundary), width and format.
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;

private:
    HWND m_list;
};

// The report list view: columns of text, rows with an image, selection and the clicks
// (NM_CLICK, NM_DBLCLK, NM_RCLICK) it reports to its parent from its button presses.
class CListCtrl : public CWnd {
public:
    CListCtrl();
    ~CListCtrl() override;

    // Makes a list view under pParentWnd at rect (pixels) with this object attached.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Columns; InsertColumn returns the new column's index, or -1.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    CHeaderCtrl* GetHeaderCtrl();

    // Rows; InsertItem returns the new row's index (past the end: appended), or -1.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(const LVITEM* pItem);
    // A cell's text; setting a cell beyond the columns fails.
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    // The cell's text into the buffer, cut on a character boundary; its length in bytes.
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    // A row's text, image, value and state by the LVIF_ mask.
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    // The first row after nStart with the value (LVFI_PARAM) or first cell text; -1 for none.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;

    // Selection and focus.
    // The next row after nItem (-1: from the start) with the LVNI_ flags; -1 for none.
    int GetNextItem(int nItem, int nFlags) const;
    // Walking the selected rows: the row at pos, pos moved on (null after the last).
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    UINT GetSelectedCount() const;
    // The focused row.
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);
    // Sets the LVIS_SELECTED/LVIS_FOCUSED bits of nMask to nState's (nItem -1: every row).
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    // Scrolls the row into view.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);

    // Places, in the list's client coordinates: the row at a point (-1: none, the LVHT_
    // flags say where), a row's rectangle, the first row shown and how many fit.
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;

    // Look: extended styles (LVS_EX_), row images, colours; setters of the extended style
    // and image list return the ones before.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextColor() const;
    // Repaints rows.
    BOOL RedrawItems(int nFirst, int nLast);
    BOOL Update(int nItem);

    // The list messages (LVM_...) and the button presses that select rows and notify.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CHeaderCtrl* m_pHeader = nullptr;
};

// Tooltips of a window's tools (child windows): each tool's text shows when the mouse
// rests on it, while the tooltip control is active.
class CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;
    // Makes the (hidden) tooltip window of pParentWnd.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // Adds the tool (pWnd, nIDTool) with its text; the rectangle is kept, not used.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    // Replaces the text of the tool (pWnd, nIDTool); nothing when there is no such tool.
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    // Shows the tips (TRUE) or keeps them back (FALSE).
    void Activate(BOOL bActivate);
    BOOL IsActive() const { return m_bActive; }
    int GetToolCount() const { return (int)m_tools.size(); }
    // The toolkit shows tips from the mouse events it sees itself; nothing to relay.
    void RelayEvent(LPMSG lpMsg) { (void)lpMsg; }
    void SetDelayTime(UINT nDelay) { (void)nDelay; }
    int SetMaxTipWidth(int iWidth) { (void)iWidth; return 0; }

private:
    struct Tool {
        HWND wnd;
        UINT_PTR id;
        CString text;
        RECT rect;
    };
    std::vector<Tool> m_tools;
    BOOL m_bActive = TRUE;
    Tool* FindTool(HWND wnd, UINT_PTR id);
    void Apply(const Tool& tool) const;
};
