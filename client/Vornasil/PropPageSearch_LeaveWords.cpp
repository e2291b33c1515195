// Leave words on the page: starting the leave-a-message window, opening a received
// message in the message manager, publishing what the window sends back, and the codes of
// the server, the notifier and the manager. The text rules are LeaveWords'.
#include "PropPageSearch.h"

#include "ChatText.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "LeaveWords.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "SenderBlock.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"
#include "afxprocscan.h"
#include "afxshell.h"
#include "dgramSocket.h"

namespace {

constexpr const char* kStarTooLow = "留言失败：您的信誉星级太低，请升星级！";
constexpr const char* kLimitReached = "你没有留言的权限，或当天的留言达到了最大值！";
// The notifier closes itself after about a minute (and then reports); a notifier that
// never reports (closed by its OK key, or gone) no longer holds back the next one after this.
constexpr LONGLONG kNotifierLifeSeconds = 90;
// The notice program outside the system.
constexpr const char* kNoticeProgram = "Pondrelo.exe";

void ShowInfo(HWND owner, const char* text)
{
    MessageBox(owner, text, "提示信息", MB_OK | MB_ICONINFORMATION);
}

} // namespace

void CPropPageSearch::StartProgram(const CString& fileName)
{
    ShellExecute(m_hWnd, "open", ProgramFolder() + fileName, nullptr, nullptr, SW_SHOWNORMAL);
}

void CPropPageSearch::ShowOutsideNotice(const CString& text)
{
    // Notices can be raised from outside as fast as datagrams come: a window for each
    // would bury the desktop. The notice program never reports, so whether one is open
    // is whether one runs from the program folder.
    bool open = !platform::ProcessesRunningProgram((LPCTSTR)(ProgramFolder() + kNoticeProgram)).empty();
    std::weak_ptr<void> alive = LifeToken();
    WriteHandOverMapping("Pondrelo", text, 'w');
    if (open || alive.expired())
        return;
    StartProgram(kNoticeProgram);
}

void CPropPageSearch::LeaveMessageOnCard()
{
    const carddetails::CardFields& selected = m_selected.Card();
    if (!MayLeaveMessage(selected.psId)) {
        ShowInfo(m_hWnd, kStarTooLow);
        return;
    }
    CString ownerId = OwnerIdOf(selected.psId);
    bool categoryAccount = m_groups.IsCategoryAccount(ownerId);
    WriteHandOverMapping("glemwik",
                         leavewords::CardMessageRequest(selected.subject, ownerId, selected.name, categoryAccount,
                                                        Member().ownIp),
                         'w');
    StartProgram("Glemwik.exe");
}

void CPropPageSearch::ReplyToLeaveWord()
{
    const carddetails::CardFields& selected = m_selected.Card();
    sender::Block block = sender::ReadSenderBlock(selected.content);
    if (!block.found)
        return;
    RememberStarRule(block.id);
    if (!MayLeaveMessage(block.id)) {
        ShowInfo(m_hWnd, kStarTooLow);
        return;
    }
    CString request = leavewords::ReplySubject(selected.subject) + "\r\n\r\n]" + block.id + "]" + Member().ownIp +
                      "]" + block.name + "]";
    WriteHandOverMapping("glemwik", request, 'w');
    StartProgram("Glemwik.exe");
}

void CPropPageSearch::PostShortComment()
{
    const carddetails::CardFields& selected = m_selected.Card();
    CString request = selected.psId + "]" + Member().ownIp + "]" + selected.name + "]" + Member().id + "]" +
                      Member().name + "]" + selected.content;
    WriteHandOverMapping("sarnite", request, 'w');
    StartProgram("Sarnite.exe");
}

bool CPropPageSearch::OpenSelectedLeaveWord()
{
    const carddetails::CardFields& selected = m_selected.Card();
    if (selected.classify != "E卡通" + Member().id || selected.content.Find("(lw:") < 0)
        return false;
    ReadLeaveWord();
    return true;
}

void CPropPageSearch::ReadLeaveWord()
{
    const carddetails::CardFields& selected = m_selected.Card();
    sender::Block block = sender::ReadSenderBlock(selected.content);
    if (!block.found)
        return;
    m_session.Link().SendToServer(kCodeLeaveWordsRead1 + selected.psId, kServerPortQuery);
    CString record = leavewords::ReplySubject(selected.subject) + "\r\n\r\n]" + selected.psId + "]" +
                     Member().ownIp + "]" + block.name + "]" + block.id + "]" + block.server + "]" +
                     selected.resetDate + "]" + block.before;
    WriteHandOverMapping("Trellowen", record, 'w');
    StartProgram("Trellowen.exe");
    RememberStarRule(block.id);
}

