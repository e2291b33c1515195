// The tray: the layer's own record of the icons, mirrored on the desktop's tray where
// there is one.
#include "afxtray.h"

#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cstring>
#include <memory>

#include "afxloop.h"
#include "gdiimpl.h"
#include "testdrive.h"
#include "trace.h"
#include "wndimpl.h"

namespace platform {

namespace {

// There is one entry for each (hWnd, id) pair. shown is created only when a desktop tray exists,
// and it goes away together with the entry.
struct TrayEntry {
    HWND hWnd = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    std::string tip; // GBK
    std::unique_ptr<QSystemTrayIcon> shown;
};

std::vector<std::unique_ptr<TrayEntry>>& Entries()
{
    // Holding unique_ptrs keeps each TrayEntry at a fixed address while the vector grows, so the
    // pointers returned by Find stay valid until the entry is deleted.
    static std::vector<std::unique_ptr<TrayEntry>> entries;
    return entries;
}

TrayEntry* Find(HWND hWnd, UINT id)
{
    for (auto& e : Entries())
        if (e->hWnd == hWnd && e->id == id)
            return e.get();
    return nullptr;
}

// The tip as the shell keeps it: up to the terminator, at most 63 bytes.
std::string TipOf(const NOTIFYICONDATA* d)
{
    size_t n = 0;
    // Stops one byte short of the array's end, so a tip with no terminator still ends inside
    // szTip.
    while (n < sizeof d->szTip - 1 && d->szTip[n])
        n++;
    return std::string(d->szTip, n);
}

// Sends the icon's window its callback message, as the shell does for a mouse event.
bool Deliver(HWND hWnd, UINT id, UINT mouseMessage)
{
    TrayEntry* e = Find(hWnd, id);
    // Fails when there is no entry, when the callback message is 0 (it was never set with
    // NIF_MESSAGE), or when the window is gone. The message carries the icon id as wParam and the
    // mouse message as lParam.
    if (!e || !e->callbackMessage || !IsLiveRecord(hWnd) || !hWnd->wnd)
        return false;
    hWnd->wnd->SendMessage(e->callbackMessage, id, mouseMessage);
    return true;
}

QIcon ImageOf(HICON icon)
{
    // If there is no icon, or its pixmap comes out null, a plain filled 16×16 square is used so
    // the tray never shows an empty slot.
    QIcon image = icon ? QIcon(IconPixmap(icon)) : QIcon();
    if (image.isNull()) {
        QPixmap plain(16, 16);
        plain.fill(QColor(40, 110, 200));
        image = QIcon(plain);
    }
    return image;
}

void ShowOnDesktop(TrayEntry* e)
{
    // Without a desktop tray the entry is still recorded, so TrayIcons and TrayClick keep working.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!e->shown) {
        e->shown = std::make_unique<QSystemTrayIcon>();
        HWND hWnd = e->hWnd;
        UINT id = e->id;
        // The program's handler may remove the icon or open a menu: it runs after the
        // toolkit's own handling of the click has finished.
        QObject::connect(e->shown.get(), &QSystemTrayIcon::activated, [hWnd, id](QSystemTrayIcon::ActivationReason r) {
            // A context request becomes WM_RBUTTONUP and a double click becomes WM_LBUTTONDBLCLK.
            // A single click and any other reason send nothing.
            UINT msg = r == QSystemTrayIcon::Context       ? WM_RBUTTONUP
                       : r == QSystemTrayIcon::DoubleClick ? WM_LBUTTONDBLCLK
                                                           : 0;
            if (msg)
                PostCall([hWnd, id, msg] { Deliver(hWnd, id, msg); });
        });
    }
    // Each add or modify sets the icon and tip again from the entry and shows the icon.
    e->shown->setIcon(ImageOf(e->icon));
    e->shown->setToolTip(ToQ(e->tip));
    e->shown->show();
}

void Trace(const char* action, const TrayEntry& e)
{
    trace::Write("tray_icon", {{"action", std::string(action)}, {"id", (long long)e.id},
                               {"icon", (long long)IconResourceId(e.icon)}, {"tip", AfxGbkToUtf8(e.tip)},
                               {"template", (long long)(IsLiveRecord(e.hWnd) ? e.hWnd->templateId : 0)}});
}

} // namespace

std::vector<TrayIconView> TrayIcons()
{
    std::vector<TrayIconView> out;
    // A snapshot in which the tip is converted to UTF-8; later changes to the entries do not reach
    // it.
    for (auto& e : Entries())
        out.push_back(TrayIconView{e->hWnd, e->id, e->callbackMessage, e->icon, IconResourceId(e->icon),
                                   AfxGbkToUtf8(e->tip)});
    return out;
}

bool TrayClick(UINT id, const std::string& how)
{
    // Only "rclick" and "dblclick" are understood. Unlike a desktop click, the message is
    // delivered at once rather than posted. The first entry with this id is used, whatever its
    // window.
    UINT msg = how == "rclick" ? WM_RBUTTONUP : how == "dblclick" ? WM_LBUTTONDBLCLK : 0;
    if (!msg)
        return false;
    for (auto& e : Entries())
        if (e->id == id)
            return Deliver(e->hWnd, id, msg);
    return false;
}

} // namespace platform

using namespace platform;

BOOL Shell_NotifyIcon(DWORD dwMessage, NOTIFYICONDATA* d)
{
    // Only the two known structure sizes are accepted.
    if (!d || (d->cbSize != NOTIFYICONDATA_V1_SIZE && d->cbSize != sizeof(NOTIFYICONDATA)))
        return FALSE;
    EnsureApplication();
    TrayEntry* e = Find(d->hWnd, d->uID);
    switch (dwMessage) {
    case NIM_ADD: {
        // NIM_ADD fails for a (hWnd, uID) pair that already has an entry, and for a window that is
        // no longer alive.
        if (e || !IsLiveRecord(d->hWnd))
            return FALSE;
        auto entry = std::make_unique<TrayEntry>();
        entry->hWnd = d->hWnd;
        entry->id = d->uID;
        e = entry.get();
        Entries().push_back(std::move(entry));
        break;
    }
    case NIM_MODIFY:
    case NIM_DELETE:
        if (!e)
            return FALSE;
        break;
    default: return FALSE;
    }
    if (dwMessage == NIM_DELETE) {
        // The trace is written first because it reads the entry. Erasing the entry destroys its
        // QSystemTrayIcon, which takes the icon off the desktop.
        Trace("delete", *e);
        auto& all = Entries();
        all.erase(std::find_if(all.begin(), all.end(), [e](const auto& p) { return p.get() == e; }));
        return TRUE;
    }
    // A field changes only when its flag is set. An icon added without NIF_MESSAGE keeps
    // callbackMessage 0, and Deliver then ignores clicks on it.
    if (d->uFlags & NIF_MESSAGE)
        e->callbackMessage = d->uCallbackMessage;
    if (d->uFlags & NIF_ICON)
        e->icon = d->hIcon;
    if (d->uFlags & NIF_TIP)
        e->tip = TipOf(d);
    Trace(dwMessage == NIM_ADD ? "add" : "modify", *e);
    ShowOnDesktop(e);
    return TRUE;
}
