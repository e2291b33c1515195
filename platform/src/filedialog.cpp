// File dialogs: the toolkit's own (not the desktop's) file dialog, so it runs on any
// display and the drive can see into it, or the test desktop's script.
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTreeView>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "afxdlgs.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxwnd.h"
#include "msgbox.h"
#include "quitimpl.h"
#include "screen.h"
#include "testdesktop.h"
#include "testdrive.h"
#include "trace.h"
#include "translations.h"
#include "winpath.h"
#include "wndimpl.h"

namespace platform {

namespace {

// How a scripted dialog was answered while it stood open.
enum class Given { None, Path, Cancel };

class FileDialogWidget;

struct DialogEntry {
    FileDialogView info;
    QPointer<FileDialogWidget> dialog; // null for a dialog of the test desktop, or once its
                                  // owner window took it away
    bool scripted = false;
    size_t boxesBelow = 0; // message boxes open when it opened
    Given given = Given::None;
    std::string givenPath; // GBK
};

std::vector<DialogEntry>& OpenDialogs()
{
    static std::vector<DialogEntry> dialogs;
    return dialogs;
}

// A program's path (GBK) as the toolkit's text, and back.
QString ToToolkit(const std::string& gbk)
{
    return QString::fromStdString(AfxGbkToUtf8(gbk));
}

std::string FromToolkit(const QString& path)
{
    return AfxUtf8ToGbk(path.toStdString());
}

bool Exists(const std::string& gbk, bool& isDir)
{
    struct stat st {};
    if (stat(NativePath(gbk.c_str()).c_str(), &st) != 0)
        return false;
    isDir = S_ISDIR(st.st_mode);
    return true;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = SlashPath(path).find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The checks Windows makes before it takes a path, with its questions: true when the
// dialog may close with it. Message boxes opened here are the layer's own, so a script or
// the drive answers them as any other.
bool Acceptable(HWND owner, bool open, DWORD flags, const std::string& title, const std::string& path)
{
    bool isDir = false;
    bool exists = Exists(path, isDir);
    if (exists && isDir)
        return false;
    bool folderExists = false;
    bool folderIsDir = false;
    folderExists = Exists(FolderOf(path), folderIsDir) && folderIsDir;
    if (!folderExists && (flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) {
        MessageBox(owner, (path + "\n路径不存在。\n请检查路径是否正确，然后再试一次。").c_str(), title.c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (open && !exists && (flags & OFN_FILEMUSTEXIST)) {
        MessageBox(owner, (path + "\n找不到文件。\n请检查文件名是否正确，然后再试一次。").c_str(), title.c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!open && exists && (flags & OFN_OVERWRITEPROMPT))
        return MessageBox(owner, (path + " 已存在。\n要替换它吗？").c_str(), "确认另存为",
                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2)
            == IDYES;
    if (!exists && (flags & OFN_CREATEPROMPT))
        return MessageBox(owner, (path + " 不存在。\n要创建该文件吗？").c_str(), title.c_str(),
                          MB_YESNO | MB_ICONEXCLAMATION)
            == IDYES;
    return true;
}

// The detail list's sizes and dates in the interface's language: the toolkit's model
// writes them in the system's, English on most machines ("17 Dec 2026 20:54:48").
class InterfaceLanguageColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        enum { kSize = 1, kDate = 3 };
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != kSize && index.column() != kDate))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        if (index.column() == kSize)
            return files->isDir(source) ? QString()
                                        : chinese.formattedDataSize(files->size(source), 1,
                                                                    QLocale::DataSizeTraditionalFormat);
        return chinese.toString(files->lastModified(source), QStringLiteral("yyyy-MM-dd HH:mm"));
    }
};

// The toolkit's dialog with the checks above before it closes, so a refused path leaves
// it open as on Windows.
class FileDialogWidget : public QFileDialog {
public:
    FileDialogWidget(QWidget* parent, HWND owner, bool open, DWORD flags, const std::string& title)
        : QFileDialog(parent), m_owner(owner), m_open(open), m_flags(flags), m_title(title)
    {
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo(files[0]).isDir()) {
            QPointer<QFileDialog> self = this;
            bool ok = Acceptable(m_owner, m_open, m_flags, m_title, FromToolkit(files[0]));
            if (!self || !ok)
                return;
        }
        QFileDialog::accept();
    }

private:
    HWND m_owner;
    bool m_open;
    DWORD m_flags;
    std::string m_title;
};

// MFC's "description|pattern;pattern|...||" (or Windows' "\0"-separated form) as the
// toolkit's "description (pattern pattern)" filters.
QStringList NameFilters(LPCSTR filter)
{
    QStringList out;
    if (!filter)
        return out;
    std::vector<std::string> parts;
    for (const char* p = filter; *p; p += std::strlen(p) + 1)
        parts.emplace_back(p);
    while (parts.size() >= 2) {
        std::string description = AfxGbkToUtf8(parts[0]);
        std::string patterns = parts[1];
        parts.erase(parts.begin(), parts.begin() + 2);
        QStringList globs;
        for (const QString& glob : QString::fromStdString(patterns).split(';', Qt::SkipEmptyParts))
            // "*.*" is every file on Windows, dotted or not.
            globs << (glob.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : glob.trimmed());
        out << QString::fromStdString(description) + " (" + globs.join(' ') + ")";
    }
    return out;
}

// A scripted dialog: recorded and answered from the script; in member mode it stays
// open a while with the event loop running, as a member's does. A path the checks refuse
// leaves it open for the next answer. Returns the chosen path, or "" for a cancel.
std::string ScriptedDialog(TestDesktop* desk, HWND owner, bool open, DWORD flags, const FileDialogRecord& rec,
                           const std::string& titleGbk)
{
    desk->fileDialogs.push_back(rec);
    size_t record = desk->fileDialogs.size() - 1;
    OpenDialogs().push_back(DialogEntry{FileDialogView{rec.mode, rec.title, rec.name, rec.folder}, nullptr, true,
                                        OpenMessageBoxCount(), Given::None, {}});
    size_t entry = OpenDialogs().size() - 1;

    std::string path;
    while (true) {
        bool chosen = false;
        std::string queued;
        bool scripted = desk->TakeFileAnswer(chosen, queued);
        bool ownerGone = false;
        if (desk->memberMode && !QuitPending()) {
            bool owned = IsLiveRecord(owner);
            PumpUntil(
                [&] {
                    ownerGone = owned && !IsLiveRecord(owner);
                    return OpenDialogs()[entry].given != Given::None || ownerGone || QuitPending();
                },
                desk->memberBoxMs);
        }
        DialogEntry& e = OpenDialogs()[entry];
        if (e.given != Given::None) {
            chosen = e.given == Given::Path;
            queued = e.givenPath;
            e.given = Given::None;
        } else if (!scripted) {
            desk->ReportUnexpected("file dialog " + rec.title + ": " + rec.name);
            chosen = false;
        }
        if (!chosen || ownerGone || QuitPending() || queued.empty())
            break;
        if (Acceptable(owner, open, flags, titleGbk, queued)) {
            path = queued;
            break;
        }
    }
    OpenDialogs().pop_back();
    if (record < desk->fileDialogs.size())
        desk->fileDialogs[record].path = path;
    return path;
}

} // namespace

bool GetOpenFileDialog(FileDialogView& dialog)
{
    if (OpenDialogs().empty())
        return false;
    dialog = OpenDialogs().back().info;
    return true;
}

bool FileDialogOnTop()
{
    return !OpenDialogs().empty() && OpenMessageBoxCount() <= OpenDialogs().back().boxesBelow;
}

bool ChooseOpenFileDialogPath(const std::string& gbkPath)
{
    if (OpenDialogs().empty())
        return false;
    DialogEntry& e = OpenDialogs().back();
    if (e.scripted) {
        // Its loop sees the choice and checks it.
        e.given = Given::Path;
        e.givenPath = gbkPath;
        return true;
    }
    QPointer<FileDialogWidget> dialog = e.dialog;
    if (!dialog)
        return false;
    // Typed into the file-name box: the toolkit's selectFile leaves a box that has the
    // focus alone. Rows selected in the list would win over the typed name, so they go.
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    if (QLineEdit* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(ToToolkit(gbkPath));
    else
        dialog->selectFile(ToToolkit(gbkPath));
    if (dialog)
        dialog->accept();
    return true;
}

bool CancelOpenFileDialog()
{
    if (OpenDialogs().empty())
        return false;
    DialogEntry& e = OpenDialogs().back();
    if (e.scripted) {
        e.given = Given::Cancel;
        return true;
    }
    if (!e.dialog)
        return false;
    e.dialog->reject();
    return true;
}

bool GetOpenFileDialogRows(FileDialogRowsView& view)
{
    view = FileDialogRowsView();
    if (OpenDialogs().empty() || !OpenDialogs().back().dialog)
        return false;
    auto* list = OpenDialogs().back().dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list || !list->model())
        return false;
    const QAbstractItemModel* model = list->model();
    const QModelIndex root = list->rootIndex();
    view.columnsWhole = true;
    for (int c = 0; c < model->columnCount(root); ++c) {
        if (list->isColumnHidden(c))
            continue;
        view.headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        if (list->columnWidth(c) < static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c))
            view.columnsWhole = false;
    }
    for (int r = 0; r < model->rowCount(root); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < model->columnCount(root); ++c)
            if (!list->isColumnHidden(c))
                row.push_back(model->index(r, c, root).data().toString().toStdString());
        view.rows.push_back(row);
    }
    return true;
}

