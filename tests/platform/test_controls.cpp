// Template controls driven as a person drives them: edits and their byte limit, sorted
// combo boxes, report lists and their clicks, owner-drawn and grouped buttons, image
// lists, control colours and tooltips.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afxctrl.h"
#include "afxdlg.h"
#include "afxgrab.h"
#include "afxloop.h"
#include "afxres.h"
#include "testdesktop.h"
#include "testdrive.h"

namespace {

using platform::Ctl;

#define IDD_CONTROLS 9601
#define IDB_STRIP 9611
#define IDI_CTL_TILE 9612
#define IDC_EDIT 1001
#define IDC_MEMO 1002
#define IDC_NUMBER 1003
#define IDC_COMBO 1004
#define IDC_LIST 1005
#define IDC_DRAWN 1006
#define IDC_CHECK 1007
#define IDC_RADIO1 1008
#define IDC_RADIO2 1009
#define IDC_RADIO3 1010
#define IDC_LABEL 1011
#define IDC_COLORED 1012
#define IDC_PLAIN 1013
#define IDC_FLAT 1014
#define IDC_CENTRED 1015

const DWORD kShown = WS_VISIBLE | WS_TABSTOP;

AFX_RESOURCE(platform::DialogResource{
    IDD_CONTROLS, WS_POPUP | WS_CAPTION | WS_VISIBLE, "控件", 0, 0, 300, 220, "宋体", 9,
    {
        {Ctl::Edit, IDC_EDIT, "", 5, 5, 100, 14, kShown | WS_BORDER | ES_AUTOHSCROLL},
        {Ctl::Edit, IDC_MEMO, "", 5, 22, 100, 40, kShown | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL},
        {Ctl::Edit, IDC_NUMBER, "", 5, 65, 50, 14, kShown | ES_NUMBER},
        {Ctl::ComboBox, IDC_COMBO, "", 110, 5, 80, 90, kShown | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL},
        {Ctl::ListView, IDC_LIST, "", 110, 25, 180, 100, kShown | LVS_REPORT | LVS_SHOWSELALWAYS},
        {Ctl::Button, IDC_DRAWN, "画", 5, 85, 50, 16, kShown | BS_PUSHBUTTON},
        {Ctl::Button, IDC_CHECK, "选", 5, 105, 50, 12, kShown | BS_AUTOCHECKBOX},
        {Ctl::Button, IDC_RADIO1, "一", 5, 120, 40, 12, kShown | WS_GROUP | BS_AUTORADIOBUTTON},
        {Ctl::Button, IDC_RADIO2, "二", 5, 134, 40, 12, WS_VISIBLE | BS_AUTORADIOBUTTON},
        {Ctl::Button, IDC_RADIO3, "三", 5, 148, 40, 12, kShown | WS_GROUP | BS_AUTORADIOBUTTON},
        {Ctl::Static, IDC_LABEL, "标签", 60, 120, 40, 12, WS_VISIBLE | SS_LEFT},
        {Ctl::Static, IDC_COLORED, "彩色", 60, 134, 40, 12, WS_VISIBLE | SS_LEFT},
        {Ctl::Button, IDC_PLAIN, "&Go", 60, 150, 40, 14, kShown | BS_PUSHBUTTON},
        {Ctl::Button, IDC_FLAT, "平", 110, 150, 40, 14, kShown | BS_PUSHBUTTON},
        {Ctl::Static, IDC_CENTRED, "彩色", 160, 170, 40, 12, WS_VISIBLE | SS_CENTER},
    }});

// Three 16-pixel cells on white: red, green and blue squares.
AFX_RESOURCE(platform::BitmapResource{IDB_STRIP, 48, 16, RGB(255, 255, 255), RGB(255, 255, 255), 16,
                                      {{RGB(255, 0, 0), ""}, {RGB(0, 255, 0), ""}, {RGB(0, 0, 255), ""}}});
AFX_RESOURCE(platform::IconResource{IDI_CTL_TILE, 16, RGB(0, 0, 128), RGB(255, 255, 255), ""});

struct Note {
    UINT id;
    UINT code;
    int item;
};

// The dialog holding the controls: it records every command and notification.
class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(IDD_CONTROLS) {}
    std::vector<Note> notes;
    std::vector<std::string>* order = nullptr;
    bool colourLabel = false;
    CBrush labelBrush{RGB(4, 5, 6)};

