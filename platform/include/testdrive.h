// Seeing and answering what a program shows, from inside its process: the open message
// box, the open file dialog, the open pop-up menu, the system menu and the tray icons.
// The drive socket does the same for process-level tests; in-process tests call these
// directly (often from a PostCall, which runs inside the nested loop of an open box,
// dialog or menu).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "afxtypes.h"

class CWnd;

namespace platform {

// Message boxes.

struct MessageBoxView {
    std::string caption; // UTF-8
    std::string text;    // UTF-8
    std::vector<std::string> buttons; // "ok", "cancel", "yes", "no"
    // What a real box shows (empty for a box the test desktop answers): the texts of
    // buttons, in the same order, as drawn (UTF-8, mnemonic marks left out), and the
    // title its window shows ("" when it has no title bar).
    std::vector<std::string> buttonTexts;
    std::string title;
    // A real box's width in pixels, and the width its title's text takes in the title
    // bar's font (0 for a box the test desktop answers).
    int width = 0;
    int titleTextWidth = 0;
};

// The innermost open message box (a test desktop's box while it is open too); false
// when none is open.
bool GetOpenMessageBox(MessageBoxView& box);
// Answers the innermost open box with "ok", "cancel", "yes" or "no"; false when there is
// no box or it has no such button.
bool AnswerOpenMessageBox(const std::string& button);
// Saves a picture of the innermost open real box, title bar included, as a PNG file;
// false when none is open or the file could not be written.
bool SaveOpenMessageBoxImage(const std::string& path);

// File dialogs.

struct FileDialogView {
    std::string mode;   // "open" or "save"
    std::string title;  // UTF-8, as its title bar shows it
    std::string name;   // UTF-8: the first text of its file-name box
    std::string folder; // UTF-8: the folder it opened in
};

// The innermost open file dialog (a test desktop's too); false when none is open.
bool GetOpenFileDialog(FileDialogView& dialog);
// True when a file dialog is open and no message box opened above it since.
bool FileDialogOnTop();
// Chooses the path (GBK) in the innermost open file dialog as a member does: typed into
// its file-name box and confirmed, so the dialog's checks and questions follow (a
// message box may open before this returns) and a path they refuse leaves it open.
// False when no file dialog is open.
bool ChooseOpenFileDialogPath(const std::string& gbkPath);
// Cancels the innermost open file dialog; false when none is open.
bool CancelOpenFileDialog();
// What the innermost open real file dialog's list shows: its column titles and each row's
// texts (UTF-8), and whether every column is wide enough for the texts it shows now.
struct FileDialogRowsView {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    bool columnsWhole = false;
};
// False when no real file dialog is open.
bool GetOpenFileDialogRows(FileDialogRowsView& view);
// Saves a picture of the innermost open real file dialog, title bar included, as a PNG
// file; false when none is open or the file could not be written.
bool SaveOpenFileDialogImage(const std::string& path);

// Pop-up menus.

struct PopupMenuItemView {
    UINT id = 0;
    std::string text; // UTF-8, as the resource writes it ("&" and "\t" included)
    bool enabled = true;
    bool checked = false;
    bool isDefault = false; // the default item, shown in bold
};

struct PopupMenuView {
    // The items that carry a command, in menu order (a sub-menu's items follow its
    // place); separators are left out.
    std::vector<PopupMenuItemView> items;
    int x = 0, y = 0;  // the screen point it was tracked at
    UINT flags = 0;    // the TPM_ flags
    HWND owner = nullptr;
};

// The innermost open pop-up menu, or null.
const PopupMenuView* CurrentPopupMenu();
// Chooses the open pop-up's item with the command id; false when no pop-up is open or it
// has no enabled item with that id.
bool ChoosePopupMenuItem(UINT id);
// Closes the open pop-up without a choice, as Esc does; false when none is open.
bool DismissPopupMenu();
// Saves a picture of the window with the open pop-up menu drawn where it shows over the
// window (the picture grows to hold a menu that reaches past the window's edge) as a PNG
// file; without a shown menu (none open, or one a script answers) the window alone.
// False when the window does not exist or the file could not be written.
bool SaveWindowImageWithPopupMenu(CWnd* window, const std::string& path);

// While one exists, pop-up menus are not shown: each is recorded in `shown` and answered
// by onPopup (when set and it returns an id), else by the next queued choice, else
// dismissed. A choice that is not an enabled item of the menu counts as dismissing it.
// Scripts nest as test desktops do: the innermost live one answers. On a test desktop in
// member mode a scripted menu stays open a while with the event loop running (it closes
// sooner through ChoosePopupMenuItem or DismissPopupMenu), and a menu that nothing
// answered (no script, or no choice for it) is unexpected; with no script at all the
// menu is dismissed rather than shown.
class PopupMenuScript {
public:
    PopupMenuScript();
    ~PopupMenuScript();
    PopupMenuScript(const PopupMenuScript&) = delete;
    PopupMenuScript& operator=(const PopupMenuScript&) = delete;

    // The innermost live script, or null.
    static PopupMenuScript* Active();
    void QueueChoice(UINT id) { m_choices.push_back(id); }
    // The next menu is expected and dismissed.
    void QueueDismiss() { m_choices.push_back(0); }
    std::function<UINT(const PopupMenuView&)> onPopup;
    // When set, a menu with no choice for it is expected all the same and dismissed: for
    // the menus a program opens by itself at moments a test does not fix.
    bool dismissUnchosen = false;
    std::vector<PopupMenuView> shown;

    // Used by the layer: the choice for a menu being shown; true with id set (0 for a
    // dismissal) when onPopup or the queue gave one.
    bool TakeChoice(const PopupMenuView& menu, UINT& id);

private:
    std::deque<UINT> m_choices;
};

// Chooses an item of the window's system menu, which cannot be opened on this desktop:
// WM_SYSCOMMAND with the item's id goes to the window. False when the window has no
// system menu or it has no enabled item with that id.
bool ChooseSystemMenuItem(CWnd* wnd, UINT id);

// Looks.

// Paints now what the program's windows have asked to have painted, as the event loop
// would on its way back to waiting, so that what a look reads is what the screen shows.
// The drive does this before every look (a dump or a read).
void FinishAskedPaints();

// Tray icons.

struct TrayIconView {
    HWND hWnd = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    UINT iconId = 0;  // the icon resource the icon was loaded from, 0 when unknown
    std::string tip;  // UTF-8
};

// The icons in the notification area, in the order they were added.
std::vector<TrayIconView> TrayIcons();
// Clicks the icon as the member would: "rclick" (right button released) or "dblclick"
// (left double click) sends the icon's window its callback message with wParam = the
// icon id and lParam = WM_RBUTTONUP or WM_LBUTTONDBLCLK. False when there is no such
// icon, it has no callback message or its window is gone.
bool TrayClick(UINT id, const std::string& how);

} // namespace platform
