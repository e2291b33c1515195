// The card centre's requests to the hub and what it does with the hub's answers: the
// automatic talk with the card's owner (with the wait for an ordinary chat window to let
// go of its transcript), the business talk, the file sender, the friend request, the
// leave-a-message window and the card's web page.
#include <memory>

#include "ChatText.h"
#include "ChatTranscript.h"
#include "CommandDatagram.h"
#include "PlimbDlg.h"
#include "RemoteBox.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxmsgbox.h"
#include "afxshell.h"

namespace {

// Boxes without a caption of their own carry the program's name.
inline constexpr const char* kProgramCaption = "Plimb";
inline constexpr const char* kInfoCaption = "提示信息";

} // namespace

void CPlimbDlg::SendToHub(const CString& text)
{
    // A lost request is simply not answered; a card without a hub address names no
    // one to send to.
    if (m_pSocket && !m_card.hubAddress.IsEmpty())
        SendText(*m_pSocket, text, kPlimbHubPort, m_card.hubAddress);
}

bool CPlimbDlg::FromHub(const ReceivedDatagram& got) const
{
    return !m_card.hubAddress.IsEmpty() && got.address == m_card.hubAddress && got.port == kPlimbHubPort;
}

void CPlimbDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_pSocket, got) || m_bClosed)
        return;
    if (got.code == kCodeAutoTalkGoodOk || got.code == kCodeBrenkSendDataTo) {
        // A report from anywhere but Brenk on this machine is dropped; it never closes
        // the centre.
        if (!FromBrenk(got))
            return;
        if (got.code == kCodeAutoTalkGoodOk)
            OnBrenkReport(got);
        else
            OnBrenkData(got.payload);
        return;
    }
    if (FromHub(got))
        OnHubAnswer(got);
}

void CPlimbDlg::OnHubAnswer(const ReceivedDatagram& got)
{
    const CString& code = got.code;
    if (code == kCodePlimbAutoTalkOk) {
        StartAutoTalk(got.payload);
    } else if (code == kCodePlimbWait2Second) {
        ArmProbe(got.payload);
    } else if (code == kCodePlimbAutoTalBussy) {
        m_bProbing = 0;
        std::weak_ptr<void> alive = LifeToken();
        AnswerBox(kCodePlimbAutoTalBussy, "提示：对话窗口打开太多。请关闭其它对话窗口后，再打开。", kProgramCaption, MB_OK);
        if (!alive.expired())
            CloseWindow();
    } else if (code == kCodePlimbStartZubOk) {
        SendAutoTalk();
    } else if (code == kCodePlimbSendFileOk) {
        StartFileSender();
    } else if (code == kCodePlimbNewRecordOk) {
        StartLeaveWordWindow();
    } else if (code == kCodePlimbNewRecordNo) {
        AnswerBox(kCodePlimbNewRecordNo,
                  "留言失败：您的信誉星级低于本信息的留言星级要求！\r\n\r\n只有高于或等于信息要求星级时，才能成功！",
                  kInfoCaption, MB_OK | MB_ICONINFORMATION);
    } else if (code == kCodeTalkAddFriendOk) {
        AnswerBox(kCodeTalkAddFriendOk, "恭喜：加为好友成功！", kProgramCaption, MB_OK);
    } else if (code == kCodeTalkAddFrieReady) {
        AnswerBox(kCodeTalkAddFrieReady, "好友已存在！", kProgramCaption, MB_OK);
    } else if (code == kCodeTalkAddFrNoPower) {
        AnswerBox(kCodeTalkAddFrNoPower, "加为好友失败：您的信誉星级太低！\r\n\r\n只有高于或等于对方星级时，才能成功！",
                  kInfoCaption, MB_OK | MB_ICONINFORMATION);
    }
}

void CPlimbDlg::AnswerBox(const char* kind, const char* text, const char* caption, UINT type)
{
    MessageBoxOnce(kind, m_hWnd, text, caption, type);
}

void CPlimbDlg::SendAutoTalk()
{
    if (CWnd* talk = GetDlgItem(IDC_TALK_NOW))
        talk->EnableWindow(FALSE);
    SendToHub(kCodePlimbAutoTalk + m_card.ownerId);
}

