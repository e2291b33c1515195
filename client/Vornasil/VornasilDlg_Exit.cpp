// The exit: the two questions about private files, the chat windows and the server
// told, the socket released and the window closed.
#include "VornasilDlg.h"

#include <cctype>

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxfile.h"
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

    if (g_pSocket) {
        CString leave = kCodeShortMainCancel + g_ownUser.id;
        for (const ChatSlot& slot : g_chatSlots)
            // A window that has not registered yet has no port to tell.
            if (slot.inUse == 1 && slot.port != 0)
                SendText(*g_pSocket, leave, (UINT)slot.port, g_ownUser.ownIp);
    }
    if (m_nLoginState != 0) {
        CString logout = kCodeLoginOutCancel + g_ownUser.id;
        SendToServer(logout, kServerPortStore, kServerHost);
        SendToServer(logout, kServerPortQuery, kServerHost);
    }
    delete g_pSocket;
    g_pSocket = nullptr;
    CDialog::OnCancel();
}

void CVornasilDlg::OnEndSession(BOOL bEnding)
{
    // The system is ending the program: it leaves as its exit does and signs out, but
    // asks nothing about the private files, as no one may be there to answer.
    if (bEnding)
        ExitWithoutPrompt();
}

BOOL CVornasilDlg::DeletePrivateFiles()
{
    CFileFind finder;
    BOOL more = finder.FindFile(ProgramFolder() + "*.txt");
    while (more) {
        more = finder.FindNextFile();
        if (!finder.IsDirectory() && IsOwnTranscript(finder.GetFileName(), g_ownUser.id))
            DeleteFile(ProgramFolder() + finder.GetFileName());
    }
    finder.Close();

    for (const char* name : kPrivateFiles)
        DeleteFile(ProgramFolder() + name);

    CFile backup;
    if (!backup.Open(ProgramFolder() + "ps_databak.ini", CFile::modeCreate | CFile::modeWrite)) {
        ReportUnreadable(m_hWnd, "ps_databak.ini");
        return FALSE;
    }
    backup.Close();

    // The remembered sign-in in setup.ini is forgotten; the file must exist already, and
    // an exit whose setup.ini kept the sign-in is not one.
    if (!PatchFileBytes(ProgramFolder() + "setup.ini", 60, "0000000000", '0')) {
        ReportUnreadable(m_hWnd, "setup.ini");
        return FALSE;
    }
    return TRUE;
}
