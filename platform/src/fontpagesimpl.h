// The font files' pages, given back once painting has stopped (fontpages.cpp).
#pragma once

namespace platform {

// Watches the loop: when it is about to wait after a paint, the font files' pages go.
void StartFontPageRelease();
// A window painted: its glyphs may have mapped pages of a font file.
void NotePainted();
// Drops the pages of every font file mapped for reading from the program's map now.
void ReleaseFontPages();

} // namespace platform