    int Count(UINT id, UINT code) const
    {
        int n = 0;
        for (const Note& x : notes)
            n += x.id == id && x.code == code;
        return n;
    }
    std::vector<UINT> Codes(UINT id) const
    {
        std::vector<UINT> codes;
        for (const Note& x : notes)
            if (x.id == id)
                codes.push_back(x.code);
        return codes;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        notes.push_back({LOWORD(wParam), HIWORD(wParam), -1});
        return CDialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* nm = (NMITEMACTIVATE*)lParam;
        notes.push_back({(UINT)nm->hdr.idFrom, nm->hdr.code, nm->iItem});
        if (order) {
            auto* list = (CListCtrl*)GetDlgItem((int)nm->hdr.idFrom);
            order->push_back("parent " + std::to_string(nm->iItem) + " selected " +
                             std::to_string(list->GetNextItem(-1, LVNI_SELECTED)));
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        if (colourLabel && pWnd->GetDlgCtrlID() == IDC_LABEL) {
            pDC->SetTextColor(RGB(1, 2, 3));
            return labelBrush;
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
};

BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
        dlg.SetForegroundWindow();
        platform::RunUntil([this] { return CWnd::GetActiveWindow() == &dlg; }, 1000);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        platform::PumpEvents(1);
    }
    template <class T>
    T* Item(int id)
    {
        return (T*)dlg.GetDlgItem(id);
    }
    CString Text(int id)
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s;
    }

    platform::TestDesktop desktop;
    CControlsDlg dlg;
};

TEST_F(ControlsTest, EditReportsChangesAlsoWhenCodeSetsTheText)
{
    CEdit* edit = Item<CEdit>(IDC_EDIT);
    ASSERT_NE(edit, nullptr);
    dlg.notes.clear();
    edit->SetWindowText("中文abc");
    EXPECT_EQ(dlg.Count(IDC_EDIT, EN_CHANGE), 1);
    EXPECT_EQ(Text(IDC_EDIT), "中文abc");
    edit->SetWindowText("中文abc");
    EXPECT_EQ(dlg.Count(IDC_EDIT, EN_CHANGE), 2);
    ASSERT_TRUE(platform::SetControlText(edit, "新"));
    EXPECT_EQ(dlg.Count(IDC_EDIT, EN_CHANGE), 3);
    EXPECT_EQ(Text(IDC_EDIT), "新");

    // A multi-line edit hands its lines back with CR LF.
    CEdit* memo = Item<CEdit>(IDC_MEMO);
    memo->SetWindowText("一\r\n二");
    EXPECT_EQ(Text(IDC_MEMO), "一\r\n二");
    EXPECT_EQ(memo->GetLineCount(), 2);
    // As on Windows, text that code sets in a multi-line edit reports no change.
    EXPECT_EQ(dlg.Count(IDC_MEMO, EN_CHANGE), 0);
    // Set again, the same text leaves the caret at its start as a new text does.
    memo->SetSel(4, 4);
    memo->SetWindowText("一\r\n二");
    int from = -1, to = -1;
    memo->GetSel(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);
    EXPECT_EQ(Text(IDC_MEMO), "一\r\n二");

    // The same text again puts each edit as a new text would, whatever stood otherwise:
    // a selection from the start, a view scrolled down with the caret at the start; on a
    // one-line edit the caret at the end, nothing selected and the text unmodified.
    memo->SetSel(0, 2);
    memo->SetWindowText("一\r\n二");
    memo->GetSel(from, to);
    EXPECT_EQ(to, 0);
    CString many;
    for (int i = 0; i < 40; i++)
        many += "行\r\n";
    memo->SetWindowText(many);
    memo->LineScroll(10);
    ASSERT_GT(memo->GetFirstVisibleLine(), 0);
    memo->SetWindowText(many);
    EXPECT_EQ(memo->GetFirstVisibleLine(), 0);
    for (int state = 0; state < 3; state++) {
        edit->SetWindowText("中文abc");
        if (state == 0)
            edit->SetSel(1, 3);
        if (state == 1)
            edit->SetSel(2, 2);
        if (state == 2)
            edit->SetModify(TRUE);
        edit->SetWindowText("中文abc");
        edit->GetSel(from, to);
        EXPECT_EQ(from, 7) << state;
        EXPECT_EQ(to, 7) << state;
        EXPECT_FALSE(edit->GetModify()) << state;
    }

    // Focus moving between edits.
    memo->SetFocus();
    dlg.notes.clear();
    edit->SetFocus();
    memo->SetFocus();
    EXPECT_EQ(dlg.Codes(IDC_EDIT), (std::vector<UINT>{EN_SETFOCUS, EN_KILLFOCUS}));
    EXPECT_EQ(dlg.Codes(IDC_MEMO), (std::vector<UINT>{EN_KILLFOCUS, EN_SETFOCUS}));
}

