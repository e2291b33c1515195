// The profile, settings and account statement relays. The profile program saves the
// member's profile through the hub, which keeps it in my_data.ini and, when the program
// finishes, sends it to the server; the settings program tells the hub its six
// characters; the statement program's queries and answers pass through the hub.
#include "VornasilDlg.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "LocalAddress.h"
#include "OwnUser.h"
#include "ProfileRules.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxfile.h"

namespace {

// The statement program's fixed port.
constexpr UINT kStatementPort = 98;

// True when the datagram came from the member's own machine as the hub knows it.
bool FromOwnLanAddress(const CString& address)
{
    return !g_ownUser.ownIp.IsEmpty() && address == g_ownUser.ownIp;
}

} // namespace

void CVornasilDlg::OnProfileProgramDone(const CString&, const CString& payload, UINT, const CString& address)
{
    if (!FromOwnLanAddress(address) || payload != g_ownUser.id)
        return;
    ReloadOwnProfile();
    // The server's answer tells the member the update went through; one that never
    // went would leave him waiting for it.
    const CString update = profile::RefurbishDatagram(g_ownUser);
    if (!SendToServer(update, kServerPortStore)) {
        CString why = NotSentText(update);
        if (!why.IsEmpty())
            MessageBoxOnce(kCodeUserRefurbishOk, m_hWnd, why, "更新", MB_OK | MB_ICONSTOP);
    }
}

void CVornasilDlg::OnProfileUpdated(const CString&, const CString& payload, UINT, const CString&)
{
    CString rest = payload;
    CString id = TakeField(rest, kFieldMark);
    CString answered = TakeField(rest, kFieldMark);
    if (id != g_ownUser.id || answered != g_ownUser.publicAddress) {
        MessageBoxOnce(kCodeUserRefurbishOk, m_hWnd, "更新失败，请重新更新...", "更新", MB_OK | MB_ICONSTOP);
        return;
    }
    ReloadOwnProfile();
    UpdateTitle();
    m_page.AddSelfAsFriend();
    MessageBoxOnce(kCodeUserRefurbishOk, m_hWnd, "更新成功,欢迎使用Dastra互动商务系统！", "更新",
                   MB_OK | MB_ICONEXCLAMATION);
}

void CVornasilDlg::OnSettingsChanged(const CString&, const CString& payload, UINT, const CString& address)
{
    // Only the settings program of this machine, and only six '0' or '1'.
    if (FromOwnLanAddress(address) && profile::ValidSettings(payload))
        profile::ApplySettings(g_ownUser, payload);
}

void CVornasilDlg::SaveProfile(const CString&, const CString& payload, UINT port, const CString& address)
{
    profile::ProfileSave save;
    if (!FromOwnLanAddress(address) || !profile::ParseProfileSave(payload, save) || save.id != g_ownUser.id)
        return;
    const OwnUserRecord next = profile::ApplySave(g_ownUser, save);
    const CString line = profile::MyDataLine(next);
    // The file first: the program is told the profile is kept only once it is, and a
    // profile the file cannot hold is refused whole rather than cut.
    if (line.IsEmpty() || !ReplaceFileBytes(ProgramFolder() + "my_data.ini", line)) {
        MessageBoxOnce(kCodeSelvonyraSaveAll, m_hWnd, "my_data.ini文件初始化文件无法读取！", "提示信息",
                       MB_OK | MB_ICONINFORMATION);
        return;
    }
    g_ownUser = next;
    if (g_pSocket)
        SendText(*g_pSocket, kCodeSelvonyraSaveOk + g_ownUser.id, port, address);
}

void CVornasilDlg::ReloadOwnProfile()
{
    // The signed-in member stays who he is whatever the file says.
    const CString id = g_ownUser.id;
    LoadMyData();
    g_ownUser.id = id;
}

void CVornasilDlg::OnStatementQuery(const CString& code, const CString& payload, UINT, const CString& address)
{
    // Only this machine's statement program, and only for the member's own day.
    if (FromOwnLanAddress(address) && profile::StatementQueryAllowed(payload, g_ownUser.id))
        SendToServer(code + payload, kServerPortStore);
}

void CVornasilDlg::OnStatementAnswer(const CString& code, const CString& payload, UINT, const CString&)
{
    if (g_pSocket && !g_ownUser.ownIp.IsEmpty())
        SendText(*g_pSocket, code + payload, kStatementPort, g_ownUser.ownIp);
}
