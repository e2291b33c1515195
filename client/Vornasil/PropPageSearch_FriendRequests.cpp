// Friend requests and the star rules: the rule of every card the member looks at is
// remembered, and the requests of the chat window, the card centre and the message
// manager (add a friend, may I leave a message) and the page's two "加为好友" commands
// are judged by it.
#include "PropPageSearch.h"

#include "ChatText.h"
#include "CommandDatagram.h"
#include "FriendTable.h"
#include "Globals.h"
#include "OwnUser.h"
#include "SenderBlock.h"
#include "StarRules.h"
#include "WireCodes.h"
#include "afxmsgbox.h"
#include "dgramSocket.h"

namespace {

// The subject of a member card begins with this, followed by the owner's name.
constexpr const char* kMemberCardSubject = "团队成员——我是";
constexpr int kMemberCardSubjectBytes = 16;

// The friend table is saved as "]"-separated fields: a field holding "]" would shift the
// fields after it, and an ID that is no member ID would name no member.
bool StorableFriend(const CString& id, const CString& name, const CString& server, const CString& kind)
{
    return IsPlainMemberId(id) && name.Find(kItemMark) < 0 && server.Find(kItemMark) < 0 &&
           kind.Find(kItemMark) < 0;
}

// The answer to a local program's request, at the port and address it came from.
void Answer(const ServerLink& link, const char* code, UINT port, const CString& address)
{
    link.Send(code, port, address);
}

void ShowStarTooLow(HWND owner)
{
    MessageBox(owner, "加为好友失败：您的信誉星级太低，请升星级！", "提示信息", MB_OK | MB_ICONINFORMATION);
}

} // namespace

void CPropPageSearch::RememberStarRule(const CString& key)
{
    const carddetails::CardFields& selected = m_selected.Card();
    // The levels are those of the card selected now: the card the key was taken from.
    m_friends.RememberStarRule(starrules::EntryFor(key, selected.content, selected.star));
}

BOOL CPropPageSearch::MayAddAsFriend(const CString& key)
{
    return m_friends.MayAddAsFriend(key, Member().id, Member().starLevel) ? TRUE : FALSE;
}

BOOL CPropPageSearch::MayLeaveMessage(const CString& key)
{
    return m_friends.MayLeaveMessage(key, Member().starLevel) ? TRUE : FALSE;
}

void CPropPageSearch::HandleAddFriendRequest(const CString&, const CString& payload, UINT port,
                                             const CString& address)
{
    // The hub took the request from a program of this machine only (SenderRules).
    CString rest = payload;
    CString id = TakeField(rest, kFieldMark);
    CString name = TakeField(rest, kFieldMark);
    CString server = TakeField(rest, kFieldMark);
    if (!StorableFriend(id, name, server, CString()))
        return;
    // A row without a name could not be told from the others.
    if (name.IsEmpty())
        name = id;
    if (!MayAddAsFriend(id)) {
        Answer(m_session.Link(), kCodeTalkAddFrNoPower, port, address);
        return;
    }
    if (int i = m_friends.Find(id); i >= 0) {
        if (m_friends.Entry(i).kind != "man") {
            Answer(m_session.Link(), kCodeTalkAddFrieReady, port, address);
            return;
        }
        // A stranger who wrote before becomes a friend under the name he has.
        m_friends.MakeFriend(i);
        m_friends.SetFilter("3**");
        FillFriendList("3**", 0, 18);
        QueryFriendsOnline();
        // The program says "added" only for a friend the server keeps.
        bool sent = SaveFriendList();
        if (sent && m_friends.TableLoaded())
            Answer(m_session.Link(), kCodeTalkAddFriendOk, port, address);
        else if (!sent)
            TellListsNotSent();
        return;
    }
    if (AddOrUpdateFriend(id, name, server, "", ""))
        Answer(m_session.Link(), kCodeTalkAddFriendOk, port, address);
}

void CPropPageSearch::HandleNewRecordRequest(const CString& payload, UINT port, const CString& address)
{
    // The hub took the request from a program of this machine only (SenderRules).
    Answer(m_session.Link(), MayLeaveMessage(payload) ? kCodePlimbNewRecordOk : kCodePlimbNewRecordNo, port, address);
}

void CPropPageSearch::AddCardOwnerAsFriend()
{
    const carddetails::CardFields& selected = m_selected.Card();
    if (!MayAddAsFriend(selected.psId)) {
        ShowStarTooLow(m_hWnd);
        return;
    }
    // Only a member card names its owner.
    if (selected.subject.Find(kMemberCardSubject) != 0)
        return;
    int dash = selected.psId.Find('-');
    CString id = dash < 0 ? selected.psId : selected.psId.Left(dash);
    CString name = selected.subject.Mid(kMemberCardSubjectBytes);
    if (!StorableFriend(id, name, selected.userSay, selected.classify) || name.IsEmpty())
        return;
    AddOrUpdateFriend(id, name, selected.userSay, selected.classify, "好友");
}

void CPropPageSearch::AddSenderAsFriend()
{
    sender::Block block = sender::ReadSenderBlock(m_selected.Card().content);
    if (!block.found || !StorableFriend(block.id, block.name, block.server, CString()) || block.name.IsEmpty())
        return;
    RememberStarRule(block.id);
    if (!MayAddAsFriend(block.id)) {
        ShowStarTooLow(m_hWnd);
        return;
    }
    AddOrUpdateFriend(block.id, block.name, block.server, "n", "好友");
}

void CPropPageSearch::OnMenuAddFriend()
{
    AddCardOwnerAsFriend();
}

void CPropPageSearch::OnMenuAddSenderAsFriend()
{
    AddSenderAsFriend();
}
