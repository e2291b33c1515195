// CDialog: windows made from templates, the modal run and the data exchange.
#include "wndimpl.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>

#include <cstring>

#include "afxdlg.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "quitimpl.h"
#include "screen.h"
#include "testdesktop.h"
#include "trace.h"

namespace platform {

namespace {

// Dialog base units of the template fonts the programs use, as Windows measures them at
// 96 dots per inch; other fonts are measured on the desktop's font.
struct KnownFont {
    // The face is matched as the exact string the template names, so another spelling of the same
    // font falls through to measuring.
    const char* face;
    int pointSize;
    int baseX, baseY;
};
// Each entry gives the base units for one face at one point size; DialogUnitsToPixels takes them
// as they stand and measures no font for these.
const KnownFont kKnownFonts[] = {
    {"宋体", 9, 6, 12},
    {"宋体", 10, 7, 14},
    {"宋体", 12, 8, 16},
    {"MS Sans Serif", 8, 6, 13},
    {"MS Shell Dlg", 8, 6, 13},
};

struct DialogOps : WindowOps {
    explicit DialogOps(QWidget* w) : m_w(w) {}
    std::string Kind() const override { return "dialog"; }
    CString GetText() const override { return m_w ? FromQ(m_w->windowTitle()) : CString(); }
    void SetText(const CString& t) override
    {
        if (m_w)
            m_w->setWindowTitle(ToQ(t));
    }
    QPointer<QWidget> m_w;
};

} // namespace

// Gives the horizontal and vertical base units that template coordinates are scaled by. A face and
// size found in the table wins; any other pair, a null face included, is measured on the font
// TemplateFont builds for it.
void DialogUnitsToPixels(const char* font, int pointSize, int& x, int& y)
{
    std::string face = font ? font : "";
    for (const KnownFont& k : kKnownFonts) {
        if (face == k.face && pointSize == k.pointSize) {
            x = k.baseX;
            y = k.baseY;
            return;
        }
    }
    // The application must exist before a QFontMetrics is built on a font.
    EnsureApplication();
    QFontMetrics fm(TemplateFont(font, pointSize));
    int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Half the average width of the 52 letters, rounded: a width of 312 gives 312 / 26 = 12, plus
    // 1 is 13, halved is 6.
    x = (w / 26 + 1) / 2;
    y = fm.height();
}

QStringList FontFamilies(const char* face)
{
    // 宋体 is a fixed-pitch Ming face: a Latin letter or blank is half a Chinese character
    // wide and a line is one em high. Texts are lined up with blanks and boxes are sized for
    // those measures, so it is drawn with the desktop's Ming face of the same measures.
    static const char* const kSongFaces[] = {"宋体", "新宋体", "SimSun", "NSimSun"};
    // The order is the order of preference: the Ming face for the Song names, then the named face,
    // then the fallbacks, which are always added.
    QStringList families;
    std::string name = face ? face : "";
    for (const char* song : kSongFaces) {
        if (name == song)
            families << QStringLiteral("AR PL UMing CN");
    }
    // A null or empty face adds no family of its own, so such a font starts at the fallbacks.
    if (!name.empty())
        families << ToQ(name.c_str());
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("DejaVu Sans");
    return families;
}

QFont TemplateFont(const char* face, int pointSize)
{
    QFont f;
    f.setFamilies(FontFamilies(face));
    // Windows sizes fonts at 96 dots per inch.
    f.setPixelSize(std::max(1, (pointSize * 96 + 36) / 72));
    return f;
}

namespace {
// Rounds a * b / c to the nearest integer, halves away from zero: MulDiv(7, 6, 4) is 44 / 4 = 11
// and MulDiv(-7, 6, 4) is -11. The product is formed in 64 bits.
int MulDiv(int a, int b, int c)
{
    long long r = (long long)a * b;
    return (int)((r >= 0 ? r + c / 2 : r - c / 2) / c);
}
} // namespace

// Builds the window, its record and its controls from the template, then runs WM_CREATE and
// OnInitDialog. It returns false when the template is missing, creation is refused, or the window
// is gone by the end.
bool CreateDialogWindow(CDialog* dlg, UINT templateId, CWnd* parent)
{
    EnsureApplication();
    const DialogResource* t = FindDialogResource(templateId);
    if (!t)
        return false;
    int bx = 0, by = 0;
    DialogUnitsToPixels(t->font, t->pointSize, bx, by);
    // A horizontal template unit is a quarter of the base x: with a base of 6, 100 units are 150
    // pixels.
    auto px = [&](int v) { return MulDiv(v, bx, 4); };
    // A vertical unit is an eighth of the base y: with a base of 13, 40 units are 65 pixels.
    auto py = [&](int v) { return MulDiv(v, by, 8); };

    // A parent without a live record is treated as no parent.
    QWidget* parentWidget = parent && IsLiveRecord(parent->m_hWnd) ? parent->m_hWnd->widget.data() : nullptr;
    bool child = (t->style & WS_CHILD) != 0;
    QWidget* w = nullptr;
    if (child) {
        w = new Bridge<QWidget>(parentWidget);
    } else {
        // A top-level dialog belongs to its parent's top-level window, not to the child widget
        // itself.
        auto* d = new Bridge<QDialog>(parentWidget ? parentWidget->window() : nullptr);
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
        if (t->style & WS_CAPTION)
            flags |= Qt::WindowTitleHint;
        if (t->style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (t->style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        // Without a caption the window manager is asked for no frame at all.
        if (!(t->style & WS_CAPTION))
            flags |= Qt::FramelessWindowHint;
        d->setWindowFlags(flags);
        // The toolkit's own modality is not used; DoModal blocks in an event loop of its own.
        d->setModal(false);
        w = d;
    }
    QFont font = TemplateFont(t->font, t->pointSize);
    w->setFont(font);
    // Closing hides the widget; it is not deleted with it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    HWND__* rec = NewRecord(w, dlg);
    rec->ops = std::make_unique<DialogOps>(w);
    rec->isDialog = true;
    rec->templateId = templateId;
    rec->style = t->style;
    rec->ops->SetText(CString(t->caption ? t->caption : ""));

    QSize client(px(t->cx), py(t->cy));
    w->resize(client);
    if (!(t->style & WS_THICKFRAME) && !child)
        w->setFixedSize(client);
    // A child is placed in its parent's coordinates. A centred dialog, or one without a parent,
    // goes to the middle of the screen rectangle. Any other dialog is offset from its parent
    // window's top-left corner on the desktop.
    if (child) {
        w->move(px(t->x), py(t->y));
    } else if ((t->style & DS_CENTER) || !parentWidget) {
        QRect g = ScreenRect();
        w->move(g.left() + (g.width() - client.width()) / 2, g.top() + (g.height() - client.height()) / 2);
    } else {
        QPoint origin = parentWidget->window()->mapToGlobal(QPoint(0, 0));
        w->move(origin.x() + px(t->x), origin.y() + py(t->y));
    }

    CREATESTRUCT cs{w->x(), w->y(), client.width(), client.height(), t->style, t->caption};
    // A WM_CREATE handler that returns -1 refuses the window, and its record is destroyed here.
    if (dlg->SendMessage(WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyRecord(rec);
        return false;
    }
    // The handler may also have destroyed the window itself.
    if (!IsLiveRecord(rec))
        return false;
    // Controls are made after WM_CREATE and before OnInitDialog, each with the dialog's font and
    // pixel rectangle.
    for (const DlgItem& item : t->items) {
        QRect r(px(item.x), py(item.y), px(item.cx), py(item.cy));
        CreateControl(item, w, font, r);
    }
    // inInit is raised only for the OnInitDialog call, and it is lowered only while the record
    // still lives.
    rec->inInit = true;
    dlg->OnInitDialog();
    if (IsLiveRecord(rec))
        rec->inInit = false;
    return IsLiveRecord(rec);
}

} // namespace platform

using namespace platform;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnCommandOK)
    ON_COMMAND(IDCANCEL, OnCommandCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// A dialog deleted while its modal run is under way ends that run, and DoModal then finds its life
// token expired.
CDialog::~CDialog()
{
    if (m_pLoop)
        static_cast<QEventLoop*>(m_pLoop)->exit(0);
}

INT_PTR CDialog::DoModal()
{
    // A handler inside the run may delete this dialog: after the run, nothing of it is
    // touched unless it still lives.
    std::weak_ptr<void> alive = LifeToken();
    // Each run starts unended with -1 as its result, so an earlier run's EndDialog leaves no mark.
    m_bEnded = false;
    m_nModalResult = -1;
    LetPointerGo();
    if (!CreateDialogWindow(this, m_nIDTemplate, m_pParentWnd))
        return -1;
    HWND__* rec = m_hWnd;
    // EndDialog called during OnInitDialog skips the run entirely, and the result it gave is
    // returned.
    if (!m_bEnded)
        if (TestDesktop* desk = TestDesktop::Active(); desk && desk->onModalDialog) {
            // The test desktop's hook sees the dialog before its run and may end it, destroy it or
            // delete it.
            desk->onModalDialog(*this);
            if (alive.expired())
                return -1;
        }
    // m_hWnd == rec rules out a dialog that was destroyed and made anew during start-up.
    if (!m_bEnded && m_hWnd == rec && IsLiveRecord(rec)) {
        QWidget* w = rec->widget;
        // A window hidden or minimised by its own start-up stays as its code left it.
        if (!rec->visibilitySetInInit && !w->isVisible()) {
            ShowByForegroundRule(w);
            trace::Write("window_shown", {{"template", (long long)m_nIDTemplate},
                                          {"title", AfxGbkToUtf8(rec->ops->GetText().str())}});
        }
        QEventLoop loop;
        // A dialog destroyed rather than ended (DestroyWindow, or its owner going) leaves
        // its run as well, and so does WM_QUIT.
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        // The loop lives on this stack; m_pLoop lets EndDialog and the destructor exit it.
        m_pLoop = &loop;
        m_bInModal = true;
        ExecUntilQuit(loop);
        if (alive.expired())
            return -1;
        m_bInModal = false;
        m_pLoop = nullptr;
    }
    // Only this dialog's own record: a destroyed one's memory may hold a newer window's.
    INT_PTR result = m_nModalResult;
    if (m_hWnd == rec && IsLiveRecord(rec))
        DestroyRecord(rec);
    // PostNcDestroy may have deleted the dialog.
    return alive.expired() ? result : m_nModalResult;
}

// Makes the dialog modeless. A null parent keeps the one given to the constructor. The template is
// found again to read WS_VISIBLE, and the lookup succeeds here because CreateDialogWindow just
// used the same id.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    if (!CreateDialogWindow(this, nIDTemplate, m_pParentWnd))
        return FALSE;
    const DialogResource* t = FindDialogResource(nIDTemplate);
    if ((t->style & WS_VISIBLE) && !m_hWnd->visibilitySetInInit)
        ShowWindow(SW_SHOW);
    return TRUE;
}

// Records the result, hides the window and leaves a modal run if one is under way. A modeless
// dialog is only hidden; its window is not destroyed.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget)
        m_hWnd->widget->hide();
    if (m_pLoop)
        static_cast<QEventLoop*>(m_pLoop)->exit(0);
}

BOOL CDialog::OnInitDialog()
{
    // Loads the members into the controls. A derived OnInitDialog that skips this call leaves the
    // controls as their templates made them.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed validation keeps the dialog open, with focus on the control that failed.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Handles only key presses: TRUE means the key was used up and goes no further.
BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return FALSE;
    HWND__* target = pMsg->hwnd;
    if (pMsg->wParam == 0x1B) {
        // Esc is the cancel command of the dialog that holds the focus.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
    if (pMsg->wParam == 0x0D) {
        // Enter: a multi-line edit that wants it keeps it; otherwise the default button.
        if (IsLiveRecord(target) && target->isControl && target->ops->Kind() == "edit" &&
            (target->style & ES_MULTILINE) && (target->style & ES_WANTRETURN))
            return FALSE;
        // A focused push or default push button is clicked by Enter itself.
        if (IsLiveRecord(target) && target->isControl && target->ops->Kind() == "button" &&
            (target->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
            SendMessage(WM_COMMAND, MAKEWPARAM(target->id, BN_CLICKED), (LPARAM)target);
            return TRUE;
        }
        // The last default push button among this dialog's children wins; IDOK is used when there
        // is none. A disabled default button swallows Enter and sends no command.
        UINT def = IDOK;
        for (HWND__* r : AllRecords())
            if (r->isControl && r->widget && m_hWnd && r->widget->parentWidget() == m_hWnd->widget &&
                (r->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && r->ops->Kind() == "button")
                def = r->id;
        CWnd* item = GetDlgItem(def);
        if (item && !item->IsWindowEnabled())
            return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(def, BN_CLICKED), item ? (LPARAM)item->m_hWnd : 0);
        return TRUE;
    }
    return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        HWND__* rec = m_hWnd;
        // Marks this close as handled by default, then turns it into the cancel command.
        if (IsLiveRecord(rec) && !rec->current.empty() && rec->current.back().message == WM_CLOSE)
            rec->current.back().defaulted = true;
        // Closing a dialog is its cancel command.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// Moves from whichever widget has the application's focus, even one outside this dialog.
void CDialog::NextDlgCtrl() const
{
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget && QApplication::focusWidget())
        QApplication::focusWidget()->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

void CDialog::PrevDlgCtrl() const
{
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget && QApplication::focusWidget())
        QApplication::focusWidget()->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl)
        pWndCtrl->SetFocus();
}

// Only style bits change: the button with nID becomes the default and every other default push
// button among the children becomes plain, which the Enter search then follows.
void CDialog::SetDefID(UINT nID)
{
    for (HWND__* r : AllRecords())
        if (r->isControl && r->widget && m_hWnd && r->widget->parentWidget() == m_hWnd->widget &&
            r->ops->Kind() == "button") {
            if ((UINT)r->id == nID)
                r->style = (r->style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
            else if ((r->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                r->style = (r->style & ~BS_TYPEMASK) | BS_PUSHBUTTON;
        }
}

// Data exchange.

namespace {
// Thrown only by Fail and caught only by UpdateData, so an exchange stops at the first failure.
struct ExchangeFailed {};
} // namespace

// Focuses the control last prepared, which means a DDV placed right after its DDX points at that
// control.
void CDataExchange::Fail()
{
    if (CWnd* w = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr)
        w->SetFocus();
    throw ExchangeFailed{};
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    m_idLastControl = nIDC;
    CWnd* w = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    return w ? w->m_hWnd : nullptr;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    return PrepareCtrl(nIDC);
}

// On failure the values exchanged before the failing one are already written.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const ExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

// A missing control leaves the value untouched in both directions.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    CWnd* w = CWnd::FromHandle(h);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate)
        w->GetWindowText(value);
    else
        w->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    CWnd* w = CWnd::FromHandle(h);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate) {
        CString s;
        w->GetWindowText(s);
        s.TrimLeft();
        s.TrimRight();
        // Blanks around the text are dropped first; a sign is allowed only as the first character.
        // " 42 " passes as 42, while "4-2" or an empty field fails.
        bool ok = !s.IsEmpty();
        for (int i = 0; i < s.GetLength(); i++)
            if (!((s[i] >= '0' && s[i] <= '9') || (i == 0 && (s[i] == '-' || s[i] == '+'))))
                ok = false;
        if (!ok) {
            AfxMessageBox("请输入一个整数。", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = AfxAtoi(s);
    } else {
        CString s;
        s.Format("%d", value);
        w->SetWindowText(s);
    }
}

// Exchanged through an int cast both ways.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    int v = (int)value;
    DDX_Text(pDX, nIDC, v);
    value = (UINT)v;
}

// Any nonzero value checks the box; reading gives exactly 1 or 0.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!IsLiveRecord(h))
        return;
    if (pDX->m_bSaveAndValidate)
        value = h->ops->Checked() ? 1 : 0;
    else
        h->ops->SetChecked(value != 0);
}

// The group is the radio buttons from nIDC onward, among the siblings of the same parent, in the
// order AllRecords gives. It ends before the next sibling with WS_GROUP.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!IsLiveRecord(h) || !h->widget)
        return;
    // The group runs from this button to the next control with WS_GROUP.
    std::vector<HWND__*> group;
    bool in = false;
    for (HWND__* r : AllRecords()) {
        if (!r->isControl || !r->widget || r->widget->parentWidget() != h->widget->parentWidget())
            continue;
        if (r == h)
            in = true;
        else if (in && (r->style & WS_GROUP))
            break;
        DWORD type = r->style & BS_TYPEMASK;
        if (in && r->ops->Kind() == "button" && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON))
            group.push_back(r);
    }
    // Reading gives the index of the last checked button, or -1 when none is checked. Writing
    // checks only the button at value: with three buttons, 1 checks the second, and an index
    // outside the group clears them all.
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); i++)
            if (group[i]->ops->Checked())
                value = (int)i;
    } else {
        for (size_t i = 0; i < group.size(); i++)
            group[i]->ops->SetChecked((int)i == value);
    }
}

// Attaches once; an object that already has a window is left as it is, and a missing control
// attaches nothing.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h)
        rControl.SubclassWindow(h);
}

// Checks only when saving, against GetLength of the text the DDX read.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString msg;
        msg.Format("请输入不超过 %d 个字符。", nChars);
        AfxMessageBox(msg, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

// Checks only when saving; both bounds are inclusive.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString msg;
        msg.Format("请输入一个介于 %d 和 %d 之间的整数。", minVal, maxVal);
        AfxMessageBox(msg, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