// The limit counts GBK bytes; what the member types or pastes beyond it is cut so that
// no double-byte character is split, and text set by code is never cut.
TEST_F(ControlsTest, EditLimitCutsInputOnCharacterBoundaries)
{
    struct Case {
        const char* what;
        int id;
        int limit;
        const char* start;
        int selFrom, selTo; // -2: the member replaces everything by typing
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"cut before a double-byte character", IDC_EDIT, 5, "", -2, 0, "ab中文字", "ab中"},
        {"fits exactly", IDC_EDIT, 6, "", -2, 0, "ab中文", "ab中文"},
        {"inserted in the middle", IDC_EDIT, 6, "ab中", 2, 2, "文字", "ab文中"},
        {"replaced selection frees its bytes", IDC_EDIT, 4, "中文", 0, 2, "好吗", "好文"},
        {"full edit takes nothing", IDC_EDIT, 2, "中", 2, 2, "a", "中"},
        {"number edit keeps digits", IDC_NUMBER, 0, "", -2, 0, "1a2中3", "123"},
        {"line break counts two bytes", IDC_MEMO, 5, "", -2, 0, "ab\r\ncd", "ab\r\nc"},
        {"multi-line insert cut", IDC_MEMO, 6, "中\r\n", 4, 4, "文字", "中\r\n文"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEdit* e = Item<CEdit>(c.id);
        e->SetLimitText(0);
        e->SetWindowText(c.start);
        e->SetLimitText(c.limit);
        dlg.notes.clear();
        if (c.selFrom == -2) {
            ASSERT_TRUE(platform::SetControlText(e, c.typed));
        } else {
            e->SetSel(c.selFrom, c.selTo);
            e->ReplaceSel(c.typed);
        }
        EXPECT_EQ(Text(c.id), c.expected);
        EXPECT_EQ(dlg.Count(c.id, EN_CHANGE), CString(c.expected) != c.start ? 1 : 0);
    }

    // Text set by the program is not limited.
    CEdit* e = Item<CEdit>(IDC_EDIT);
    e->SetLimitText(3);
    e->SetWindowText("中文字");
    EXPECT_EQ(Text(IDC_EDIT), "中文字");
    EXPECT_EQ(e->GetLimitText(), 3u);
}

