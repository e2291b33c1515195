// The in-process access to the open message box (the menu and tray parts live beside
// the menus and the tray).
#include "testdrive.h"

#include "msgbox.h"

namespace platform {

bool GetOpenMessageBox(MessageBoxView& box)
{
    const OpenMessageBox* open = CurrentMessageBox();
    if (!open)
        return false;
    box = MessageBoxView{open->caption, open->text, open->buttons, {}, {}};
    MessageBoxLook(box.buttonTexts, box.title, box.width, box.titleTextWidth);
    return true;
}

bool AnswerOpenMessageBox(const std::string& button)
{
    return AnswerMessageBox(button);
}

bool SaveOpenMessageBoxImage(const std::string& path)
{
    return SaveMessageBoxImage(path);
}

} // namespace platform
