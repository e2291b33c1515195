// Message boxes: modal boxes with the Windows styles and answers.
#pragma once

#include "afxtypes.h"

// Shows a modal box owned by hWnd (may be null) and returns the button chosen
// (IDOK, IDCANCEL, IDYES, IDNO).
int MessageBox(HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT type);

// A box with the program's title as its caption.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
