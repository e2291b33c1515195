// Leave words on the workspace page: what the member starts from a card or a message,
// what the leave-a-message window hands back, and the codes of the server, the notifier
// and the manager.
#include "PageLeaveWords.h"

#include "CardDetails.h"
#include "CardTables.h"
#include "ChatText.h"
#include "LeaveWords.h"
#include "RemoteBox.h"
#include "SenderBlock.h"
#include "WireCodes.h"
#include "afxmsgbox.h"

namespace {

constexpr const char* kStarTooLow = "留言失败：您的信誉星级太低，请升星级！";
constexpr const char* kLimitReached = "你没有留言的权限，或当天的留言达到了最大值！";
// The notifier closes itself after about a minute (and then reports); a notifier that
// never reports (closed by its OK key, or gone) no longer holds back the next one after this.
constexpr LONGLONG kNotifierLifeSeconds = 90;

void ShowInfo(HWND owner, const char* text)
{
    MessageBox(owner, text, "提示信息", MB_OK | MB_ICONINFORMATION);
}

} // namespace

PageLeaveWords::PageLeaveWords(MemberSession& session, CLeaveWordPage& page, OwnCardSlots& ownCards,
                               const GroupPanel& groups)
    : m_session(session), m_page(page), m_ownCards(ownCards), m_groups(groups)
{
}

void PageLeaveWords::LeaveMessageOnCard()
{
    const carddetails::CardFields& selected = m_page.SelectedCardFields();
    if (!m_page.MayLeaveMessage(selected.psId)) {
        ShowInfo(m_page.BoxOwner(), kStarTooLow);
        return;
    }
    CString ownerId = OwnerIdOf(selected.psId);
    bool categoryAccount = m_groups.IsCategoryAccount(ownerId);
    m_page.WriteHandOver("glemwik", leavewords::CardMessageRequest(selected.subject, ownerId, selected.name,
                                                                   categoryAccount, Member().ownIp));
    m_page.StartProgram("Glemwik.exe");
}

void PageLeaveWords::ReplyToLeaveWord()
{
    const carddetails::CardFields& selected = m_page.SelectedCardFields();
    sender::Block block = sender::ReadSenderBlock(selected.content);
    if (!block.found)
        return;
    m_page.RememberStarRule(block.id);
    if (!m_page.MayLeaveMessage(block.id)) {
        ShowInfo(m_page.BoxOwner(), kStarTooLow);
        return;
    }
    CString request = leavewords::ReplySubject(selected.subject) + "\r\n\r\n]" + block.id + "]" + Member().ownIp +
                      "]" + block.name + "]";
    m_page.WriteHandOver("glemwik", request);
    m_page.StartProgram("Glemwik.exe");
}

void PageLeaveWords::PostShortComment()
{
    const carddetails::CardFields& selected = m_page.SelectedCardFields();
    CString request = selected.psId + "]" + Member().ownIp + "]" + selected.name + "]" + Member().id + "]" +
                      Member().name + "]" + selected.content;
    m_page.WriteHandOver("sarnite", request);
    m_page.StartProgram("Sarnite.exe");
}

bool PageLeaveWords::OpenSelectedLeaveWord()
{
    const carddetails::CardFields& selected = m_page.SelectedCardFields();
    if (selected.classify != "E卡通" + Member().id || selected.content.Find("(lw:") < 0)
        return false;
    ReadLeaveWord();
    return true;
}

void PageLeaveWords::ReadLeaveWord()
{
    const carddetails::CardFields& selected = m_page.SelectedCardFields();
    sender::Block block = sender::ReadSenderBlock(selected.content);
    if (!block.found)
        return;
    m_session.Link().SendToServer(kCodeLeaveWordsRead1 + selected.psId, kServerPortQuery);
    CString record = leavewords::ReplySubject(selected.subject) + "\r\n\r\n]" + selected.psId + "]" +
                     Member().ownIp + "]" + block.name + "]" + block.id + "]" + block.server + "]" +
                     selected.resetDate + "]" + block.before;
    m_page.WriteHandOver("Trellowen", record);
    m_page.StartProgram("Trellowen.exe");
    m_page.RememberStarRule(block.id);
}

void PageLeaveWords::PublishLeaveWord(const CString& rawMessage, const CString& rawSubject,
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
        m_page.ShowOutsideNotice(kLimitReached);
        return;
    }
    if (!subject.IsEmpty() && !m_page.MayLeaveMessage(recipient)) {
        refused();
        m_page.ShowOutsideNotice(kStarTooLow);
        return;
    }
    if (m_page.RefusedWhileOffline(told))
        return;
    CString title = leavewords::MessageTitle(subject, message, Member().id, Member().name);
    CString body = leavewords::MessageBody(subject, message, Member().id, Member().name, Member().homeServer);
    m_ownCards.SetPublishNotice("恭喜：留言成功！");
    // Only a message that went out counts against the day's limit.
    if (m_page.PublishSystemCard("E卡通", recipient, title, body, "168", told))
        m_ownCards.CountLeaveWord();
}

bool PageLeaveWords::NotifierOpen() const
{
    return m_notifierOpen && (CTime::GetCurrentTime() - m_notifierStarted).GetTotalSeconds() < kNotifierLifeSeconds;
}

void PageLeaveWords::OnNotice()
{
    if (NotifierOpen())
        return;
    // Counted as open before the block's write, whose failure opens a box: the notices
    // that arrive meanwhile start no second notifier.
    m_notifierOpen = true;
    m_notifierStarted = CTime::GetCurrentTime();
    std::weak_ptr<void> alive = m_page.PageLife();
    m_page.WriteHandOver("Pondrelo", leavewords::NoticeRecord(Member().ownIp));
    if (alive.expired())
        return;
    m_page.StartProgram("PondreloLW.exe");
}

void PageLeaveWords::OnNotifierPollTime(const CString& payload)
{
    char star = Member().memberAttributes[kAttrStarLevel];
    int minutes = leavewords::PollInterval(payload, (star >= '0' && star <= '9') ? star - '0' : 0);
    if (minutes == 0)
        return;
    m_notifierOpen = false;
    m_session.SetPollMultiplier(minutes);
    m_page.QueryNewLeaveWords();
}

void PageLeaveWords::OnPublished(const CString& payload, UINT port, const CString& address)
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

void PageLeaveWords::OnCommentPublished()
{
    // The server's answer: one box of it at a time, however often it comes.
    MessageBoxOnce(kCodeLeaveWordsData2Ok, m_page.BoxOwner(), "提示：评论发布成功！", "提示信息",
                   MB_OK | MB_ICONINFORMATION);
}

void PageLeaveWords::OnCommentRefused()
{
    MessageBoxOnce(kCodeLeaveWordsDaError, m_page.BoxOwner(), "提示：评论发布失败，可能是评论字数太多！", "提示信息",
                   MB_OK | MB_ICONINFORMATION);
}

void PageLeaveWords::OnManagerDeleteRequest(const CString& payload, UINT port)
{
    if (payload.IsEmpty() || payload != m_page.SelectedCardFields().psId)
        return;
    m_ownCards.AwaitManagerDeletion(port);
    m_page.DeleteSelectedRecord();
}
