// Message boxes that a remote datagram raises. Datagrams keep arriving while a box is
// open, so a box of one kind is open at most once at a time; the same kind raised again
// meanwhile is dropped, never nested, or, where each box matters, waits its turn behind
// the open one.
#pragma once

#include <functional>

#include "afxstr.h"
#include "afxtypes.h"

class CWnd;

// Shows the box as MessageBox does unless a box of kind is open already; then it shows
// nothing and returns 0. kind is any fixed text naming the box (for example its code).
int MessageBoxOnce(const char* kind, HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT type);

// Boxes of one kind that wait behind an open one at most; more are dropped.
constexpr int kQueuedBoxesPerKind = 16;

// Shows the box on owner as MessageBox does and then calls answered with the answer;
// while a box of kind is open, the box waits instead and opens, in turn, once those before
// it are answered. A box whose owner has gone by its turn is not shown, and answered runs
// only while the owner lives.
void MessageBoxQueued(const char* kind, CWnd* owner, const CString& text, const CString& caption, UINT type,
                      std::function<void(int)> answered);

// Forgets every open kind and queued box (for tests that start afresh).
void ResetRemoteBoxes();
