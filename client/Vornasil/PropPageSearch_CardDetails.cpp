// Opening a card of the card list: the card centre with the selected card's details, the
// double click's action for each kind of card, and the card's web link. The rules are
// CardDetails'; this file reads the selected card into them and carries out the answer.
#include "PropPageSearch.h"

#include <memory>

#include "CardDetails.h"
#include "CommandDatagram.h"
#include "GroupList.h"
#include "GroupRights.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"
#include "afxshell.h"

using carddetails::OpenAction;

namespace {

// The first selected row of a list, or -1.
int FirstSelectedRow(CListCtrl& list)
{
    POSITION pos = list.GetFirstSelectedItemPosition();
    return pos ? list.GetNextSelectedItem(pos) : -1;
}

int ImageOfRow(CListCtrl& list, int row)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return list.GetItem(&item) ? item.iImage : -1;
}

const char* const kPublicGroupsKey = "Viz000002";

} // namespace

void CPropPageSearch::ShowCardDetails(const CString& mode)
{
    const carddetails::CardFields& selected = m_selected.Card();
    if (carddetails::IsMemberCard(selected.subject))
        return;
    // The record is made of the card as it is now: a click while the question is open
    // does not change what the member agreed to look at.
    const carddetails::DetailFields f{selected, mode, Member().ownIp};
    if (carddetails::IsUnconfirmedStar(selected.star)) {
        std::weak_ptr<void> alive = LifeToken();
        int answer = MessageBox(m_hWnd,
                                CString("提  示： 未知星级用户（未经身份证登记的用户）信息，\r\n\r\n") +
                                    "\t请注意确认信息的真实性！\r\n\r\n\r\n" + "\t继续查看详细信息？\r\n\r\n",
                                "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
        if (alive.expired() || answer != IDOK)
            return;
    }
    // A failed hand-over is reported by the writer; the centre starts and the click
    // counts all the same.
    WriteHandOverMapping("plimb", carddetails::DetailRecord(f, kHandOverTextMax), 'w');
    StartProgram("plimb.exe");
    m_session.Link().SendToServer(kCodeClickNumsAdd1 + JoinClosedFields({f.psId}), kServerPortQuery);
}

void CPropPageSearch::OpenCardLink()
{
    const carddetails::CardFields& selected = m_selected.Card();
    bool found = false;
    CString link = carddetails::LinkOf(selected.content, ServicePage(""), found);
    if (!found)
        return;
    if (carddetails::IsUnconfirmedStar(selected.star)) {
        std::weak_ptr<void> alive = LifeToken();
        int answer = MessageBox(m_hWnd,
                                CString("安全提示：未知星级用户（未经身份证登记的用户）链接，\r\n\r\n") +
                                    "若含有不安全链接，系统将无法提供对方真实身份确认，\r\n\r\n" +
                                    "确定打开链接？\r\n\r\n",
                                "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
        if (alive.expired() || answer != IDOK)
            return;
    }
    // Only a web address goes to the desktop's opener, as one argument: a card's text
    // never becomes a command.
    OpenWebPage(carddetails::WebAddressOf(link));
}

void CPropPageSearch::OnButtonNews()
{
    OpenWebPage(ServicePage("/news"));
}

void CPropPageSearch::OnDblClickCardList(NMHDR*, LRESULT* pResult)
{
    const carddetails::CardFields& selected = m_selected.Card();
    *pResult = 0;
    // A double click cancels the menu the first click armed.
    m_ticker.CancelCardMenu();
    SetLedAlert(FALSE);
    int row = FirstSelectedRow(m_lstCards);
    if (m_results.m_nPageCount < 1 || row < 0) {
        // On an empty list the double click leads to the public groups' cards.
        SelectGroupByName(kPublicGroupsKey, 0);
        OnSelectGroup();
        return;
    }
    // The card is the one the click before the double click loaded.
    carddetails::OpenFacts card;
    card.psId = selected.psId;
    card.subject = selected.subject;
    card.body = selected.content;
    card.classify = selected.classify;
    card.ownId = Member().id;
    card.rowKind = RowKindOf(ImageOfRow(m_lstCards, row));
    switch (carddetails::OpenActionFor(card)) {
    case OpenAction::None:
        return;
    case OpenAction::ReadLeaveWord:
        m_leaveWords.ReadLeaveWord();
        return;
    case OpenAction::NotesEditor:
    case OpenAction::SiteEditor:
        OpenSelectedPrivateCard();
        return;
    case OpenAction::DetailsCardOnly:
        ShowCardDetails("0");
        return;
    case OpenAction::DetailsTalk:
        ShowCardDetails("1");
        return;
    case OpenAction::DetailsOnline:
        ShowCardDetails("2");
        return;
    case OpenAction::GroupEditRefused:
        MessageBox(m_hWnd, "群组信息无法直接编辑！\r\n\r\n请和 [高级管理员] 联系！", "提示信息",
                   MB_OK | MB_ICONINFORMATION);
        return;
    case OpenAction::OwnCardEditor:
        EditOwnCard();
        return;
    case OpenAction::GroupDescription:
        OpenGroupIntroduction();
        return;
    case OpenAction::Chat: {
        CString owner = OwnerIdOf(selected.psId);
        CString name = m_selected.NameFromMemberCard();
        // The message he sent is read once his chat window opens: the tray stops blinking.
        if (m_pHost && m_pHost->OpenTalk(owner, name, selected.userSay, "4") &&
            m_pHost->MessageSenderId() == owner)
            m_pHost->StopTrayBlink();
        return;
    }
    }
}

void CPropPageSearch::EditOwnCard()
{
    const carddetails::CardFields& selected = m_selected.Card();
    // The card editor fetches the card it edits from the hub with this text.
    m_session.SetHandOver(selected.psId + "]" + selected.classify + "]");
    if (Member().memberAttributes[kAttrNoPublishRight] == '0') {
        std::weak_ptr<void> alive = LifeToken();
        int answer = MessageBox(m_hWnd,
                                "没有信息发布权限，无法发布信息！\r\n\r\n了解详情，请点击【确定】\r\n\r\n否则，请点击【取消】",
                                "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
        if (!alive.expired() && answer == IDOK)
            OpenHelpPage();
        return;
    }
    StartProgram("eDulcament.exe");
}

void CPropPageSearch::OpenGroupIntroduction()
{
    const carddetails::CardFields& selected = m_selected.Card();
    carddetails::GroupDescription group;
    if (!carddetails::ReadGroupDescription(selected.subject, selected.content, group))
        return;
    const CString dashes = CString('-', 83) + "\r\n\r\n";
    CString box = "\r\n群组[" + group.name + "]介绍\r\n" + dashes + group.description + "\r\n\r\n" + dashes + "\r\n" +
                  "        1、★增加群组：享受该群组的信息和服务。★\r\n\r\n\r\n" +
                  "        2、  请用 鼠标右键菜单 增加群组。\r\n\r\n";
    std::weak_ptr<void> alive = LifeToken();
    int answer = MessageBox(m_hWnd, box, "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
    if (alive.expired() || answer != IDOK)
        return;
    if (!group.isPublic) {
        MessageBox(m_hWnd,
                   CString("私有群组，无法直接浏览。\r\n\r\n") + "浏览方法：\r\n\r\n" +
                       "    选中后，通过鼠标右键申请权限。\r\n\r\n",
                   "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The key goes into the query and the group list: one that would break either is
    // the list's error, not a query.
    if (!grouprights::IsSaneGroupKey(group.key)) {
        ShowGroupListError();
        return;
    }
    StartQuery("[psattrib1] = '/" + group.key + "/' and [psstreet] = '" + group.key + "'", "taxis", FALSE);
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    if (FindGroupByKey(groups, group.key) < 0 && group.key != m_groups.ExtraEntryKey()) {
        // Not one of his groups: it is shown as the temporary group.
        ReloadGroupsKeepingNav();
        m_groups.SetExtraEntry(group.key);
        m_cboGroups.AddString(group.name);
        SelectGroupByName(group.key, 0);
        m_session.SetTempGroup(group.key);
        m_btnTempGroup.SetWindowText(group.name);
        return;
    }
    SelectGroupByName(group.key, 0);
}