TEST_F(ControlsTest, SortedComboKeepsOrderAndReportsOnlyTheMembersChoice)
{
    CComboBox* combo = Item<CComboBox>(IDC_COMBO);
    for (const char* s : {"b", "中国", "Apple", "--全部--", "啊", "apple2"})
        combo->AddString(s);
    const char* sorted[] = {"--全部--", "Apple", "apple2", "b", "啊", "中国"};
    ASSERT_EQ(combo->GetCount(), 6);
    for (int i = 0; i < 6; i++) {
        CString s;
        combo->GetLBText(i, s);
        EXPECT_EQ(s, sorted[i]) << i;
        EXPECT_EQ(combo->GetLBTextLen(i), CString(sorted[i]).GetLength());
    }
    EXPECT_EQ(combo->GetCurSel(), CB_ERR); // adding selects nothing

    EXPECT_EQ(combo->FindString(-1, "APP"), 1);
    EXPECT_EQ(combo->FindString(1, "app"), 2);
    EXPECT_EQ(combo->FindString(2, "app"), 1); // searching goes round
    EXPECT_EQ(combo->FindStringExact(-1, "appl"), CB_ERR);
    EXPECT_EQ(combo->FindStringExact(-1, "APPLE"), 1);
    EXPECT_EQ(combo->FindStringExact(1, "APPLE"), 1);

    dlg.notes.clear();
    EXPECT_EQ(combo->SelectString(-1, "中"), 5);
    EXPECT_EQ(Text(IDC_COMBO), "中国");
    EXPECT_EQ(combo->SetCurSel(99), CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    EXPECT_TRUE(dlg.Codes(IDC_COMBO).empty());

    ASSERT_TRUE(platform::SelectListRow(combo, 4));
    EXPECT_EQ(combo->GetCurSel(), 4);
    EXPECT_EQ(dlg.Codes(IDC_COMBO), (std::vector<UINT>{CBN_SETFOCUS, CBN_SELCHANGE, CBN_SELENDOK}));
    ASSERT_TRUE(platform::SetControlText(combo, "Apple"));
    EXPECT_EQ(combo->GetCurSel(), 1);

    // InsertString ignores the order; deleting the selected entry leaves none selected.
    EXPECT_EQ(combo->InsertString(0, "zz"), 0);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->SetItemData(2, 77), CB_OKAY);
    EXPECT_EQ(combo->GetItemData(2), 77u);
    EXPECT_EQ(combo->DeleteString(2), 6);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    combo->ResetContent();
    EXPECT_EQ(combo->GetCount(), 0);
}

TEST_F(ControlsTest, ListKeepsCellsColumnsAndSelection)
{
    CListCtrl* list = Item<CListCtrl>(IDC_LIST);
    EXPECT_EQ(list->InsertColumn(0, "操作", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list->InsertColumn(1, "主题", LVCFMT_LEFT, 90), 1);
    EXPECT_EQ(list->InsertItem(5, "甲"), 0); // past the end: appended
    EXPECT_EQ(list->InsertItem(0, "乙"), 0);
    EXPECT_TRUE(list->SetItemText(1, 1, "标题"));
    EXPECT_FALSE(list->SetItemText(1, 2, "x")); // no such column
    EXPECT_FALSE(list->SetItemText(2, 0, "x")); // no such row
    EXPECT_EQ(list->GetItemText(1, 0), "甲");
    EXPECT_EQ(list->GetItemText(1, 1), "标题");
    EXPECT_EQ(list->GetItemText(0, 1), "");
    EXPECT_EQ(list->GetColumnWidth(1), 90);

    // Buffers are cut without splitting a character.
    char buf[8];
    EXPECT_EQ(list->GetItemText(1, 1, buf, 4), 2);
    EXPECT_STREQ(buf, "标");
    char head[30];
    LVCOLUMN col;
    col.mask = LVCF_TEXT;
    col.pszText = head;
    col.cchTextMax = 30;
    ASSERT_TRUE(list->GetColumn(0, &col));
    EXPECT_STREQ(head, "操作");
    EXPECT_FALSE(list->GetColumn(2, &col));
    HDITEM hd;
    hd.mask = HDI_TEXT;
    hd.pszText = head;
    hd.cchTextMax = 30;
    ASSERT_TRUE(list->GetHeaderCtrl()->GetItem(1, &hd));
    EXPECT_STREQ(head, "主题");

    // A column put in between moves the cells after it.
    EXPECT_EQ(list->InsertColumn(1, "新", LVCFMT_LEFT, 40), 1);
    EXPECT_EQ(list->GetItemText(1, 2), "标题");
    EXPECT_EQ(list->GetItemText(1, 1), "");
    EXPECT_EQ(list->GetHeaderCtrl()->GetItemCount(), 3);

    list->SetItemData(1, 42);
    EXPECT_TRUE(list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list->GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), (UINT)(LVIS_SELECTED | LVIS_FOCUSED));
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    POSITION pos = list->GetFirstSelectedItemPosition();
    std::vector<int> selected;
    while (pos)
        selected.push_back(list->GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));

    EXPECT_TRUE(list->DeleteItem(0));
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "甲");
    EXPECT_EQ(list->GetItemData(0), 42u);
    EXPECT_TRUE(list->DeleteAllItems());
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), -1);
}

