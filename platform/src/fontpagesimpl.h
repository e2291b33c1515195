// The font files' pages, given back once painting has stopped (fontpages.cpp).
#pragma once

namespace platform {

// A window painted: its glyphs may have mapped pages of a font file, which go when the
// loop is about to wait.
void NotePainted();
// Drops the pages of every font file mapped for reading from the program's map now.
void ReleaseFontPages();

} // namespace platform
