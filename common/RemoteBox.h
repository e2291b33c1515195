// Message boxes that a remote datagram raises. Datagrams keep arriving while a box is
// open, so a box of one kind is open at most once at a time; the same kind raised again
// meanwhile is dropped (and counted), never nested.
#pragma once

#include "afxtypes.h"

// Shows the box as MessageBox does unless a box of kind is open already; then it shows
// nothing and returns 0. kind is any fixed text naming the box (for example its code).
int MessageBoxOnce(const char* kind, HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT type);

// How many boxes of kind were dropped because one was open.
int DroppedBoxes(const char* kind);

// Forgets every open kind and count (for tests that start afresh).
void ResetRemoteBoxes();
