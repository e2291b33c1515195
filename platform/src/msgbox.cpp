// Message boxes: real modal boxes, or the test desktop's script.
#include "msgbox.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <vector>

#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxwnd.h"
#include "quitimpl.h"
#include "screen.h"
#include "testdesktop.h"
#include "trace.h"
#include "translations.h"
#include "wndimpl.h"

namespace platform {

namespace {

struct BoxEntry {
    OpenMessageBox info;
    QPointer<QMessageBox> box; // gone when its owner window was destroyed meanwhile; null
                               // for a box of the test desktop
    bool scripted = false;     // a box of the test desktop
    int answered = 0;          // its answer given through AnswerMessageBox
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

// A text as the toolkit draws it: "&" marks the mnemonic, "&&" is an ampersand.
std::string WithoutMnemonic(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); i++) {
        if (text[i] == '&' && i + 1 < text.size())
            i++;
        shown += text[i];
    }
    return shown.toStdString();
}

// A box of the test desktop: recorded and answered from the script. In member mode it
// stays open a while first, the event loop running, as a member's box does; it closes
// sooner when answered, when the program quits, or when its owner window goes (as a
// real box goes with its owner, answering its last button).
int ScriptedBox(TestDesktop* desk, HWND hWnd, const MessageBoxRecord& rec, const std::vector<std::string>& buttons)
{
    desk->messageBoxes.push_back(rec);
    size_t record = desk->messageBoxes.size() - 1;
    OpenBoxes().push_back(BoxEntry{OpenMessageBox{rec.caption, rec.text, buttons}, nullptr, true, 0});
    size_t entry = OpenBoxes().size() - 1;

    int answer = 0;
    bool scripted = desk->TakeAnswer(rec, answer);
    bool ownerGone = false;
    if (desk->memberMode && !QuitPending()) {
        bool owned = IsLiveRecord(hWnd);
        PumpUntil(
            [&] {
                ownerGone = owned && !IsLiveRecord(hWnd);
                return OpenBoxes()[entry].answered != 0 || ownerGone || QuitPending();
            },
            desk->memberBoxMs);
    }
    int given = OpenBoxes()[entry].answered;
    OpenBoxes().pop_back();

    if (!scripted && given == 0)
        desk->ReportUnexpected("message box " + rec.caption + ": " + rec.text);
    if (given != 0)
        answer = given;
    else if (desk->memberMode && (ownerGone || QuitPending()))
        answer = AnswerOf(buttons.back());
    // The test may have cleared the records meanwhile.
    if (record < desk->messageBoxes.size())
        desk->messageBoxes[record].answer = answer;
    return answer;
}

// What a title bar holds besides its text: the window's icon, and the buttons a window
// manager draws whatever the window asks (iconify, maximise and close under openbox),
// each with its margins, and the space a manager leaves around the title before it cuts
// it short.
constexpr int kTitleBarFurniture = 120;

// A box is at least as wide as its caption needs: a short text ("传送完成！") would
// otherwise make a box whose title bar shows "…" or nothing. The toolkit sizes its box
// from its layout, so the caption's width goes in as a row of its own.
void FitCaption(QMessageBox* box)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    int want = TitleTextWidth(box) + kTitleBarFurniture;
    grid->addItem(new QSpacerItem(want - grid->contentsMargins().left() - grid->contentsMargins().right(), 0,
                                  QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int TitleTextWidth(const QWidget* dialog)
{
    // Title bars commonly draw their text bold, and in the window manager's own face, a
    // sans face whose letters are wider than the dialog font's: the wider of the two.
    QFont font = dialog->font();
    font.setBold(true);
    QFont sans(QStringLiteral("Sans"));
    sans.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 9);
    sans.setBold(true);
    const QString& title = dialog->windowTitle();
    return std::max(QFontMetrics(font).horizontalAdvance(title), QFontMetrics(sans).horizontalAdvance(title));
}

const OpenMessageBox* CurrentMessageBox()
{
    return OpenBoxes().empty() ? nullptr : &OpenBoxes().back().info;
}

size_t OpenMessageBoxCount()
{
    return OpenBoxes().size();
}

bool AnswerMessageBox(const std::string& button)
{
    if (OpenBoxes().empty())
        return false;
    BoxEntry& e = OpenBoxes().back();
    bool has = false;
    for (const std::string& x : e.info.buttons)
        has = has || x == button;
    if (!has)
        return false;
    if (e.scripted) {
        // Its loop sees the answer and closes it.
        e.answered = AnswerOf(button);
        return true;
    }
    QAbstractButton* b = e.box ? e.box->button(StandardOf(button)) : nullptr;
    if (!b)
        return false;
    b->click();
    return true;
}

bool MessageBoxLook(std::vector<std::string>& buttonTexts, std::string& title, int& width, int& titleTextWidth)
{
    if (OpenBoxes().empty() || !OpenBoxes().back().box)
        return false;
    const BoxEntry& e = OpenBoxes().back();
    buttonTexts.clear();
    for (const std::string& b : e.info.buttons) {
        QAbstractButton* button = e.box->button(StandardOf(b));
        buttonTexts.push_back(button ? WithoutMnemonic(button->text()) : std::string());
    }
    Qt::WindowFlags flags = e.box->windowFlags();
    bool titled = e.box->isWindow() && e.box->windowType() == Qt::Dialog && (flags & Qt::WindowTitleHint)
        && !(flags & Qt::FramelessWindowHint);
    title = titled ? e.box->windowTitle().toStdString() : std::string();
    width = e.box->width();
    titleTextWidth = TitleTextWidth(e.box);
    return true;
}

bool SavePictureWithTitleBar(QWidget* dialog, const std::string& path)
{
    if (!dialog)
        return false;
    QPixmap face = dialog->grab();
    if (face.isNull())
        return false;
    QFont font = dialog->font();
    int bar = QFontMetrics(font).height() + 12;
    QPixmap picture(face.width(), face.height() + bar);
    picture.fill(QColor(0xD6, 0xDF, 0xF7));
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(8, 0, face.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, dialog->windowTitle());
    painter.drawPixmap(0, bar, face);
    painter.end();
    return picture.save(QString::fromStdString(path), "PNG");
}

bool SaveMessageBoxImage(const std::string& path)
{
    return !OpenBoxes().empty() && SavePictureWithTitleBar(OpenBoxes().back().box, path);
}

} // namespace platform

using namespace platform;

int MessageBox(HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT type)
{
    EnsureApplication();
    LetPointerGo();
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
        answer = ScriptedBox(desk, hWnd, rec, buttons);
    } else {
        LoadToolkitTranslations();
        QWidget* owner = IsLiveRecord(hWnd) && hWnd->widget ? hWnd->widget->window() : nullptr;
        // On the heap: the owner window may be destroyed while the box is open (a timer in
        // the box's loop), and the toolkit then deletes the box with it.
        QPointer<QMessageBox> box = new QMessageBox(owner);
        // The caption is the box's title bar, owned or not: a titled top-level dialog of
        // its own, never a sheet on its owner (which shows no title).
        box->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                            | Qt::MSWindowsFixedSizeDialogHint);
        box->setWindowModality(Qt::ApplicationModal);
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
        FitCaption(box);
        if (!owner)
            CentreOnScreen(box);
        // A box a datagram raises while the member works in another program comes to the
        // front without taking his keyboard.
        PrepareShowByForegroundRule(box);
        OpenBoxes().push_back(BoxEntry{OpenMessageBox{rec.caption, rec.text, buttons}, box, false, 0});
        int r = ExecModalBox(box);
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
