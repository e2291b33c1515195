// The message box that is open now, for the drive socket.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace platform {

// Saves a picture of a dialog the toolkit draws (a message box, a file dialog) as PNG,
// with a plain title bar holding its caption above it: drawn without a window manager
// there is no frame.
bool SavePictureWithTitleBar(QWidget* dialog, const std::string& path);

struct OpenMessageBox {
    std::string caption; // UTF-8
    std::string text;    // UTF-8
    std::vector<std::string> buttons; // "ok", "cancel", "yes", "no"
};

// The innermost open message box, or null.
const OpenMessageBox* CurrentMessageBox();
// How many message boxes are open, nested (scripted ones included).
size_t OpenMessageBoxCount();
// Answers the innermost open box with "ok", "cancel", "yes" or "no"; false when there is
// no box or it has no such button. A scripted box of the test desktop takes the answer
// too, and closes.
bool AnswerMessageBox(const std::string& button);
// What the innermost box shows the member: its buttons' texts in the order of buttons
// (UTF-8, the mnemonic marks left out, as they are drawn) and the title its window shows
// ("" when its window has no title bar), its width and the width its title's text takes
// in the title bar's font. False when no box is open or the innermost one is scripted (it
// has no window).
bool MessageBoxLook(std::vector<std::string>& buttonTexts, std::string& title, int& width, int& titleTextWidth);
// The width a dialog's title text takes in the title bar's font.
int TitleTextWidth(const QWidget* dialog);
// Renders the innermost box, as the member sees it, into a PNG file; false when no real
// box is open or the file could not be written.
bool SaveMessageBoxImage(const std::string& path);

} // namespace platform