// A list subclassed as the programs do: its handlers log around the base's handling.
class CClickList : public CListCtrl {
public:
    std::vector<std::string>* order = nullptr;
    int hitAtPress = -2;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point)
    {
        order->push_back("down");
        CListCtrl::OnRButtonDown(nFlags, point);
        order->push_back("base returned, selected " + std::to_string(GetNextItem(-1, LVNI_SELECTED)));
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        hitAtPress = HitTest(point);
        CListCtrl::OnLButtonDown(nFlags, point);
    }
};

BEGIN_MESSAGE_MAP(CClickList, CListCtrl)
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(ControlsTest, RightClickSelectsTheRowAndTellsTheParentBeforeTheBaseReturns)
{
    std::vector<std::string> order;
    CClickList list;
    list.order = &order;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_LIST, &dlg));
    list.InsertColumn(0, "操作", LVCFMT_LEFT, 80);
    for (int i = 0; i < 3; i++)
        list.InsertItem(i, "行");
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dlg.order = &order;

    ASSERT_TRUE(platform::SelectListRow(&list, 2, "rclick"));
    EXPECT_EQ(order, (std::vector<std::string>{"down", "parent 2 selected 2", "base returned, selected 2"}));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(dlg.Count(IDC_LIST, NM_RCLICK), 1);

    // Below the rows: nothing is hit and the selection goes.
    order.clear();
    ASSERT_TRUE(platform::ClickControl(&list, "rclick"));
    EXPECT_EQ(order, (std::vector<std::string>{"down", "parent -1 selected -1", "base returned, selected -1"}));

    // Left clicks: the row hit at the press; a double click is a click then a double click.
    dlg.order = nullptr;
    dlg.notes.clear();
    ASSERT_TRUE(platform::SelectListRow(&list, 1, "click"));
    EXPECT_EQ(list.hitAtPress, 1);
    ASSERT_TRUE(platform::SelectListRow(&list, 0, "dblclick"));
    ASSERT_EQ(dlg.notes.size(), 3u);
    EXPECT_EQ(dlg.notes[0].code, (UINT)NM_CLICK);
    EXPECT_EQ(dlg.notes[0].item, 1);
    EXPECT_EQ(dlg.notes[1].code, (UINT)NM_CLICK);
    EXPECT_EQ(dlg.notes[2].code, (UINT)NM_DBLCLK);
    EXPECT_EQ(dlg.notes[2].item, 0);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    list.UnsubclassWindow();
}

// An owner-drawn button as the programs make one: BS_OWNERDRAW added when it is attached.
class CDrawnButton : public CButton {
public:
    std::vector<UINT> states;
    RECT item{};
    void PreSubclassWindow() override
    {
        ModifyStyle(0, BS_OWNERDRAW);
        CButton::PreSubclassWindow();
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        states.push_back(dis->itemState);
        item = dis->rcItem;
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, RGB(10, 20, 30));
    }
};

// The flat button's way with double clicks: passed on as a press.
class CFlatLike : public CDrawnButton {
public:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDBLCLK)
            message = WM_LBUTTONDOWN;
        return CButton::DefWindowProc(message, wParam, lParam);
    }
};

TEST_F(ControlsTest, OwnerDrawnButtonDrawsPressedStateThroughItsObject)
{
    CDrawnButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDC_DRAWN, &dlg));
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, (UINT)BS_OWNERDRAW);

    button.UpdateWindow();
    ASSERT_FALSE(button.states.empty());
    EXPECT_EQ(button.states.back() & ODS_SELECTED, 0u);
    CRect client;
    button.GetClientRect(&client);
    EXPECT_EQ(CRect(button.item), client);

    dlg.notes.clear();
    ASSERT_TRUE(platform::ClickControl(&button, "press"));
    button.UpdateWindow();
    EXPECT_NE(button.states.back() & ODS_SELECTED, 0u);
    EXPECT_NE(button.GetState() & BST_PUSHED, 0u);
    EXPECT_EQ(dlg.Count(IDC_DRAWN, BN_CLICKED), 0);
    ASSERT_TRUE(platform::ClickControl(&button, "release"));
    button.UpdateWindow();
    EXPECT_EQ(button.states.back() & ODS_SELECTED, 0u);
    EXPECT_EQ(dlg.Count(IDC_DRAWN, BN_CLICKED), 1);

    button.EnableWindow(FALSE);
    button.UpdateWindow();
    EXPECT_NE(button.states.back() & ODS_DISABLED, 0u);
    EXPECT_FALSE(platform::ClickControl(&button));
    button.UnsubclassWindow();
}

