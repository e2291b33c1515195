// The drive socket of process-level tests: with VORNASIL_DRIVE=<dir> the program listens
// on <dir>/<program>.<pid> and answers one JSON line per request line. Requests are read
// on the user-interface thread, in whatever loop runs (a message box's or a pop-up
// menu's too). Actions that may open a modal box are answered first and carried out
// from the event loop afterwards, so the answer never waits for the box.
#include <QApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <typeinfo>
#include <unistd.h>

#include "afxflash.h"
#include "afxloop.h"
#include "afxmenu.h"
#include "json.h"
#include "quitimpl.h"
#include "testdesktop.h"
#include "testdrive.h"
#include "wndimpl.h"

namespace platform {

namespace {

using json::Value;

// One accepted connection. input keeps the bytes received but not yet ended by a newline, so a
// request that arrives in several pieces is handled once it is whole. The Client is owned by
// Server::clients, and ReadClient keeps a raw pointer to it.
struct Client {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::string input;
};

// The listening socket and every connected client. fd is -1 while nothing listens.
// StartDriveServer checks this so it starts only once, and StopDriveServer checks it so it does
// nothing when nothing was started.
struct Server {
    int fd = -1;
    std::string path;
    int removal = -1; // the entry that removes the socket file if the program must end at once
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<std::unique_ptr<Client>> clients;
};

// A function-local static that every function here shares: one server per process, built on first
// use.
Server& TheServer()
{
    static Server server;
    return server;
}

// Only what is safe at exit: the socket file goes, whatever ended the program.
char g_pathAtExit[sizeof(sockaddr_un::sun_path)] = "";
// Registered with atexit. An empty first byte means there is no file to remove: StopDriveServer
// clears it after it has unlinked the file itself, so the file is not unlinked twice.
void UnlinkAtExit()
{
    if (g_pathAtExit[0])
        unlink(g_pathAtExit);
}

// The base name of the running executable, taken from /proc/self/exe. readlink does not end the
// text with a zero, so its length n is used instead. If readlink fails the name is "program". When
// there is no '/', rfind gives npos and npos + 1 wraps to 0, so the whole text is kept.
std::string ProgramName()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path = n > 0 ? std::string(buf, (size_t)n) : std::string("program");
    const std::string deleted = " (deleted)";
    // Linux adds " (deleted)" to this link when the executable has been removed or replaced while
    // running. Example: "/opt/x/app (deleted)" becomes "app", the same name a client computes from
    // the program's name.
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path.substr(path.rfind('/') + 1);
}

// The base of every successful answer: {"ok":true}, to which handlers add their fields.
Value Ok()
{
    Value v = Value::MakeObject();
    v.Set("ok", true);
    return v;
}

// The answer to every refused request: {"ok":false,"error":why}.
Value Error(const std::string& why)
{
    Value v = Value::MakeObject();
    v.Set("ok", false);
    v.Set("error", why);
    return v;
}

// Texts are held as GBK CStrings; each one is converted before it goes into an answer, so every
// answer line is UTF-8.
std::string Utf8(const CString& gbk)
{
    return AfxGbkToUtf8(gbk.str());
}

// The demangled dynamic type of the window object, or "" for null. If demangling fails the mangled
// name is used. __cxa_demangle returns memory from malloc, so it is released with free, and
// free(nullptr) does nothing.
std::string ClassName(const CWnd* wnd)
{
    if (!wnd)
        return "";
    const char* mangled = typeid(*wnd).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// Top-level windows and dialogs (child pages included): what a dump lists as windows.
bool IsListedWindow(const HWND__* r)
{
    return r->widget && !r->isControl && (r->widget->isWindow() || r->isDialog);
}

// The listed windows, visible ones first, newest first within each group.
std::vector<HWND__*> WindowsByPrecedence()
{
    // Walking the records backwards keeps newest first inside each group. The hidden windows are
    // then appended after the visible ones.
    std::vector<HWND__*> visible, hidden;
    std::vector<HWND__*> all = AllRecords();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (IsListedWindow(*it))
            ((*it)->widget->isVisible() ? visible : hidden).push_back(*it);
    visible.insert(visible.end(), hidden.begin(), hidden.end());
    return visible;
}

// Only controls whose widget's direct parent is the window's widget; they come in record order.
std::vector<HWND__*> ControlsOf(const HWND__* window)
{
    std::vector<HWND__*> out;
    for (HWND__* r : AllRecords())
        if (r->isControl && r->widget && r->widget->parentWidget() == window->widget)
            out.push_back(r);
    return out;
}

// The window a close or a command goes to: the active window when it is one of ours,
// else the newest visible top-level window.
HWND__* TopWindow()
{
    // The active widget may have no record (RecordOf gives null) or a record with no CWnd. In both
    // cases the scan below is used instead.
    HWND__* active = RecordOf(QApplication::activeWindow());
    if (active && active->widget->isVisible() && active->wnd)
        return active;
    // The fallback takes the newest visible top-level widget that has a CWnd, whether or not it is
    // a dialog.
    std::vector<HWND__*> all = AllRecords();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->widget && (*it)->widget->isWindow() && (*it)->widget->isVisible() && (*it)->wnd)
            return *it;
    return nullptr;
}

// Adds the window rectangle to v and returns it. rc starts zeroed, so a record with no CWnd
// reports all zeros. Example: left 10 and right 110 give width 100.
Value RectOf(HWND__* r, Value v)
{
    RECT rc{};
    if (r->wnd)
        r->wnd->GetWindowRect(&rc);
    v.Set("x", (long long)rc.left);
    v.Set("y", (long long)rc.top);
    v.Set("width", (long long)(rc.right - rc.left));
    v.Set("height", (long long)(rc.bottom - rc.top));
    return v;
}

// Every field is filled for every kind of control from what its ops return; "movie" appears only
// when ops->Movie reports one.
Value ControlValue(HWND__* c)
{
    Value v = Value::MakeObject();
    v.Set("id", c->id);
    v.Set("kind", c->ops->Kind());
    // A password edit shows its length only: its text never leaves the program.
    const CString text = c->ops->GetText();
    if (c->style & ES_PASSWORD) {
        v.Set("text", std::string());
        v.Set("length", (long long)text.GetLength());
    } else {
        v.Set("text", Utf8(text));
    }
    v.Set("enabled", c->widget->isEnabled());
    // Visible within its own window, so the controls of a hidden dialog still report whether they
    // themselves are shown.
    v.Set("visible", c->widget->isVisibleTo(c->widget->window()));
    v.Set("checked", c->ops->Checked());
    Value rows = Value::MakeArray();
    for (const auto& row : c->ops->Rows()) {
        Value cells = Value::MakeArray();
        for (const CString& cell : row)
            cells.push_back(Utf8(cell));
        rows.push_back(std::move(cells));
    }
    v.Set("rows", std::move(rows));
    Value images = Value::MakeArray();
    for (int image : c->ops->RowImages())
        images.push_back(image);
    v.Set("images", std::move(images));
    v.Set("selected", c->ops->Selected());
    Value items = Value::MakeArray();
    for (const CString& item : c->ops->Items())
        items.push_back(Utf8(item));
    v.Set("items", std::move(items));
    MovieState movie;
    if (c->ops->Movie(movie)) {
        Value m = Value::MakeObject();
        m.Set("path", Utf8(CString(movie.path.c_str())));
        m.Set("loaded", movie.loaded);
        m.Set("playing", movie.playing);
        m.Set("frame", (long long)movie.frame);
        m.Set("frames", (long long)movie.frames);
        m.Set("player", movie.player);
        v.Set("movie", std::move(m));
    }
    return v;
}

// One listed window: dynamic class, template id, title, visibility, rectangle and its direct
// controls.
Value WindowValue(HWND__* w)
{
    Value v = Value::MakeObject();
    v.Set("class", ClassName(w->wnd));
    v.Set("template", (long long)w->templateId);
    v.Set("title", Utf8(w->ops->GetText()));
    v.Set("visible", w->widget->isVisible());
    v = RectOf(w, std::move(v));
    Value controls = Value::MakeArray();
    for (HWND__* c : ControlsOf(w))
        controls.push_back(ControlValue(c));
    v.Set("controls", std::move(controls));
    return v;
}

// The whole state in one answer. msgbox, filedialog and menu are JSON null when nothing of the
// kind is open, so the keys are always present; tray is always an array, possibly empty.
Value Dump()
{
    FinishAskedPaints();
    Value v = Ok();
    Value windows = Value::MakeArray();
    // Windows come in record order here, hidden ones included, unlike WindowsByPrecedence.
    for (HWND__* r : AllRecords())
        if (IsListedWindow(r))
            windows.push_back(WindowValue(r));
    v.Set("windows", std::move(windows));

    MessageBoxView box;
    if (GetOpenMessageBox(box)) {
        Value b = Value::MakeObject();
        b.Set("caption", box.caption);
        b.Set("text", box.text);
        Value buttons = Value::MakeArray();
        for (const std::string& s : box.buttons)
            buttons.push_back(s);
        b.Set("buttons", std::move(buttons));
        v.Set("msgbox", std::move(b));
    } else {
        v.Set("msgbox", Value());
    }

    FileDialogView fileDialog;
    if (GetOpenFileDialog(fileDialog)) {
        Value f = Value::MakeObject();
        f.Set("mode", fileDialog.mode);
        f.Set("title", fileDialog.title);
        f.Set("name", fileDialog.name);
        f.Set("folder", fileDialog.folder);
        v.Set("filedialog", std::move(f));
    } else {
        v.Set("filedialog", Value());
    }

    if (const PopupMenuView* menu = CurrentPopupMenu()) {
        Value items = Value::MakeArray();
        for (const PopupMenuItemView& item : menu->items) {
            Value i = Value::MakeObject();
            i.Set("id", item.id);
            i.Set("text", item.text);
            i.Set("enabled", item.enabled);
            i.Set("checked", item.checked);
            i.Set("default", item.isDefault);
            items.push_back(std::move(i));
        }
        v.Set("menu", std::move(items));
    } else {
        v.Set("menu", Value());
    }

    Value tray = Value::MakeArray();
    for (const TrayIconView& t : TrayIcons()) {
        Value i = Value::MakeObject();
        i.Set("id", t.id);
        i.Set("tip", t.tip);
        i.Set("icon", t.iconId);
        i.Set("callback", t.callbackMessage);
        // The icon's window may already be gone, so its record is checked before templateId is
        // read, and 0 is written instead.
        i.Set("template", (long long)(IsLiveRecord(t.hWnd) ? t.hWnd->templateId : 0));
        tray.push_back(std::move(i));
    }
    v.Set("tray", std::move(tray));
    return v;
}

// The control a request names: "control" (its id) in the window with template
// "window" when given, else in the first window that has it (visible windows first,
// newest first). One pass over the records: a watcher looks again and again, and a
// window of many controls should cost it no more than a bare one.
HWND__* FindControl(const Value& req, std::string& error)
{
    if (!req["control"].IsNumber()) {
        error = "\"control\" (a control id) is missing";
        return nullptr;
    }
    // The id is taken only after the check above, so a missing or non-numeric "control" never
    // reaches the search.
    int id = (int)req["control"].AsInt();
    bool byWindow = req["window"].IsNumber();
    // Without "window" this value is not used, because byWindow guards every use of it.
    UINT templateId = (UINT)req["window"].AsInt();
    bool windowSeen = false;
    HWND__* found = nullptr;
    bool foundVisible = false;
    size_t foundWindowAt = 0;
    std::vector<HWND__*> all = AllRecords();
    for (HWND__* r : all) {
        // windowSeen separates the two errors: no such window at all, or a window that lacks the
        // control.
        if (byWindow && !windowSeen && IsListedWindow(r) && r->templateId == templateId)
            windowSeen = true;
        if (!r->isControl || r->id != id || !r->widget)
            continue;
        HWND__* w = RecordOf(r->widget->parentWidget());
        // The control's direct parent must be a listed window, and with "window" given it must be
        // that template.
        if (!w || !IsListedWindow(w) || (byWindow && w->templateId != templateId))
            continue;
        // The window's place: a later one is newer. Within a window the first control wins.
        bool visible = w->widget->isVisible();
        // The window's index in all. Later means newer, and this extra pass runs only for controls
        // that match the id.
        size_t at = (size_t)(std::find(all.begin(), all.end(), w) - all.begin());
        // Example: control 5 in a hidden window at index 2 and in a visible one at index 7 gives
        // the visible one. Two visible windows at 3 and 7 give 7. A second match in the same
        // window has an equal index, so the first stays.
        if (!found || (visible && !foundVisible) || (visible == foundVisible && at > foundWindowAt)) {
            found = r;
            foundVisible = visible;
            foundWindowAt = at;
        }
    }
    if (found)
        return found;
    // Given only when nothing matched: the window error when the named template never appeared,
    // else the control error.
    error = byWindow && !windowSeen ? "no window with template " + std::to_string(templateId)
                                    : "no control " + std::to_string(id);
    return nullptr;
}

// A control that real input can reach: shown and enabled.
bool Reachable(HWND__* c, std::string& error)
{
    // QWidget::isVisible is false when any ancestor is hidden, so a control on a hidden page
    // counts as not visible.
    std::string id = std::to_string(c->id);
    if (!c->widget->isVisible()) {
        error = "control " + id + " is not visible";
        return false;
    }
    if (!c->widget->isEnabled()) {
        error = "control " + id + " is disabled";
        return false;
    }
    return true;
}

// Carries out fn on the control from the event loop, if it still exists then.
void Later(HWND__* c, std::function<void(CWnd*)> fn)
{
    // c is captured as a raw pointer, and its record may be freed before the call runs;
    // IsLiveRecord is checked first, then the CWnd, which may go while the record lives.
    PostCall([c, fn] {
        if (IsLiveRecord(c) && c->wnd)
            fn(c->wnd);
    });
}

// One control as a dump shows it, without listing every window: a watcher that looks at
// one line again and again pays for that line only.
Value Read(const Value& req)
{
    FinishAskedPaints();
    std::string error;
    // Unlike the actions, reading needs no Reachable check: hidden and disabled controls are read
    // as they are.
    HWND__* c = FindControl(req, error);
    if (!c)
        return Error(error);
    Value v = Ok();
    v.Set("control", ControlValue(c));
    return v;
}

Value Click(const Value& req)
{
    std::string error;
    HWND__* c = FindControl(req, error);
    if (!c || !Reachable(c, error))
        return Error(error);
    // Without "how" a single click is meant.
    std::string how = req["how"].IsString() ? req["how"].AsString() : "click";
    if (how != "click" && how != "dblclick" && how != "rclick")
        return Error("\"how\" must be click, dblclick or rclick");
    // Ok only says the click is queued. The click, and any box it opens, happen after this answer
    // has been sent, so their outcome shows only in a later dump or read.
    Later(c, [how](CWnd* w) { ClickControl(w, how.c_str()); });
    return Ok();
}

Value SetText(const Value& req)
{
    std::string error;
    HWND__* c = FindControl(req, error);
    if (!c || !Reachable(c, error))
        return Error(error);
    if (!req["text"].IsString())
        return Error("\"text\" is missing");
    // Converted to GBK now and captured by value, so the request itself need not outlive this
    // call.
    CString text(AfxUtf8ToGbk(req["text"].AsString()));
    Later(c, [text](CWnd* w) { SetControlText(w, text); });
    return Ok();
}

Value Select(const Value& req)
{
    std::string error;
    HWND__* c = FindControl(req, error);
    if (!c || !Reachable(c, error))
        return Error(error);
    std::string how = req["how"].IsString() ? req["how"].AsString() : "click";
    if (how != "click" && how != "dblclick" && how != "rclick")
        return Error("\"how\" must be click, dblclick or rclick");
    // A missing "row" gives -1, which the range check below refuses.
    int row = (int)req["row"].AsInt(-1);
    // A combo box's rows are its entries.
    int rows = (int)(c->ops->Kind() == "combobox" ? c->ops->Items().size() : c->ops->Rows().size());
    // Example: a list with 3 rows accepts rows 0 to 2; row 3 is answered with "has no row 3".
    if (row < 0 || row >= rows)
        return Error("control " + std::to_string(c->id) + " has no row " + std::to_string(row));
    Later(c, [row, how](CWnd* w) { SelectListRow(w, row, how); });
    return Ok();
}

Value Key(const Value& req)
{
    std::string error;
    HWND__* c = FindControl(req, error);
    if (!c || !Reachable(c, error))
        return Error(error);
    std::string key = req["key"].AsString();
    // Only these three keys are accepted; anything else is refused before a call is posted.
    if (key != "enter" && key != "escape" && key != "ctrl+enter")
        return Error("\"key\" must be enter, escape or ctrl+enter");
    Later(c, [key](CWnd* w) { PressKey(w, key); });
    return Ok();
}

// GetSystemMenu(FALSE) gives the window's current system menu; the id is looked for at every
// position.
bool HasSystemItem(HWND__* w, UINT id)
{
    CMenu* menu = w->wnd ? w->wnd->GetSystemMenu(FALSE) : nullptr;
    if (!menu)
        return false;
    for (int i = 0; i < menu->GetMenuItemCount(); i++)
        if (menu->GetMenuItemID(i) == id)
            return true;
    return false;
}

Value Command(const Value& req)
{
    if (!req["id"].IsNumber())
        return Error("\"id\" (a command id) is missing");
    UINT id = (UINT)req["id"].AsInt();
    // While a popup menu is open the command goes to that menu, and "window" is ignored. The id
    // must be one of its items and enabled.
    if (const PopupMenuView* menu = CurrentPopupMenu()) {
        bool found = false;
        for (const PopupMenuItemView& item : menu->items)
            if (item.id == id) {
                if (!item.enabled)
                    return Error("menu item " + std::to_string(id) + " is disabled");
                found = true;
            }
        if (!found)
            return Error("the open menu has no item " + std::to_string(id));
        // The item is chosen from the event loop, after the answer has been written.
        PostCall([id] { ChoosePopupMenuItem(id); });
        return Ok();
    }
    HWND__* target = nullptr;
    // With "window" given, the first window in precedence order with that template and a CWnd is
    // used: visible before hidden, newest first.
    if (req["window"].IsNumber()) {
        for (HWND__* w : WindowsByPrecedence())
            if (w->templateId == (UINT)req["window"].AsInt() && w->wnd) {
                target = w;
                break;
            }
        if (!target)
            return Error("no window with template " + std::to_string(req["window"].AsInt()));
    }
    if (!target)
        target = TopWindow();
    if (!target) {
        // A program that lives in the tray: the icon's window takes the menu's commands.
        for (const TrayIconView& t : TrayIcons())
            if (IsLiveRecord(t.hWnd) && t.hWnd->wnd) {
                target = t.hWnd;
                break;
            }
    }
    if (!target)
        return Error("no window to take the command");
    // Ids on the system menu go through that menu, as a user would choose them. Every other id is
    // sent as WM_COMMAND with the id in wParam and 0 in lParam.
    if (HasSystemItem(target, id)) {
        Later(target, [id](CWnd* w) { ChooseSystemMenuItem(w, id); });
        return Ok();
    }
    Later(target, [id](CWnd* w) { w->SendMessage(WM_COMMAND, id, 0); });
    return Ok();
}

// Unlike most actions, this one answers the box here rather than posting it.
Value Answer(const Value& req)
{
    std::string answer = req["button"].AsString();
    // A file dialog above every open box takes only a cancel; a path is chosen by "file".
    if (FileDialogOnTop()) {
        if (answer != "cancel")
            return Error("the file dialog has no button \"" + answer + "\"");
        CancelOpenFileDialog();
        return Ok();
    }
    MessageBoxView box;
    if (!GetOpenMessageBox(box))
        return Error("no message box is open");
    std::string button = req["button"].AsString();
    // AnswerOpenMessageBox matches the button by its name and returns false when the box has none
    // by that name.
    if (!AnswerOpenMessageBox(button))
        return Error("the message box has no button \"" + button + "\"");
    return Ok();
}

// Chooses the path in the open file dialog as a member types it and confirms; the
// dialog's checks may ask in a message box, so it is done from the event loop.
Value File(const Value& req)
{
    if (!req["path"].IsString() || req["path"].AsString().empty())
        return Error("\"path\" is missing");
    if (!FileDialogOnTop()) {
        FileDialogView dialog;
        // A file dialog that is open but not on top has a message box above it, which must be
        // answered first.
        return Error(GetOpenFileDialog(dialog) ? "a message box is open" : "no file dialog is open");
    }
    std::string path = AfxUtf8ToGbk(req["path"].AsString());
    // Checked again when the call runs, because the dialog may have closed between this answer and
    // the event loop.
    PostCall([path] {
        if (FileDialogOnTop())
            ChooseOpenFileDialogPath(path);
    });
    return Ok();
}

// Refused while a message box or file dialog is open: those are closed by "answer" and "file".
Value Close()
{
    MessageBoxView box;
    if (GetOpenMessageBox(box))
        return Error("a message box is open");
    FileDialogView dialog;
    if (GetOpenFileDialog(dialog))
        return Error("a file dialog is open");
    // An open popup menu goes first, as a click beside it or Escape closes it.
    if (CurrentPopupMenu()) {
        PostCall([] { DismissPopupMenu(); });
        return Ok();
    }
    HWND__* top = TopWindow();
    if (!top)
        return Error("no window is shown");
    // SC_CLOSE goes the same way as the title bar's close, so the window's own close handling
    // runs.
    Later(top, [](CWnd* w) { w->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    return Ok();
}

// Without "id" the first tray icon is used; with it, the icon with that id.
Value Tray(const Value& req)
{
    std::string how = req["how"].IsString() ? req["how"].AsString() : "";
    if (how != "rclick" && how != "dblclick")
        return Error("\"how\" must be rclick or dblclick");
    for (const TrayIconView& t : TrayIcons()) {
        if (req["id"].IsNumber() && t.id != (UINT)req["id"].AsInt())
            continue;
        UINT id = t.id;
        PostCall([id, how] { TrayClick(id, how); });
        return Ok();
    }
    return Error("no tray icon");
}

// Parses one line and dispatches on "cmd". Every path returns a complete answer object, so each
// request line gets exactly one answer line.
Value Handle(const std::string& line)
{
    Value req;
    std::string error;
    if (!Value::Parse(line, req, &error))
        return Error("not JSON: " + error);
    std::string cmd = req["cmd"].AsString();
    if (cmd == "dump")
        return Dump();
    if (cmd == "read")
        return Read(req);
    if (cmd == "click")
        return Click(req);
    if (cmd == "settext")
        return SetText(req);
    if (cmd == "select")
        return Select(req);
    if (cmd == "command")
        return Command(req);
    if (cmd == "key")
        return Key(req);
    if (cmd == "answer")
        return Answer(req);
    if (cmd == "file")
        return File(req);
    if (cmd == "close")
        return Close();
    if (cmd == "tray")
        return Tray(req);
    return Error("unknown cmd \"" + cmd + "\"");
}

// Writes the whole answer; a reader that takes nothing for seconds is dropped.
bool WriteAll(int fd, const std::string& data)
{
    // Client sockets are non-blocking, so send may take only part of the data. MSG_NOSIGNAL turns
    // a closed reader into an error return instead of SIGPIPE. A return of 0 also fails.
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Waits up to 5000 ms for room. A timeout or a poll error ends the write with false.
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 5000) > 0)
                continue;
        }
        return false;
    }
    return true;
}

