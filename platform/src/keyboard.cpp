// The modelled keyboard state.
#include "afxkbd.h"

#include <cstring>
#include <mutex>

#include "trace.h"

namespace {

std::mutex g_mutex;
// One byte per virtual key, all zero at start and guarded by g_mutex: bit 0x80 means the key is
// held down, bit 0x01 is its toggle state, and no other bit is ever set.
BYTE g_keys[256] = {};

// Applies one press or release under the lock.
void Apply(int vk, bool down)
{
    // Masking with 0xFF keeps any int inside the 256-byte table.
    BYTE& k = g_keys[vk & 0xFF];
    if (down) {
        // The toggle flips only on an up-to-down transition, so repeated downs while the key is
        // held, as from auto-repeat, flip it once.
        if (!(k & 0x80))
            k ^= 0x01;
        k |= 0x80;
    } else {
        k &= (BYTE)~0x80;
    }
}

// The key that stands for both sides of vk, or 0.
int BothSides(int vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return 0;
    }
}

// Runs change under the lock, then writes a trace line when the Scroll Lock light moved.
template <typename Change>
void Update(Change change)
{
    bool before, after;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Reading the light before and after under the same lock means the comparison sees only
        // this change; the trace is written after the lock is released.
        before = g_keys[VK_SCROLL] & 0x01;
        change();
        after = g_keys[VK_SCROLL] & 0x01;
    }
    if (before != after)
        platform::trace::Write("scroll_lock", {{"on", after}});
}

} // namespace

SHORT GetKeyState(int nVirtKey)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    BYTE k = g_keys[nVirtKey & 0xFF];
    // A held key with its toggle on (byte 0x81) gives 0x8001, which is negative as a SHORT; an up,
    // untoggled key gives 0.
    return (SHORT)(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vKey)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Only the down state is reported here, never the toggle bit.
    return (SHORT)((g_keys[vKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* lpKeyState)
{
    if (!lpKeyState)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    std::memcpy(lpKeyState, g_keys, sizeof g_keys);
    return TRUE;
}

BOOL SetKeyboardState(BYTE* lpKeyState)
{
    if (!lpKeyState)
        return FALSE;
    Update([&] {
        for (int i = 0; i < 256; ++i)
            g_keys[i] = lpKeyState[i] & 0x81;
    });
    return TRUE;
}

void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, ULONG_PTR)
{
    platform::SetKeyDown(bVk, !(dwFlags & KEYEVENTF_KEYUP));
}

namespace platform {

void SetKeyDown(int vk, bool down)
{
    // Zero and values outside 1..255 are ignored rather than masked.
    if (vk <= 0 || vk > 0xFF)
        return;
    Update([&] {
        Apply(vk, down);
        // The combined key follows both sides: with both shifts down, releasing left Shift leaves
        // VK_SHIFT down because right Shift is still down.
        if (int both = BothSides(vk)) {
            bool left = false, right = false;
            switch (both) {
            case VK_SHIFT: left = g_keys[VK_LSHIFT] & 0x80; right = g_keys[VK_RSHIFT] & 0x80; break;
            case VK_CONTROL: left = g_keys[VK_LCONTROL] & 0x80; right = g_keys[VK_RCONTROL] & 0x80; break;
            // BothSides returns only three values, so the default case is VK_MENU.
            default: left = g_keys[VK_LMENU] & 0x80; right = g_keys[VK_RMENU] & 0x80; break;
            }
            Apply(both, left || right);
        }
    });
}

bool IsScrollLockOn()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_keys[VK_SCROLL] & 0x01;
}

} // namespace platform