void CPlimbDlg::StartAutoTalk(const CString& port)
{
    UpdateLeftDown();
    CString corner;
    corner.Format("%d]]%d]]", m_nLeftDownX, m_nLeftDownY);
    SendToHub(kCodePlimbAutoTalkStart + m_card.ownerId + kFieldMark + m_card.name + kFieldMark + m_card.psUserSay
              + kFieldMark + corner + port);
}

void CPlimbDlg::ArmProbe(const CString& ownId)
{
    // Both IDs name the transcript file; only plain ones may.
    if (!IsPlainMemberId(ownId) || !IsPlainMemberId(m_card.ownerId))
        return;
    m_strOwnId = ownId;
    m_nProbeTicks = 0;
    m_nProbeTries = 0;
    m_bProbing = 1;
}

void CPlimbDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kPlimbTimerId) {
        if (m_bAutoTalkPending && IsWindowVisible()) {
            m_bAutoTalkPending = 0;
            SendAutoTalk();
        }
        RunProbe();
    }
    CDialog::OnTimer(nIDEvent);
}

void CPlimbDlg::RunProbe()
{
    if (!m_bProbing || ++m_nProbeTicks < kProbeTicks)
        return;
    m_bProbing = 0;
    m_nProbeTicks = 0;
    // The ordinary chat window holds its transcript without sharing while it is open; a
    // transcript that does not exist is held by nobody.
    CFile transcript;
    CFileException error;
    CString path = TranscriptPath(ProgramFolder(), m_strOwnId, m_card.ownerId);
    bool opened = transcript.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &error);
    if (opened)
        transcript.Close();
    if (opened || error.m_cause == CFileException::fileNotFound) {
        SendAutoTalk();
        return;
    }
    m_bProbing = 1;
    if (++m_nProbeTries > 2) {
        m_bProbing = 0;
        m_nProbeTries = 0;
        AnswerBox("plimb_probe", "请关闭普通对话窗口后，重新进入互动中心。", kProgramCaption, MB_OK);
    }
}

void CPlimbDlg::OnButtonTalkNow()
{
    SendToHub(kCodePlimbStartZubTalk + BusinessTalkPayload(m_card, m_strBody));
    if (CWnd* talk = GetDlgItem(IDC_TALK_NOW))
        talk->EnableWindow(FALSE);
    OnButtonChatMode();
}

void CPlimbDlg::OnButtonSendFile()
{
    SendToHub(kCodePlimbSendFile + m_card.ownerId + kFieldMark + m_card.name + kFieldMark + m_card.psUserSay
              + kFieldMark);
}

void CPlimbDlg::StartFileSender()
{
    ShellExecute(m_hWnd, "open", ProgramFolder() + "Kavrinot.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

void CPlimbDlg::OnButtonAddFriend()
{
    if (CWnd* add = GetDlgItem(IDC_ADD_FRIEND))
        add->EnableWindow(FALSE);
    SendToHub(kCodeTalkAddFriends + m_card.ownerId + kFieldMark + m_card.name + kFieldMark + m_card.psUserSay
              + kFieldMark);
}

void CPlimbDlg::OnButtonLeaveMessage()
{
    UpdateData(TRUE);
    if (CWnd* leave = GetDlgItem(IDC_LEAVE_MESSAGE))
        leave->EnableWindow(FALSE);
    SendToHub(kCodePlimbNewRecord + m_card.psId);
}

void CPlimbDlg::StartLeaveWordWindow()
{
    HandOverResult result = m_handOver.Write(kLeaveWordBlock, LeaveWordText(m_card));
    if (result != HandOverResult::Done) {
        MessageBox(m_hWnd, HandOverFailureText(result), kProgramCaption, MB_OK);
        return;
    }
    ShellExecute(m_hWnd, "open", ProgramFolder() + "Glemwik.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

void CPlimbDlg::OnButtonOpenWebPage()
{
    OpenWebPage();
}

void CPlimbDlg::OpenWebPage()
{
    // Only an http or https address reaches the desktop's opener, as one argument.
    CString address = WebAddressToOpen(m_strWebAddress);
    bool opened = !address.IsEmpty()
                  && (INT_PTR)ShellExecute(m_hWnd, "open", address, nullptr, nullptr, SW_SHOWNORMAL) > 32;
    if (!opened)
        MessageBox(m_hWnd, "WEB浏览器打开错误！", "错误提示", MB_OK | MB_ICONINFORMATION);
}