TEST_F(ControlsTest, DoubleClickOnButtons)
{
    CDrawnButton drawn;
    CFlatLike flat;
    ASSERT_TRUE(drawn.SubclassDlgItem(IDC_DRAWN, &dlg));
    ASSERT_TRUE(flat.SubclassDlgItem(IDC_FLAT, &dlg));
    struct Case {
        int id;
        int clicked;
        int doubleClicked;
    };
    // An owner-drawn button reports the double click; the flat button makes it a second
    // press; a plain push button is pressed twice.
    for (Case c : {Case{IDC_DRAWN, 1, 1}, Case{IDC_FLAT, 2, 0}, Case{IDC_PLAIN, 2, 0}}) {
        SCOPED_TRACE(c.id);
        dlg.notes.clear();
        ASSERT_TRUE(platform::ClickControl(dlg.GetDlgItem(c.id), "dblclick"));
        EXPECT_EQ(dlg.Count(c.id, BN_CLICKED), c.clicked);
        EXPECT_EQ(dlg.Count(c.id, BN_DOUBLECLICKED), c.doubleClicked);
    }
    drawn.UnsubclassWindow();
    flat.UnsubclassWindow();
}

TEST_F(ControlsTest, CheckBoxesAndRadioGroups)
{
    CButton* check = Item<CButton>(IDC_CHECK);
    ASSERT_TRUE(platform::ClickControl(check));
    EXPECT_EQ(check->GetCheck(), BST_CHECKED);
    ASSERT_TRUE(platform::ClickControl(check));
    EXPECT_EQ(check->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(dlg.Count(IDC_CHECK, BN_CLICKED), 2);

    // Radio buttons are grouped by WS_GROUP: 1 and 2 together, 3 alone.
    ASSERT_TRUE(platform::ClickControl(dlg.GetDlgItem(IDC_RADIO1)));
    ASSERT_TRUE(platform::ClickControl(dlg.GetDlgItem(IDC_RADIO3)));
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO1), 1u);
    ASSERT_TRUE(platform::ClickControl(dlg.GetDlgItem(IDC_RADIO2)));
    ASSERT_TRUE(platform::ClickControl(dlg.GetDlgItem(IDC_RADIO2)));
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO1), 0u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO2), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO3), 1u);
    EXPECT_EQ(Text(IDC_PLAIN), "&Go");
}

// A static with its own colours, painted through the reflected control-colour message.
class CColorLabel : public CStatic {
public:
    CBrush back{RGB(112, 23, 234)};
    COLORREF ink = RGB(123, 34, 12);

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT)
    {
        pDC->SetTextColor(ink);
        pDC->SetBkColor(RGB(112, 23, 234));
        return back;
    }
};

BEGIN_MESSAGE_MAP(CColorLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A static that counts its paints: it is asked for its colours at each.
class CCountingLabel : public CColorLabel {
public:
    int paints = 0;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT how)
    {
        paints++;
        return CColorLabel::CtlColor(pDC, how);
    }
};

BEGIN_MESSAGE_MAP(CCountingLabel, CColorLabel)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(ControlsTest, ALookFindsTheChangeAskedForBeforeItDrawn)
{
    CCountingLabel label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_COLORED, &dlg));
    label.Invalidate();
    ASSERT_TRUE(platform::RunUntil([&] { return label.paints > 0; }, 5000));
    for (const char* text : {"新的文字", "again"}) {
        SCOPED_TRACE(text);
        int before = label.paints;
        label.SetWindowText(text);
        // The change only asks for a paint: the loop would paint on its way back to waiting.
        EXPECT_EQ(label.paints, before);
        platform::FinishAskedPaints();
        EXPECT_EQ(label.paints, before + 1);
        // Nothing is left asked for: a second look paints nothing.
        platform::FinishAskedPaints();
        EXPECT_EQ(label.paints, before + 1);
    }
}

