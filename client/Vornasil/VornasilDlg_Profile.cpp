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
bool FromOwnLanAddress(const OwnUserRecord& user, const CString& address)
{
    return !user.ownIp.IsEmpty() && address == user.ownIp;
}

} // namespace

void CVornasilDlg::OnProfileProgramDone(const CString&, const CString& payload, UINT, const CString& address)
{
    if (!FromOwnLanAddress(Member(), address) || payload != Member().id)
        return;
    ReloadOwnProfile();
    // The server's answer tells the member the update went through; one that never
    // went would leave him waiting for it.
    const CString update = profile::RefurbishDatagram(Member());
    if (!m_session.Link().SendToServer(update, kServerPortStore)) {
        CString why = m_session.Link().NotSentText(update);
        if (!why.IsEmpty())
            MessageBoxOnce(kCodeUserRefurbishOk, m_hWnd, why, "更新", MB_OK | MB_ICONSTOP);
    }
}

void CVornasilDlg::OnProfileUpdated(const CString&, const CString& payload, UINT, const CString&)
{
    CString rest = payload;
    CString id = TakeField(rest, kFieldMark);
    CString answered = TakeField(rest, kFieldMark);
    if (id != Member().id || answered != Member().publicAddress) {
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
    if (FromOwnLanAddress(Member(), address) && profile::ValidSettings(payload))
        m_session.ApplySettings(payload);
}

void CVornasilDlg::SaveProfile(const CString&, const CString& payload, UINT port, const CString& address)
{
    profile::ProfileSave save;
    if (!FromOwnLanAddress(Member(), address) || !profile::ParseProfileSave(payload, save) || save.id != Member().id)
        return;
    const OwnUserRecord next = profile::ApplySave(Member(), save);
    const CString line = profile::MyDataLine(next);
    // The file first: the program is told the profile is kept only once it is, and a
    // profile the file cannot hold is refused whole rather than cut.
    if (line.IsEmpty() || !ReplaceFileBytes(ProgramFolder() + "my_data.ini", line)) {
        MessageBoxOnce(kCodeSelvonyraSaveAll, m_hWnd, "my_data.ini文件初始化文件无法读取！", "提示信息",
                       MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_session.Adopt(next);
    m_session.Link().Send(kCodeSelvonyraSaveOk + Member().id, port, address);
}

void CVornasilDlg::ReloadOwnProfile()
{
    // The signed-in member stays who he is whatever the file says.
    m_session.ReloadMyData(ProgramFolder(), m_hWnd);
}

void CVornasilDlg::OnStatementQuery(const CString& code, const CString& payload, UINT, const CString& address)
{
    // Only this machine's statement program, and only for the member's own day.
    if (FromOwnLanAddress(Member(), address) && profile::StatementQueryAllowed(payload, Member().id))
        m_session.Link().SendToServer(code + payload, kServerPortStore);
}

void CVornasilDlg::OnStatementAnswer(const CString& code, const CString& payload, UINT, const CString&)
{
    if (!Member().ownIp.IsEmpty())
        m_session.Link().Send(code + payload, kStatementPort, Member().ownIp);
}