bool SaveOpenFileDialogImage(const std::string& path)
{
    return !OpenDialogs().empty() && SavePictureWithTitleBar(OpenDialogs().back().dialog, path);
}

} // namespace platform

using namespace platform;

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.Flags = dwFlags;
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (lpszFileName) {
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
        m_szFileName[sizeof m_szFileName - 1] = '\0';
    }
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFilter) {
        // MFC's '|' separators become the '\0's Windows reads.
        std::string filter = lpszFilter;
        for (char& c : filter)
            if (c == '|')
                c = '\0';
        filter.push_back('\0');
        m_strFilter = CString(filter);
        m_ofn.lpstrFilter = m_strFilter;
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    EnsureApplication();
    LetPointerGo();
    bool open = m_bOpenFileDialog != FALSE;
    DWORD flags = m_ofn.Flags;
    std::string titleGbk = m_ofn.lpstrTitle && *m_ofn.lpstrTitle ? m_ofn.lpstrTitle : open ? "打开" : "另存为";
    std::string nameGbk;
    if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0)
        nameGbk = std::string(m_ofn.lpstrFile, strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile));
    std::string folderGbk = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    HWND owner = m_ofn.hwndOwner;
    if (!owner && m_pParentWnd)
        owner = m_pParentWnd->m_hWnd;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : nullptr;
    }

    FileDialogRecord rec{open ? "open" : "save", AfxGbkToUtf8(titleGbk), AfxGbkToUtf8(nameGbk),
                         AfxGbkToUtf8(folderGbk), flags, {}};
    trace::Write("filedialog", {{"mode", rec.mode}, {"title", rec.title}, {"name", rec.name}});

    std::string chosen;
    if (TestDesktop* desk = TestDesktop::Active()) {
        chosen = ScriptedDialog(desk, owner, open, flags, rec, titleGbk);
    } else {
        LoadToolkitTranslations();
        QWidget* parent = IsLiveRecord(owner) && owner->widget ? owner->widget->window() : nullptr;
        // On the heap: the owner window may be destroyed while the dialog is open (a timer
        // in its loop), and the toolkit then deletes the dialog with it.
        QPointer<FileDialogWidget> dialog = new FileDialogWidget(parent, owner, open, flags, titleGbk);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setProxyModel(new InterfaceLanguageColumns(dialog));
        dialog->setViewMode(QFileDialog::Detail);
        // Every column shows its texts whole; the name takes what is left.
        if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        dialog->resize(std::max(dialog->width(), 720), std::max(dialog->height(), 440));
        // Overwriting is asked by the checks, in a box of the layer's own.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog->setWindowModality(Qt::ApplicationModal);
        // A dialog a program opens on a timer or for a datagram leaves the member's
        // keyboard where it is, as a box does.
        PrepareShowByForegroundRule(dialog);
        dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Whether the file must exist is the checks' business too; the toolkit's own
        // refusal would be a box nothing outside the toolkit sees.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setWindowTitle(QString::fromStdString(rec.title));
        if (!parent)
            CentreOnScreen(dialog);
        if (m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt)
            dialog->setDefaultSuffix(ToToolkit(m_ofn.lpstrDefExt));
        QStringList filters = NameFilters(m_ofn.lpstrFilter);
        if (!filters.isEmpty()) {
            dialog->setNameFilters(filters);
            int index = m_ofn.nFilterIndex > 0 ? (int)m_ofn.nFilterIndex - 1 : 0;
            if (index < filters.size())
                dialog->selectNameFilter(filters[index]);
        }
        if (!folderGbk.empty())
            dialog->setDirectory(ToToolkit(folderGbk));
        if (!nameGbk.empty())
            dialog->selectFile(ToToolkit(nameGbk));
        rec.folder = dialog->directory().absolutePath().toStdString();
        OpenDialogs().push_back(
            DialogEntry{FileDialogView{rec.mode, rec.title, rec.name, rec.folder}, dialog,
                        false, OpenMessageBoxCount(), Given::None, {}});
        int r = ExecModalBox(dialog);
        if (dialog && r == QDialog::Accepted && dialog->selectedFiles().size() == 1)
            chosen = FromToolkit(dialog->selectedFiles()[0]);
        delete dialog.data();
        OpenDialogs().pop_back();
    }

    INT_PTR result = IDCANCEL;
    if (!chosen.empty() && m_ofn.lpstrFile && chosen.size() < m_ofn.nMaxFile) {
        // The program's buffer gets the path; one too small for it fails the dialog as
        // Windows does.
        std::memcpy(m_ofn.lpstrFile, chosen.c_str(), chosen.size() + 1);
        size_t slash = SlashPath(chosen).find_last_of('/');
        size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
        std::string name = chosen.substr(nameAt);
        size_t dot = name.find_last_of('.');
        m_ofn.nFileOffset = (WORD)nameAt;
        m_ofn.nFileExtension = (WORD)(dot == std::string::npos ? chosen.size() : nameAt + dot + 1);
        if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > 0) {
            std::strncpy(m_ofn.lpstrFileTitle, name.c_str(), m_ofn.nMaxFileTitle - 1);
            m_ofn.lpstrFileTitle[m_ofn.nMaxFileTitle - 1] = '\0';
        }
        m_strPathName = chosen;
        result = IDOK;
    } else {
        m_strPathName.Empty();
    }
    trace::Write("filedialog_answer",
                 {{"title", rec.title}, {"answer", result == IDOK ? "ok" : "cancel"}, {"path", AfxGbkToUtf8(m_strPathName)}});
    return result;
}

CString CFileDialog::GetPathName() const
{
    return m_strPathName;
}

CString CFileDialog::GetFileName() const
{
    const std::string& path = m_strPathName.str();
    size_t slash = SlashPath(path).find_last_of('/');
    return CString(slash == std::string::npos ? path : path.substr(slash + 1));
}

CString CFileDialog::GetFileExt() const
{
    std::string name = GetFileName().str();
    size_t dot = name.find_last_of('.');
    return CString(dot == std::string::npos ? std::string() : name.substr(dot + 1));
}

CString CFileDialog::GetFileTitle() const
{
    std::string name = GetFileName().str();
    size_t dot = name.find_last_of('.');
    return CString(dot == std::string::npos ? name : name.substr(0, dot));
}

CString CFileDialog::GetFolderPath() const
{
    const std::string& path = m_strPathName.str();
    if (path.empty())
        return CString();
    return CString(FolderOf(path));
}
