// The in-process access to the open message box (the menu and tray parts live beside
// the menus and the tray).
#include "testdrive.h"

#include <QCoreApplication>
#include <QEvent>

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

void FinishAskedPaints()
{
    // A change of a window asks its top-level window for a repaint with a posted update
    // request, which the loop sends after the events before it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

} // namespace platform