// Looks the client up by pointer, so a client that was already dropped is ignored.
void DropClient(Client* c)
{
    auto& clients = TheServer().clients;
    auto it = std::find_if(clients.begin(), clients.end(), [c](const auto& p) { return p.get() == c; });
    if (it == clients.end())
        return;
    // Taken out of the list first; gone frees the Client itself when it leaves scope.
    std::unique_ptr<Client> gone = std::move(*it);
    clients.erase(it);
    // The notifier is inside its own signal now: it goes when the loop is back.
    gone->notifier->setEnabled(false);
    // The notifier is handed to Qt's deferred deletion, so it is not destroyed while its own
    // signal is running; the socket is closed at once.
    gone->notifier.release()->deleteLater();
    close(gone->fd);
}

void ReadClient(Client* c)
{
    // Drains every available byte until EAGAIN. A return of 0 means the peer has closed, so the
    // client is dropped, and lines still in input are not answered.
    char buf[65536];
    while (true) {
        ssize_t n = recv(c->fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            c->input.append(buf, (size_t)n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // DropClient frees c, so this function returns at once and does not touch c again.
        DropClient(c);
        return;
    }
    size_t nl;
    // Every complete line is answered in order; an unfinished tail stays in input for the next
    // read.
    while ((nl = c->input.find('\n')) != std::string::npos) {
        std::string line = c->input.substr(0, nl);
        c->input.erase(0, nl + 1);
        // A line ended by CRLF is accepted as if it were ended by LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and lines of spaces or tabs get no answer.
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        // The answer is written before the next line is handled, so the loop can wait up to 5 s
        // for each stalled write.
        if (!WriteAll(c->fd, Handle(line).Dump() + "\n")) {
            DropClient(c);
            return;
        }
    }
}

// Accepts until accept4 fails, which includes EAGAIN when no connection is waiting. Each new fd is
// non-blocking, as WriteAll and ReadClient expect.
void AcceptClients()
{
    Server& s = TheServer();
    while (true) {
        int fd = accept4(s.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        auto c = std::make_unique<Client>();
        c->fd = fd;
        c->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Client* raw = c.get();
        // raw stays valid while the Client is in clients. DropClient disables the notifier before
        // the Client is freed, so no signal reaches a freed client.
        QObject::connect(c->notifier.get(), &QSocketNotifier::activated, [raw] { ReadClient(raw); });
        s.clients.push_back(std::move(c));
    }
}

} // namespace

// Does nothing when VORNASIL_DRIVE is unset or empty, or when the server already listens.
void StartDriveServer()
{
    const char* dir = std::getenv("VORNASIL_DRIVE");
    Server& s = TheServer();
    if (!dir || !*dir || s.fd >= 0)
        return;
    // Done before any notifier below is created.
    EnsureApplication();
    std::string path = std::string(dir) + "/" + ProgramName() + "." + std::to_string(getpid());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating zero, so longer paths are refused with a
    // message.
    if (path.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "drive socket path too long: %s\n", path.c_str());
        return;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // A leftover file of the same name would make bind fail, so it is removed first.
    unlink(path.c_str());
    if (bind(fd, (sockaddr*)&addr, sizeof addr) != 0 || listen(fd, 8) != 0) {
        std::fprintf(stderr, "drive socket %s: %s\n", path.c_str(), std::strerror(errno));
        close(fd);
        return;
    }
    s.fd = fd;
    s.path = path;
    // This fits: path.size() is below sizeof sun_path, which is also the size of g_pathAtExit.
    std::memcpy(g_pathAtExit, path.c_str(), path.size() + 1);
    s.removal = AddRemovalAtOnce(path.c_str());
    // Registered once only, even if the server is stopped and started again.
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(UnlinkAtExit);
    }
    s.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(s.notifier.get(), &QSocketNotifier::activated, [] { AcceptClients(); });
}

// Each notifier is destroyed before its fd is closed, so none watches a closed descriptor. The
// file is unlinked, and then the exit-time copy is cleared so nothing removes it again.
void StopDriveServer()
{
    Server& s = TheServer();
    if (s.fd < 0)
        return;
    for (auto& c : s.clients) {
        c->notifier.reset();
        close(c->fd);
    }
    s.clients.clear();
    s.notifier.reset();
    close(s.fd);
    s.fd = -1;
    unlink(s.path.c_str());
    g_pathAtExit[0] = '\0';
    DropRemovalAtOnce(s.removal);
    s.removal = -1;
}

} // namespace platform
