// The message box that is open now, for the drive socket.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct OpenMessageBox {
    std::string caption; // UTF-8
    std::string text;    // UTF-8
    std::vector<std::string> buttons; // "ok", "cancel", "yes", "no"
};

// The innermost open message box, or null.
const OpenMessageBox* CurrentMessageBox();
// Answers the innermost open box with "ok", "cancel", "yes" or "no"; false when there is
// no box or it has no such button.
bool AnswerMessageBox(const std::string& button);

} // namespace platform