void CPropPageSearch::PublishLeaveWord(const CString& rawMessage, const CString& rawSubject,
                                       const CString& recipient, const KeptReply& told)
{
    auto refused = [&told] {
        if (told)
            told(false, "");
    };
    // Nobody but the hub writes a sender block, and a recipient is a member: anything
    // else would become part of the card's category.
    CString message = sender::StripSenderMarks(rawMessage);
    CString subject = sender::StripSenderMarks(rawSubject);
    if (!IsPlainMemberId(recipient)) {
        refused();
        return;
    }

    CString today = CTime::GetCurrentTime().Format("%Y%m%d");
    const int published = m_ownCards.LeaveWordsOn(today);
    if (!leavewords::DailyLimitAllows(Member().memberAttributes[kAttrLeaveWordLimit], published)) {
        refused();
        ShowOutsideNotice(kLimitReached);
        return;
    }
    if (!subject.IsEmpty() && !MayLeaveMessage(recipient)) {
        refused();
        ShowOutsideNotice(kStarTooLow);
        return;
    }
    if (RefusedWhileOffline(told))
        return;
    CString title = leavewords::MessageTitle(subject, message, Member().id, Member().name);
    CString body = leavewords::MessageBody(subject, message, Member().id, Member().name, Member().homeServer);
    m_ownCards.SetPublishNotice("恭喜：留言成功！");
    // Only a message that went out counts against the day's limit.
    if (PublishSystemCard("E卡通", recipient, title, body, "168", told))
        m_ownCards.CountLeaveWord();
}

void CPropPageSearch::OnLeaveWordNotice()
{
    if (m_bNotifierOpen && (CTime::GetCurrentTime() - m_notifierStarted).GetTotalSeconds() < kNotifierLifeSeconds)
        return;
    // Counted as open before the block's write, whose failure opens a box: the notices
    // that arrive meanwhile start no second notifier.
    m_bNotifierOpen = TRUE;
    m_notifierStarted = CTime::GetCurrentTime();
    std::weak_ptr<void> alive = LifeToken();
    WriteHandOverMapping("Pondrelo", leavewords::NoticeRecord(Member().ownIp), 'w');
    if (alive.expired())
        return;
    StartProgram("PondreloLW.exe");
}

void CPropPageSearch::OnNotifierPollTime(const CString& payload)
{
    char star = Member().memberAttributes[kAttrStarLevel];
    int minutes = leavewords::PollInterval(payload, (star >= '0' && star <= '9') ? star - '0' : 0);
    if (minutes == 0)
        return;
    m_bNotifierOpen = FALSE;
    m_session.SetPollMultiplier(minutes);
    OnMenuNewLeaveWords();
}

void CPropPageSearch::OnLeaveWordPublished(const CString& payload, UINT port, const CString& address)
{
    // The window keeps the member's text until it hears that the message went out; when
    // it did not, the reason follows the "0".
    auto told = [link = &m_session.Link(), port, address](bool kept, const CString& why) {
        link->Send(CString(kCodeLeaveWordsPubDone) + (kept ? CString("1") : "0" + why), port, address);
    };
    leavewords::Published p;
    if (leavewords::ReadPublished(payload, p))
        PublishLeaveWord(p.message, p.subject, p.recipient, told);
    else
        told(false, "");
}

void CPropPageSearch::OnCommentPublished()
{
    // The server's answer: one box of it at a time, however often it comes.
    MessageBoxOnce(kCodeLeaveWordsData2Ok, m_hWnd, "提示：评论发布成功！", "提示信息", MB_OK | MB_ICONINFORMATION);
}

void CPropPageSearch::OnCommentRefused()
{
    MessageBoxOnce(kCodeLeaveWordsDaError, m_hWnd, "提示：评论发布失败，可能是评论字数太多！", "提示信息",
                   MB_OK | MB_ICONINFORMATION);
}

void CPropPageSearch::OnManagerDeleteRequest(const CString& payload, UINT port)
{
    if (payload.IsEmpty() || payload != m_selected.Card().psId)
        return;
    m_ownCards.AwaitManagerDeletion(port);
    DeleteSelectedRecord();
}
