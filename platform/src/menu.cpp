// CMenu: menu records, pop-up menus on the toolkit's menus, the system menu, and the
// test and drive access to the open pop-up.
#include "afxmenu.h"

#include <QAction>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <set>

#include "afxloop.h"
#include "afxres.h"
#include "quitimpl.h"
#include "screen.h"
#include "testdesktop.h"
#include "testdrive.h"
#include "trace.h"
#include "wndimpl.h"

// A menu: its items, its default item and the objects that stand for it.
struct HMENU__ {
    // A separator item has id 0 and empty text; a pop-up item has sub set and id 0, so it never
    // matches a command lookup.
    struct Item {
        UINT id = 0;
        UINT flags = 0; // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED
        std::string text; // GBK
        HMENU__* sub = nullptr;
    };
    std::vector<Item> items;
    // An index into items, or -1 for none; DestroyMenu shifts it when an earlier item is removed.
    int defaultPos = -1;
    HMENU__* parent = nullptr;  // the menu this one is a sub-menu of
    CMenu* attached = nullptr;  // the program's object for it
    // Deleted together with the record in DeleteMenuRecord; its m_bWrapper mark keeps its
    // destructor from destroying the record.
    CMenu* wrapper = nullptr;   // the object FromHandle made, owned here
};

struct MenuAccess {
    static void MarkWrapper(CMenu* m) { m->m_bWrapper = true; }
};

