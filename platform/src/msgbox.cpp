// Message boxes: real modal boxes, or the test desktop's script.
#include "msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <vector>

#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxwnd.h"
#include "testdesktop.h"
#include "trace.h"
#include "wndimpl.h"

namespace platform {

namespace {

struct BoxEntry {
    OpenMessageBox info;
    QPointer<QMessageBox> box; // gone when its owner window was destroyed meanwhile
};

std::vector<BoxEntry>& OpenBoxes()
{
    static std::vector<BoxEntry> boxes;
    return boxes;
}

std::vector<std::string> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {"ok", "cancel"};
    case MB_YESNOCANCEL: return {"yes", "no", "cancel"};
    case MB_YESNO: return {"yes", "no"};
    default: return {"ok"};
    }
}

int AnswerOf(const std::string& b)
{
    if (b == "ok")
        return IDOK;
    if (b == "cancel")
        return IDCANCEL;
    if (b == "yes")
        return IDYES;
    if (b == "no")
        return IDNO;
    return 0;
}

QMessageBox::StandardButton StandardOf(const std::string& b)
{
    if (b == "ok")
        return QMessageBox::Ok;
    if (b == "cancel")
        return QMessageBox::Cancel;
    if (b == "yes")
        return QMessageBox::Yes;
    return QMessageBox::No;
}

std::string NameOfAnswer(int a)
{
    switch (a) {
    case IDOK: return "ok";
    case IDCANCEL: return "cancel";
    case IDYES: return "yes";
    case IDNO: return "no";
    default: return "none";
    }
}

} // namespace

const OpenMessageBox* CurrentMessageBox()
{
    return OpenBoxes().empty() ? nullptr : &OpenBoxes().back().info;
}

bool AnswerMessageBox(const std::string& button)
{
    if (OpenBoxes().empty())
        return false;
    BoxEntry& e = OpenBoxes().back();
    QAbstractButton* b = e.box ? e.box->button(StandardOf(button)) : nullptr;
    bool has = false;
    for (const std::string& x : e.info.buttons)
        has = has || x == button;
    if (!has || !b)
        return false;
    b->click();
    return true;
}

} // namespace platform

using namespace platform;

int MessageBox(HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT type)
{
    EnsureApplication();
    std::string captionGbk = caption ? caption : "错误";
    MessageBoxRecord rec{AfxGbkToUtf8(captionGbk), AfxGbkToUtf8(std::string(text ? text : "")), type, 0};
    std::vector<std::string> buttons = ButtonsOf(type);
    std::string buttonList;
    for (const std::string& b : buttons)
        buttonList += (buttonList.empty() ? "" : ",") + b;
    trace::Write("msgbox", {{"caption", rec.caption}, {"text", rec.text}, {"buttons", buttonList},
                            {"style", (long long)type}});

    int answer = 0;
    if (TestDesktop* desk = TestDesktop::Active()) {
        desk->messageBoxes.push_back(rec);
        answer = desk->NextAnswer(desk->messageBoxes.back());
        desk->messageBoxes.back().answer = answer;
    } else {
        QWidget* owner = IsLiveRecord(hWnd) && hWnd->widget ? hWnd->widget->window() : nullptr;
        // On the heap: the owner window may be destroyed while the box is open (a timer in
        // the box's loop), and the toolkit then deletes the box with it.
        QPointer<QMessageBox> box = new QMessageBox(owner);
        box->setWindowTitle(QString::fromStdString(rec.caption));
        box->setText(QString::fromStdString(rec.text));
        switch (type & MB_ICONMASK) {
        case MB_ICONSTOP: box->setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box->setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
        default: box->setIcon(QMessageBox::NoIcon); break;
        }
        QMessageBox::StandardButtons sb;
        for (const std::string& b : buttons)
            sb |= StandardOf(b);
        box->setStandardButtons(sb);
        if ((type & MB_DEFBUTTON2) && buttons.size() > 1)
            box->setDefaultButton(StandardOf(buttons[1]));
        else
            box->setDefaultButton(StandardOf(buttons[0]));
        // Esc and the close box answer cancel where there is one, as Windows does.
        if ((type & MB_TYPEMASK) == MB_OK)
            box->setEscapeButton(QMessageBox::Ok);
        OpenBoxes().push_back(BoxEntry{OpenMessageBox{rec.caption, rec.text, buttons}, box});
        int r = box->exec();
        delete box.data();
        OpenBoxes().pop_back();
        switch (r) {
        case QMessageBox::Ok: answer = IDOK; break;
        case QMessageBox::Cancel: answer = IDCANCEL; break;
        case QMessageBox::Yes: answer = IDYES; break;
        case QMessageBox::No: answer = IDNO; break;
        default: answer = AnswerOf(buttons.back()); break;
        }
    }
    trace::Write("msgbox_answer", {{"caption", rec.caption}, {"answer", NameOfAnswer(answer)}});
    return answer;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    const char* caption = app && app->m_pszAppName && *app->m_pszAppName ? app->m_pszAppName : "";
    return MessageBox(main ? main->m_hWnd : nullptr, text, caption, type);
}
