// The exit: the two questions about private files, the chat windows and the server
// told, the socket released and the window closed.
#include "VornasilDlg.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "CardSlotStore.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "UnreadTranscripts.h"
#include "WireCodes.h"
#include "afxerr.h"
#include "afxfile.h"
#include "afxloop.h"
#include "afxmsgbox.h"

namespace {

// The member's own hand-over and state files, deleted in this order (the card-slot file
// twice, as a publisher may have rewritten it meanwhile).
const char* const kPrivateFiles[] = {"ps_data.ini",   "FileC1Con.ini", "ip.ini",      "osterbalk.ini",
                                     "Selvonyra.ini", "my_data.ini",   "set_att.ini", "ps_data.ini"};

// True when name is a transcript of the member: "<own ID>_<peer ID>.txt", the peer ID
// one to six letters or digits.
bool IsOwnTranscript(const CString& name, const CString& ownId)
{
    CString prefix = ownId + "_";
    if (ownId.IsEmpty() || name.Left(prefix.GetLength()) != prefix || name.Right(4).CompareNoCase(".txt") != 0)
        return false;
    CString peer = name.Mid(prefix.GetLength(), name.GetLength() - prefix.GetLength() - 4);
    if (peer.IsEmpty() || peer.GetLength() > 6)
        return false;
    for (int i = 0; i < peer.GetLength(); i++)
        if (!std::isalnum((unsigned char)peer[i]))
            return false;
    return true;
}

// How long the exit waits for the chat windows it told to close to let their
// transcripts go.
constexpr int kChatWindowsCloseMs = 5000;
// The ending of a temporary file a rewrite left behind when it was cut off.
const char* const kTemporarySuffix = ".new";

// True when name is one of the files the member's private files are: a transcript of
// his, the count of its records he has not seen, a copy of a damaged card-slot file, a
// private file, or the temporary a rewrite of any of them left behind.
bool IsPrivateFile(const CString& name, const CString& ownId)
{
    const int n = CString(kTemporarySuffix).GetLength();
    const CString base = name.GetLength() > n && name.Right(n) == kTemporarySuffix ? name.Left(name.GetLength() - n) : name;
    if (IsOwnTranscript(base, ownId) || IsCardSlotFileCopy(base)
        || (!ownId.IsEmpty() && base == UnreadRecordsFileName(ownId)))
        return true;
    if (base == name)
        return false;
    for (const char* privateName : kPrivateFiles)
        if (base == privateName)
            return true;
    return false;
}

void ReportUnreadable(HWND hOwner, const char* fileName)
{
    MessageBox(hOwner, CString(fileName) + "文件初始化文件无法读取！", "提示信息", MB_ICONINFORMATION);
}

} // namespace

void CVornasilDlg::OnCancel()
{
    if (m_nLoginState != 0 && m_bExitNoPrompt == 0) {
        if (MessageBox(m_hWnd, "退出并删除私人信息（对话记录、发布信息等）？", "提示信息", MB_OKCANCEL | MB_ICONINFORMATION)
                == IDOK
            && MessageBox(m_hWnd, "确定删除？", "提示信息", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK) {
            // A file that could not be written abandons the exit: the window stays.
            if (!DeletePrivateFiles())
                return;
        }
    }

    TellChatWindowsToClose();
    if (m_nLoginState != 0) {
        CString logout = kCodeLoginOutCancel + Member().id;
        m_session.Link().SendToServer(logout, kServerPortStore, kServerHost);
        m_session.Link().SendToServer(logout, kServerPortQuery, kServerHost);
    }
    m_session.Link().Close();
    CDialog::OnCancel();
}

void CVornasilDlg::OnEndSession(BOOL bEnding)
{
    // The system is ending the program: it leaves as its exit does and signs out, but
    // asks nothing about the private files, as no one may be there to answer.
    if (bEnding)
        ExitWithoutPrompt();
}

void CVornasilDlg::TellChatWindowsToClose()
{
    if (m_bChatWindowsTold || !m_session.Link().IsOpen())
        return;
    m_bChatWindowsTold = 1;
    CString leave = kCodeShortMainCancel + Member().id;
    for (const ChatSlot& slot : m_session.Chats())
        // A window that has not registered yet has no port to tell.
        if (slot.inUse == 1 && slot.port != 0)
            m_session.Link().Send(leave, (UINT)slot.port, Member().ownIp);
}

BOOL CVornasilDlg::DeletePrivateFiles()
{
    // From now on no message is written into a transcript (nor acknowledged): the files
    // are about to go.
    m_bDeletingPrivateFiles = 1;
    // A chat window holds its transcript while it runs, and a held file cannot be
    // deleted: the windows go first.
    TellChatWindowsToClose();

    // The private files there are now, then the fixed ones in this order (the card-slot
    // file twice, as a publisher may have rewritten it meanwhile).
    std::vector<CString> names;
    auto findPrivateFiles = [&] {
        CFileFind finder;
        BOOL more = finder.FindFile(ProgramFolder() + "*");
        while (more) {
            more = finder.FindNextFile();
            if (!finder.IsDirectory() && IsPrivateFile(finder.GetFileName(), Member().id))
                names.push_back(finder.GetFileName());
        }
        for (const char* name : kPrivateFiles)
            names.push_back(name);
    };
    findPrivateFiles();

    // Deletes what is left; true once nothing is, but for files missing by now.
    std::vector<CString> left;
    auto deleteLeft = [&] {
        left.clear();
        for (const CString& name : names)
            if (!DeleteFile(ProgramFolder() + name) && GetLastError() != ERROR_FILE_NOT_FOUND
                && std::find(left.begin(), left.end(), name) == left.end())
                left.push_back(name);
        names = left;
        return left.empty();
    };
    if (!deleteLeft()) {
        // The chat windows close on their own time; the event loop runs meanwhile.
        std::weak_ptr<void> alive = LifeToken();
        platform::PumpUntil([&] { return alive.expired() || deleteLeft(); }, kChatWindowsCloseMs);
        if (alive.expired())
            return FALSE;
        // A window still starting when the exit began may have made its transcript since.
        findPrivateFiles();
        deleteLeft();
    }
    if (!left.empty()) {
        CString text = "以下文件无法删除：";
        for (const CString& name : left)
            text += "\r\n" + name;
        std::weak_ptr<void> alive = LifeToken();
        MessageBox(m_hWnd, text, "提示信息", MB_ICONINFORMATION);
        if (alive.expired())
            return FALSE;
    }

    CFile backup;
    if (!backup.Open(ProgramFolder() + "ps_databak.ini", CFile::modeCreate | CFile::modeWrite)) {
        // The exit is abandoned and the member stays: his messages are kept again.
        m_bDeletingPrivateFiles = 0;
        ReportUnreadable(m_hWnd, "ps_databak.ini");
        return FALSE;
    }
    backup.Close();

    // The remembered sign-in in setup.ini is forgotten; the file must exist already, and
    // an exit whose setup.ini kept the sign-in is not one.
    if (!PatchFileBytes(ProgramFolder() + "setup.ini", 60, "0000000000", '0')) {
        m_bDeletingPrivateFiles = 0;
        ReportUnreadable(m_hWnd, "setup.ini");
        return FALSE;
    }
    return TRUE;
}