TEST_F(ControlsTest, StaticsTakeTheParentsColoursElseTheirOwn)
{
    CColorLabel coloured, label;
    ASSERT_TRUE(coloured.SubclassDlgItem(IDC_COLORED, &dlg));
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(platform::ControlColors(&coloured, text, back));
    EXPECT_EQ(text, RGB(123, 34, 12));
    EXPECT_EQ(back, RGB(112, 23, 234));

    CWnd* plain = dlg.GetDlgItem(IDC_LABEL);
    EXPECT_FALSE(platform::ControlColors(plain, text, back));
    dlg.colourLabel = true;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_LABEL, &dlg));
    ASSERT_TRUE(platform::ControlColors(&label, text, back));
    EXPECT_EQ(text, RGB(1, 2, 3));
    EXPECT_EQ(back, RGB(4, 5, 6));
    coloured.UnsubclassWindow();
    label.UnsubclassWindow();
}

// A static on its own background keeps the looks it painted and copies one when it shows
// the same again, here or on another static: whatever it shows must show anew once it
// changes, exactly as painting afresh would show it.
TEST_F(ControlsTest, AStaticsKeptLookFollowsEveryChangeOfWhatItShows)
{
    CColorLabel label, centred;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_COLORED, &dlg));
    ASSERT_TRUE(centred.SubclassDlgItem(IDC_CENTRED, &dlg));
    CFont large;
    ASSERT_TRUE(large.CreatePointFont(120, "宋体"));
    CRect place;
    label.GetWindowRect(place);
    dlg.ScreenToClient(place);
    auto shown = [](CWnd* w, bool afresh = false) {
        platform::WindowPixels px;
        EXPECT_TRUE(platform::GrabWindowPixels(w, px, afresh));
        return px.pixels;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        CWnd* after;
    };
    shown(&label);
    shown(&centred);
    const Case cases[] = {
        // A twin that differs from the label only in its alignment.
        {"alignment", [] {}, &centred},
        {"text", [&] { label.SetWindowText("另一个标签"); }, &label},
        {"font", [&] { label.SetFont(&large, FALSE); }, &label},
        {"text colour", [&] { label.ink = RGB(0, 128, 0); }, &label},
        {"background", [&] { label.back.DeleteObject(); label.back.CreateSolidBrush(RGB(250, 250, 200)); }, &label},
        // Narrower, the text wraps onto a second line.
        {"size", [&] { label.MoveWindow(place.left, place.top, place.Width() / 2, place.Height() * 2); }, &label},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<COLORREF> before = shown(&label);
        EXPECT_EQ(shown(&label), before);
        c.change();
        // New colours fill the background from the paint after the one that takes them.
        shown(c.after);
        std::vector<COLORREF> after = shown(c.after);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, shown(c.after, true));
        EXPECT_EQ(shown(c.after), after);
    }
    label.UnsubclassWindow();
    centred.UnsubclassWindow();
}

TEST_F(ControlsTest, ListRowsStayOneLineHighWhateverTheirText)
{
    CListCtrl* list = Item<CListCtrl>(IDC_LIST);
    list->InsertColumn(0, "主题", LVCFMT_LEFT, 120);
    list->InsertItem(0, "一行");
    CRect single, broken;
    ASSERT_TRUE(list->GetItemRect(0, &single, LVIR_BOUNDS));
    list->DeleteAllItems();
    list->InsertItem(0, "名称：自行车\r\n介绍：九成新\r\n\r\n报价：80元");
    ASSERT_TRUE(list->GetItemRect(0, &broken, LVIR_BOUNDS));
    EXPECT_EQ(broken.Height(), single.Height());
    // The row keeps its text as it was given.
    EXPECT_EQ(list->GetItemText(0, 0), "名称：自行车\r\n介绍：九成新\r\n\r\n报价：80元");
}

