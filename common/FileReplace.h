// Rewriting a small file whole, so that a reader finds either the old content or the new
// one, never a half-written file.
#pragma once

#include "afxstr.h"

// Writes bytes to path + ".new" and renames it over path (made when missing). False, with
// path as it was and no ".new" left behind, when any step fails.
bool ReplaceFileBytes(const CString& path, const CString& bytes);