namespace platform {

namespace {

// The "no item" result of GetMenuItemID, GetDefaultItem, EnableMenuItem and CheckMenuItem; given
// to SetDefaultItem, it clears the default.
const UINT kNoItem = 0xFFFFFFFF;
const UINT kScMove = 0xF010;

// Holds every record made by NewMenu and not yet deleted, so every handle is checked against it
// before use and a stale handle is simply refused.
std::set<HMENU__*>& LiveMenus()
{
    static std::set<HMENU__*> menus;
    return menus;
}

bool IsLiveMenu(HMENU__* m)
{
    return m && LiveMenus().count(m) > 0;
}

HMENU__* NewMenu()
{
    auto* m = new HMENU__;
    LiveMenus().insert(m);
    return m;
}

// Deletes the whole sub-tree, clears m_hMenu on the attached object (which itself survives), and
// deletes the wrapper; a second call for the same handle does nothing.
void DeleteMenuRecord(HMENU__* m)
{
    if (!IsLiveMenu(m))
        return;
    for (auto& item : m->items)
        if (item.sub) {
            item.sub->parent = nullptr;
            DeleteMenuRecord(item.sub);
        }
    LiveMenus().erase(m);
    if (m->attached)
        m->attached->m_hMenu = nullptr;
    if (m->wrapper) {
        m->wrapper->m_hMenu = nullptr;
        delete m->wrapper;
    }
    delete m;
}

// A resource entry with children becomes a pop-up holding a new child record, an entry with null
// text becomes a separator, and any other entry becomes a command carrying its id.
void FillFromResource(HMENU__* m, const std::vector<MenuItemRes>& items)
{
    for (const MenuItemRes& r : items) {
        HMENU__::Item item;
        if (!r.sub.empty()) {
            item.flags = MF_POPUP;
            item.sub = NewMenu();
            item.sub->parent = m;
            FillFromResource(item.sub, r.sub);
        } else if (!r.text) {
            item.flags = MF_SEPARATOR;
        } else {
            item.id = r.id;
        }
        item.text = r.text ? r.text : "";
        m->items.push_back(std::move(item));
    }
}

// The item by position, or by command id searched through the sub-menus as well.
HMENU__::Item* FindItem(HMENU__* m, UINT idOrPos, UINT flags)
{
    if (!IsLiveMenu(m))
        return nullptr;
    // By position only this menu's own items count; by command the search is depth-first through
    // sub-menus, and the first match wins.
    if (flags & MF_BYPOSITION)
        return idOrPos < m->items.size() ? &m->items[idOrPos] : nullptr;
    for (auto& item : m->items) {
        if (item.sub) {
            if (HMENU__::Item* inner = FindItem(item.sub, idOrPos, flags))
                return inner;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == idOrPos) {
            return &item;
        }
    }
    return nullptr;
}

bool Enabled(const HMENU__::Item& item)
{
    return !(item.flags & (MF_GRAYED | MF_DISABLED));
}

// Flattens the tree: sub-menu commands appear inline after their parent's earlier items, while
// separators and the pop-up entries themselves are left out.
void CollectView(HMENU__* m, std::vector<PopupMenuItemView>& out)
{
    for (size_t i = 0; i < m->items.size(); i++) {
        const HMENU__::Item& item = m->items[i];
        if (item.sub)
            CollectView(item.sub, out);
        else if (!(item.flags & MF_SEPARATOR))
            out.push_back(PopupMenuItemView{item.id, AfxGbkToUtf8(item.text), Enabled(item),
                                            (item.flags & MF_CHECKED) != 0, (int)i == m->defaultPos});
    }
}

const PopupMenuItemView* ViewItem(const PopupMenuView& v, UINT id)
{
    for (const PopupMenuItemView& item : v.items)
        if (item.id == id)
            return &item;
    return nullptr;
}

// One open pop-up: what it shows, its toolkit menu (none while a script answers it)
// and the choice made through ChoosePopupMenuItem.
struct OpenPopup {
    // Each OpenPopup lives on TrackPopupMenu's stack, and OpenPopups holds pointers to them with
    // the innermost last.
    PopupMenuView view;
    QPointer<QMenu> menu;
    UINT chosen = 0;
    bool answered = false; // chosen or dismissed through ChoosePopupMenuItem or DismissPopupMenu
};

std::vector<OpenPopup*>& OpenPopups()
{
    static std::vector<OpenPopup*> popups;
    return popups;
}

// The live scripts, innermost last.
std::vector<PopupMenuScript*>& Scripts()
{
    static std::vector<PopupMenuScript*> scripts;
    return scripts;
}

// Each action carries its command id in its data, so after the menu closes the chosen action can
// be mapped back to a command.
void FillQMenu(QMenu* q, HMENU__* m)
{
    for (size_t i = 0; i < m->items.size(); i++) {
        const HMENU__::Item& item = m->items[i];
        if (item.flags & MF_SEPARATOR) {
            q->addSeparator();
        } else if (item.sub) {
            QMenu* sub = q->addMenu(ToQ(item.text));
            sub->setEnabled(Enabled(item));
            FillQMenu(sub, item.sub);
        } else {
            QAction* a = q->addAction(ToQ(item.text));
            a->setData(QVariant((uint)item.id));
            a->setEnabled(Enabled(item));
            if (item.flags & MF_CHECKED) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            if ((int)i == m->defaultPos) {
                QFont f = a->font();
                f.setBold(true);
                a->setFont(f);
                q->setDefaultAction(a);
            }
        }
    }
}

// Ids 10, 20 and 30 give "10,20,30".
std::string JoinIds(const PopupMenuView& v)
{
    std::string s;
    for (const PopupMenuItemView& item : v.items) {
        if (!s.empty())
            s += ',';
        s += std::to_string(item.id);
    }
    return s;
}

std::string JoinTexts(const PopupMenuView& v)
{
    std::string s;
    for (size_t i = 0; i < v.items.size(); i++) {
        if (i)
            s += '\n';
        s += v.items[i].text;
    }
    return s;
}

// Restore is always grayed, while Minimize and Maximize are grayed unless the window style has the
// matching box; Close is made the default item.
void AddSystemItems(CMenu* menu, DWORD style)
{
    UINT minFlags = (style & WS_MINIMIZEBOX) ? MF_STRING : MF_STRING | MF_GRAYED;
    UINT maxFlags = (style & WS_MAXIMIZEBOX) ? MF_STRING : MF_STRING | MF_GRAYED;
    menu->AppendMenu(MF_STRING | MF_GRAYED, SC_RESTORE, "还原(&R)");
    menu->AppendMenu(MF_STRING, kScMove, "移动(&M)");
    menu->AppendMenu(minFlags, SC_MINIMIZE, "最小化(&N)");
    menu->AppendMenu(maxFlags, SC_MAXIMIZE, "最大化(&X)");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SC_CLOSE, "关闭(&C)\tAlt+F4");
    menu->SetDefaultItem(SC_CLOSE);
}

} // namespace

const PopupMenuView* CurrentPopupMenu()
{
    // Only the innermost open pop-up is visible to tests.
    return OpenPopups().empty() ? nullptr : &OpenPopups().back()->view;
}

bool ChoosePopupMenuItem(UINT id)
{
    if (OpenPopups().empty())
        return false;
    OpenPopup* p = OpenPopups().back();
    // Because CollectView flattens sub-menus, a command inside a sub-menu can be chosen directly.
    const PopupMenuItemView* item = ViewItem(p->view, id);
    if (!item || !item->enabled)
        return false;
    p->chosen = id;
    p->answered = true;
    if (p->menu)
        p->menu->close();
    return true;
}

