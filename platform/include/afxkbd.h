// The keyboard state as the programs see it: a modelled keyboard of this process, fed by
// the window layer from real key events and by synthesised key events (keybd_event).
// Each key has a pressed bit and a toggle bit that flips at every press; the toggle bit
// of Scroll Lock is the Scroll Lock light.
#pragma once

#include "afxtypes.h"

typedef short SHORT;
typedef uintptr_t ULONG_PTR;

// Virtual keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

// keybd_event flags.
#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002

// The key's state: the high bit (a negative value) while pressed, bit 0 when toggled.
SHORT GetKeyState(int nVirtKey);
// The same pressed bit, for code that polls a key outside message handling.
SHORT GetAsyncKeyState(int vKey);
// Copies the 256 key states (0x80 pressed, 0x01 toggled) into lpKeyState.
BOOL GetKeyboardState(BYTE* lpKeyState);
// Replaces the 256 key states.
BOOL SetKeyboardState(BYTE* lpKeyState);
// A synthesised press (or release, with KEYEVENTF_KEYUP) of the key bVk.
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo);

namespace platform {

// A real press or release of the key vk (a press of a held key does not toggle it).
// A left or right Shift, Ctrl or Alt also moves the key that stands for both sides.
void SetKeyDown(int vk, bool down);
// True while the Scroll Lock light is on.
bool IsScrollLockOn();

} // namespace platform