// Rows are one pixel higher than their 16-pixel images, so a list laid out for n rows
// shows them all; a name of five characters with its image fits the friend list's 85-pixel
// column whole (drawn alike in a wider column).
TEST_F(ControlsTest, ListRowsAndCellsTakeNoMoreRoomThanOnWindows)
{
    CImageList images;
    ASSERT_TRUE(images.Create(IDB_STRIP, 16, 1, RGB(255, 255, 255)));
    CListCtrl* list = Item<CListCtrl>(IDC_LIST);
    list->SetImageList(&images, LVSIL_SMALL);
    list->InsertColumn(0, "名", LVCFMT_LEFT, 85);
    for (int i = 0; i < 6; i++)
        list->InsertItem(i, "高级管理员", 0);
    CRect row, next;
    ASSERT_TRUE(list->GetItemRect(0, &row, LVIR_BOUNDS));
    ASSERT_TRUE(list->GetItemRect(1, &next, LVIR_BOUNDS));
    EXPECT_EQ(row.Height(), 17);
    EXPECT_EQ(next.top - row.top, 17);

    auto firstColumn = [&] {
        platform::WindowPixels px;
        EXPECT_TRUE(platform::GrabWindowPixels(list, px));
        std::vector<COLORREF> cells;
        CRect r;
        list->GetItemRect(0, &r, LVIR_BOUNDS);
        for (int y = r.top; y < r.bottom; y++)
            for (int x = 0; x < 84; x++)
                cells.push_back(px.At(x, y));
        return cells;
    };
    std::vector<COLORREF> narrow = firstColumn();
    list->SetColumnWidth(0, 200);
    EXPECT_TRUE(firstColumn() == narrow) << "the name is cut in its 85-pixel column";
    list->SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(ControlsTest, ImageListCutFromABitmapGivesTheListItsRowImages)
{
    CImageList images;
    ASSERT_TRUE(images.Create(IDB_STRIP, 16, 1, RGB(255, 255, 255)));
    EXPECT_EQ(images.GetImageCount(), 3);

    // Drawn on magenta: the white mask colour lets it through, the squares do not.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 48, 16);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 48, 16, RGB(255, 0, 255));
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(images.Draw(&dc, i, CPoint(16 * i, 0), ILD_TRANSPARENT));
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(24, 8), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(40, 8), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(dc.GetPixel(31, 15), RGB(255, 0, 255));

    EXPECT_EQ(images.Add(LoadIcon(nullptr, IDI_CTL_TILE)), 3);
    HICON extracted = images.ExtractIcon(1);
    ASSERT_NE(extracted, nullptr);
    dc.FillSolidRect(0, 0, 48, 16, RGB(255, 0, 255));
    dc.DrawIcon(0, 0, extracted);
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(0, 255, 0));
    EXPECT_TRUE(DestroyIcon(extracted));
    dc.SelectObject(old);

    CListCtrl* list = Item<CListCtrl>(IDC_LIST);
    EXPECT_EQ(list->SetImageList(&images, LVSIL_SMALL), nullptr);
    EXPECT_EQ(list->GetImageList(LVSIL_SMALL), &images);
    list->InsertColumn(0, "操作", LVCFMT_LEFT, 80);
    list->InsertItem(0, "卡", 2);
    LVITEM it;
    it.mask = LVIF_IMAGE;
    it.iItem = 0;
    ASSERT_TRUE(list->GetItem(&it));
    EXPECT_EQ(it.iImage, 2);
    ASSERT_TRUE(list->SetItem(0, 0, LVIF_IMAGE, nullptr, 5, 0, 0, 0));
    ASSERT_TRUE(list->GetItem(&it));
    EXPECT_EQ(it.iImage, 5);
    // The list forgets images that are deleted before it.
    images.DeleteImageList();
    EXPECT_EQ(list->InsertItem(1, "卡", 1), 1);
}

TEST_F(ControlsTest, TooltipKeepsOneToolPerIdAndItsText)
{
    CWnd* button = dlg.GetDlgItem(IDC_PLAIN);
    CToolTipCtrl tip;
    EXPECT_FALSE(tip.AddTool(button, "x")); // not made yet
    ASSERT_TRUE(tip.Create(button));
    EXPECT_NE(tip.m_hWnd, nullptr);
    tip.Activate(FALSE);
    CRect r;
    button->GetClientRect(&r);
    ASSERT_TRUE(tip.AddTool(button, "提示", &r, 1));
    tip.UpdateTipText("新提示", button, 1);
    tip.UpdateTipText("别的", button, 2); // no such tool
    EXPECT_EQ(tip.GetToolCount(), 1);
    CString text;
    tip.GetText(text, button, 1);
    EXPECT_EQ(text, "新提示");
    tip.Activate(TRUE);
    EXPECT_TRUE(tip.IsActive());
}

} // namespace