bool SaveWindowImageWithPopupMenu(CWnd* window, const std::string& path)
{
    if (!window || !IsLiveRecord(window->m_hWnd) || !window->m_hWnd->widget)
        return false;
    QWidget* w = window->m_hWnd->widget;
    QPixmap face = w->grab();
    if (face.isNull())
        return false;
    QRect area(QPoint(0, 0), w->size());
    QMenu* menu = OpenPopups().empty() ? nullptr : OpenPopups().back()->menu.data();
    QPixmap menuFace;
    QPoint menuAt;
    if (menu && menu->isVisible()) {
        menuFace = menu->grab();
        menuAt = menu->pos() - w->mapToGlobal(QPoint(0, 0));
        // The canvas spans the window and the menu in window coordinates: a 200x100 window with a
        // 100x60 menu at (150,80) gives a 250x140 area from (0,0).
        area |= QRect(menuAt, menu->size());
    }
    QImage canvas(area.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // If the menu sticks out left or above, area's top-left is negative and the window is drawn
    // shifted right or down; any part neither image covers stays white.
    painter.drawPixmap(QRect(-area.topLeft(), w->size()), face);
    if (!menuFace.isNull())
        painter.drawPixmap(QRect(menuAt - area.topLeft(), menu->size()), menuFace);
    painter.end();
    return canvas.save(QString::fromStdString(path), "PNG");
}

bool DismissPopupMenu()
{
    if (OpenPopups().empty())
        return false;
    OpenPopup* p = OpenPopups().back();
    // An id of 0 marks the pop-up as answered with no command.
    p->chosen = 0;
    p->answered = true;
    if (p->menu)
        p->menu->close();
    return true;
}

PopupMenuScript::PopupMenuScript()
{
    EnsureApplication();
    // Scripts nest: the newest live one answers, and the destructor removes a script wherever it
    // sits in the list.
    Scripts().push_back(this);
}

PopupMenuScript::~PopupMenuScript()
{
    auto& all = Scripts();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

PopupMenuScript* PopupMenuScript::Active()
{
    return Scripts().empty() ? nullptr : Scripts().back();
}

bool PopupMenuScript::TakeChoice(const PopupMenuView& menu, UINT& id)
{
    id = 0;
    // A non-zero onPopup answer wins; otherwise queued choices are used in order, and with none
    // left, dismissUnchosen decides whether the menu counts as answered, with id 0.
    if (onPopup) {
        id = onPopup(menu);
        if (id != 0)
            return true;
    }
    if (m_choices.empty())
        return dismissUnchosen;
    id = m_choices.front();
    m_choices.pop_front();
    return true;
}

bool ChooseSystemMenuItem(CWnd* wnd, UINT id)
{
    if (!wnd || !IsLiveRecord(wnd->m_hWnd))
        return false;
    // This builds the system menu if needed; items such as Restore are grayed there and are
    // refused below.
    CMenu* menu = wnd->GetSystemMenu(FALSE);
    if (!menu)
        return false;
    HMENU__::Item* item = FindItem(menu->m_hMenu, id, MF_BYCOMMAND);
    if (!item || !Enabled(*item))
        return false;
    trace::Write("menu_chosen", {{"menu", std::string("system")}, {"id", (long long)id},
                                 {"text", AfxGbkToUtf8(item->text)}});
    wnd->SendMessage(WM_SYSCOMMAND, id, 0);
    return true;
}

} // namespace platform

using namespace platform;

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    // Wrapper objects never destroy their record, and a dead handle needs nothing done.
    if (m_bWrapper || !IsLiveMenu(m_hMenu))
        return;
    if (m_hMenu->parent) {
        // A sub-menu handed to another menu lives on with that menu.
        if (m_hMenu->attached == this)
            m_hMenu->attached = nullptr;
        return;
    }
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!IsLiveMenu(hMenu))
        return nullptr;
    // The program's attached object is preferred; otherwise one wrapper per record is made on
    // first request and reused.
    if (hMenu->attached)
        return hMenu->attached;
    if (!hMenu->wrapper) {
        hMenu->wrapper = new CMenu;
        hMenu->wrapper->m_hMenu = hMenu;
        MenuAccess::MarkWrapper(hMenu->wrapper);
    }
    return hMenu->wrapper;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Refused when this object already holds a menu or the record already has an attached object.
    if (m_hMenu || !IsLiveMenu(hMenu) || hMenu->attached)
        return FALSE;
    m_hMenu = hMenu;
    hMenu->attached = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    // The record stays alive, so this object's destructor will no longer destroy it.
    if (IsLiveMenu(h) && h->attached == this)
        h->attached = nullptr;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    if (m_hMenu)
        return FALSE;
    const MenuResource* res = FindMenuResource(nIDResource);
    if (!res)
        return FALSE;
    HMENU__* m = NewMenu();
    FillFromResource(m, res->items);
    m_hMenu = m;
    m->attached = this;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = NewMenu();
    m_hMenu->attached = this;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    HMENU__* m = m_hMenu;
    if (!IsLiveMenu(m))
        return FALSE;
    // Removing a sub-menu's item shifts the parent's default: with the default at 3, removing item
    // 1 moves it to 2, and removing item 3 clears it.
    if (HMENU__* parent = m->parent) {
        auto& items = parent->items;
        for (size_t i = 0; i < items.size(); i++)
            if (items[i].sub == m) {
                items.erase(items.begin() + (long)i);
                if (parent->defaultPos == (int)i)
                    parent->defaultPos = -1;
                else if (parent->defaultPos > (int)i)
                    parent->defaultPos--;
                break;
            }
        m->parent = nullptr;
    }
    DeleteMenuRecord(m);
    m_hMenu = nullptr;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!IsLiveMenu(m_hMenu))
        return FALSE;
    HMENU__::Item item;
    // Only these five flags are kept; all other flag bits passed in are dropped.
    item.flags = nFlags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (nFlags & MF_POPUP) {
        auto* sub = (HMENU__*)nIDNewItem;
        // The sub-menu must be live, not already inside another menu, and not this menu itself.
        if (!IsLiveMenu(sub) || sub->parent || sub == m_hMenu)
            return FALSE;
        sub->parent = m_hMenu;
        item.sub = sub;
    } else if (!(nFlags & MF_SEPARATOR)) {
        item.id = (UINT)nIDNewItem;
    }
    if (!(nFlags & MF_SEPARATOR))
        item.text = lpszNewItem ? lpszNewItem : "";
    m_hMenu->items.push_back(std::move(item));
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (!IsLiveMenu(m_hMenu) || nPos < 0 || nPos >= (int)m_hMenu->items.size())
        return nullptr;
    HMENU__* sub = m_hMenu->items[nPos].sub;
    return sub ? FromHandle(sub) : nullptr;
}

int CMenu::GetMenuItemCount() const
{
    return IsLiveMenu(m_hMenu) ? (int)m_hMenu->items.size() : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (!IsLiveMenu(m_hMenu) || nPos < 0 || nPos >= (int)m_hMenu->items.size())
        return kNoItem;
    const HMENU__::Item& item = m_hMenu->items[nPos];
    if (item.sub)
        return kNoItem;
    // A pop-up item gives kNoItem and a separator gives 0.
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    HMENU__::Item* item = FindItem(m_hMenu, nIDItem, nFlags);
    rString = item ? CString(item->text) : CString();
    // The result is the text length, or 0 when no item matched.
    return rString.GetLength();
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    CString s;
    GetMenuString(nIDItem, s, nFlags);
    if (!lpString || nMaxCount <= 0)
        return s.GetLength();
    // At most nMaxCount-1 bytes are copied, then terminated: a 10-byte text with nMaxCount 4
    // copies 3 bytes and returns 3.
    int n = std::min(s.GetLength(), nMaxCount - 1);
    std::copy_n(s.str().data(), n, lpString);
    lpString[n] = '\0';
    return n;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    if (!IsLiveMenu(m_hMenu))
        return FALSE;
    if (uItem == kNoItem) {
        m_hMenu->defaultPos = -1;
        return TRUE;
    }
    auto& items = m_hMenu->items;
    for (size_t i = 0; i < items.size(); i++) {
        // By command, only command items directly in this menu match, unlike FindItem, which also
        // searches sub-menus.
        bool match = fByPos ? i == uItem : (!items[i].sub && !(items[i].flags & MF_SEPARATOR) && items[i].id == uItem);
        if (match) {
            m_hMenu->defaultPos = (int)i;
            return TRUE;
        }
    }
    return FALSE;
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) const
{
    if (!IsLiveMenu(m_hMenu) || m_hMenu->defaultPos < 0)
        return kNoItem;
    const HMENU__::Item& item = m_hMenu->items[m_hMenu->defaultPos];
    // A disabled default is hidden unless GMDI_USEDISABLED is given.
    if (!Enabled(item) && !(gmdiFlags & GMDI_USEDISABLED))
        return kNoItem;
    if (fByPos)
        return (UINT)m_hMenu->defaultPos;
    return item.sub ? kNoItem : item.id;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // nEnable serves both as the lookup flag (MF_BYPOSITION) and as the new state; the old gray
    // and disabled bits are returned.
    HMENU__::Item* item = FindItem(m_hMenu, nIDEnableItem, nEnable);
    if (!item)
        return kNoItem;
    UINT old = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    HMENU__::Item* item = FindItem(m_hMenu, nIDCheckItem, nCheck);
    if (!item)
        return kNoItem;
    UINT old = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    HMENU__* m = m_hMenu;
    if (!IsLiveMenu(m) || !pWnd || !IsLiveRecord(pWnd->m_hWnd))
        return FALSE;
    EnsureApplication();
    LetPointerGo();
    HWND owner = pWnd->m_hWnd;

    OpenPopup open;
    open.view.x = x;
    open.view.y = y;
    open.view.flags = nFlags;
    open.view.owner = owner;
    // The view is captured before showing, so any later answer is checked against what was shown.
    CollectView(m, open.view.items);
    trace::Write("menu_shown", {{"ids", JoinIds(open.view)}, {"texts", JoinTexts(open.view)},
                                {"x", (long long)x}, {"y", (long long)y},
                                {"template", (long long)owner->templateId}});

    // Registering the pop-up lets CurrentPopupMenu, ChoosePopupMenuItem and DismissPopupMenu reach
    // it while the menu is scripted, pumped or executing.
    OpenPopups().push_back(&open);
    UINT chosen = 0;
    TestDesktop* desk = TestDesktop::Active();
    bool member = desk && desk->memberMode;
    PopupMenuScript* script = PopupMenuScript::Active();
    if (script || member) {
        // Not shown: answered by the script. On a member's desktop it stays open a while
        // with the loop running, as a member's menu does while the member looks at it.
        bool scripted = false;
        if (script) {
            script->shown.push_back(open.view);
            scripted = script->TakeChoice(open.view, chosen);
        }
        if (member && !open.answered && !QuitPending())
            PumpUntil([&] { return open.answered || QuitPending() || !IsLiveRecord(owner); }, desk->memberBoxMs);
        // An answer given during the pump overrides the one taken from the script.
        if (open.answered)
            chosen = open.chosen;
        // On a member's desktop, a pop-up that neither the script nor a direct answer handled is
        // reported.
        if (!open.answered && !scripted && member) {
            std::string items;
            for (const PopupMenuItemView& item : open.view.items)
                items += (items.empty() ? "" : " | ") + item.text;
            desk->ReportUnexpected("pop-up menu: " + items);
        }
    } else {
        QMenu menu;
        FillQMenu(&menu, m);
        open.menu = &menu;
        QSize size = menu.sizeHint();
        QPoint at = ScreenToDesktop(QPoint(x, y));
        // With TPM_RIGHTALIGN, x is the menu's right edge; with TPM_CENTERALIGN, a 120-pixel-wide
        // menu moves left by 60.
        if (nFlags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        else if (nFlags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        QAction* a = ExecPopupMenu(&menu, at);
        // A choice made through ChoosePopupMenuItem takes precedence over the action the exec
        // returns.
        chosen = open.chosen;
        if (a && chosen == 0)
            chosen = a->data().toUInt();
    }
    // open is a local, so its pointer must leave the list before this function returns.
    OpenPopups().erase(std::find(OpenPopups().begin(), OpenPopups().end(), &open));

    const PopupMenuItemView* item = ViewItem(open.view, chosen);
    // Any id not in the shown view, or one shown as disabled, is turned into 0.
    if (!item || !item->enabled)
        chosen = 0;
    trace::Write("menu_chosen", {{"id", (long long)chosen}, {"text", item && chosen ? item->text : std::string()}});
    // With TPM_RETURNCMD the id is returned instead of sent, and 0 means nothing was chosen.
    if (nFlags & TPM_RETURNCMD)
        return (BOOL)chosen;
    // The command goes to the owner only if its window still exists after the menu closed.
    if (chosen != 0 && IsLiveRecord(owner) && owner->wnd)
        owner->wnd->SendMessage(WM_COMMAND, chosen, 0);
    return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert)
{
    HWND__* rec = m_hWnd;
    if (!IsLiveRecord(rec))
        return nullptr;
    if (bRevert) {
        // Reverting discards the cached menu, so the next call rebuilds it from the window's style
        // at that time.
        delete rec->systemMenu;
        rec->systemMenu = nullptr;
        return nullptr;
    }
    if (!(rec->style & WS_SYSMENU))
        return nullptr;
    // Built once and cached: later style changes show only after a revert.
    if (!rec->systemMenu) {
        rec->systemMenu = new CMenu;
        rec->systemMenu->CreatePopupMenu();
        AddSystemItems(rec->systemMenu, rec->style);
    }
    return rec->systemMenu;
}
