// Joining groups and asking for rights: adding a public group from its card or its
// description, adding a group the member has just published, the applications for a
// group's or a category's publish right and for reading a private group, and the
// leader's side: approving or refusing an application, and the applicant collecting an
// approval. Applications and answers travel as system cards; the rules that read them
// are grouprights.
#include "PropPageSearch.h"

#include "CategoryTable.h"
#include "Globals.h"
#include "GroupList.h"
#include "GroupRights.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "SenderBlock.h"
#include "ServerLink.h"
#include "afxmsgbox.h"

using namespace grouprights;

namespace {

// Selector entries beyond which no group may be added.
constexpr int kMaxSelectorEntries = 11;

// An approval the applicant's client would not take: the group is another leader's.
constexpr const char* kOnlyTheLeaderApproves = "提示：只有该群组的组长才能同意加入！\r\n\r\n"
                                               "您可以拒绝申请，或请申请人向组长申请。";

CString OwnSenderBlock(const OwnUserRecord& user)
{
    return sender::WriteSenderBlock(user.id, user.name, user.homeServer);
}

// The selected card as a command found it: a box or a datagram may change the page's
// selection before the command has done its work.
struct CardCopy {
    CString psId, subject, body;
};

} // namespace

BOOL CPropPageSearch::GroupLimitReached()
{
    int entries = m_cboGroups.GetCount() + (m_groups.ExtraEntryKey().IsEmpty() ? 1 : 0);
    if (entries < kMaxSelectorEntries)
        return FALSE;
    MessageBox(m_hWnd, "可变群组数量已达到最大值（7个），增加失败！\r\n\r\n请点击[del]按钮减少群组后，再增加。\r\n\r\n",
               "提示信息", MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CPropPageSearch::ReloadGroupsKeepingNav()
{
    int index = m_groups.NavIndex();
    LoadGroups();
    m_groups.MoveNav(index);
}

int CPropPageSearch::FreeOwnSlot()
{
    return m_ownCards.FreeSlot();
}

void CPropPageSearch::QuietDeleteSelected()
{
    m_ownCards.AskQuietDelete();
    DeleteSelectedRecord();
}

void CPropPageSearch::ShowGroupListError()
{
    MessageBox(m_hWnd, "提示：群组列表出错，请重新登入。", "出错", MB_OK | MB_ICONSTOP);
}

void CPropPageSearch::AddGroupFromCard(int quiet)
{
    // The card is read before the limit's box, which runs the event loop.
    CString body = m_selected.Card().content;
    std::weak_ptr<void> alive = LifeToken();
    if (GroupLimitReached())
        return;
    if (alive.expired())
        return;
    CString key;
    switch (GroupCardKey(body, "++)", key)) {
    case KeyFound::NotGroup:
        return;
    case KeyFound::NoEnd:
        MessageBox(m_hWnd,
                   "私有群组，无法直接增加。\r\n\r\n增加方法：\r\n\r\n    选中后，通过鼠标右键申请加入。\r\n\r\n",
                   "提示：增加失败！", MB_OK | MB_ICONINFORMATION);
        return;
    case KeyFound::Malformed:
        ShowGroupListError();
        return;
    case KeyFound::Ok:
        break;
    }
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    if (FindGroupByKey(groups, key) >= 0 || CategoryByKey(key))
        return;
    m_session.SetGroupList(GroupListWith(Member().groupList, key, '3'));
    ReloadGroupsKeepingNav();
    bool saved = SaveFriendList();
    if (quiet == 0) {
        SelectGroupByName(key, 0);
        QueryCurrentGroup();
    }
    if (!saved)
        TellListsNotSent();
}

void CPropPageSearch::ShowGroupDescription()
{
    const carddetails::CardFields& selected = m_selected.Card();
    CardCopy card{selected.psId, selected.subject, selected.content};
    if (card.subject.Find("群组介绍") != 0)
        return;
    CString key;
    KeyFound found = PublishedGroupKey(card.body, key);
    if (found == KeyFound::Malformed) {
        ShowGroupListError();
        return;
    }
    if (found != KeyFound::Ok)
        return;
    CString text = card.body.Mid(card.body.Find(')') + 1);
    int link = text.Find("（网页：");
    if (link >= 0)
        text = text.Left(link);
    const CString dashes = CString('-', 83) + "\r\n\r\n";
    CString box = "\r\n群组[" + NameOf(key) + "]介绍\r\n" + dashes + text + "\r\n\r\n" + dashes + "\r\n"
                  + "        1、★增加群组：享受该群组的信息和服务。★\r\n\r\n\r\n"
                  + "                            确 定 增 加 当 前 群 组 ？\r\n\r\n";
    std::weak_ptr<void> alive = LifeToken();
    int answer = MessageBox(m_hWnd, box, "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
    if (alive.expired() || answer != IDOK)
        return;
    // The group added is the one the member read about, whatever was clicked meanwhile.
    m_selected.Select({.psId = card.psId, .subject = card.subject, .content = card.body});
    AddGroupFromCard(0);
}

void CPropPageSearch::AddPublishedGroup(const CString& psId)
{
    int slot = m_ownCards.SlotOf(psId);
    if (slot < 0)
        return;
    CString key;
    KeyFound found = PublishedGroupKey(m_ownCards.Slot(slot).content, key);
    // The server's confirmation brings this here: one such box at a time.
    if (found == KeyFound::Malformed)
        MessageBoxOnce("group list", m_hWnd, "提示：群组列表出错，请重新登入。", "出错", MB_OK | MB_ICONSTOP);
    if (found != KeyFound::Ok)
        return;
    // The member's own new group comes in as publisher, beyond the limit too; a group of
    // that name already listed keeps its entry and level.
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    if (FindGroupByName(groups, NameOf(key)) >= 0)
        return;
    m_session.SetGroupList(GroupListWith(Member().groupList, key, '2'));
    ReloadGroupsKeepingNav();
    SaveListsOrTell();
}

void CPropPageSearch::ApplyPrivatePublisher()
{
    const carddetails::CardFields& selected = m_selected.Card();
    CString key;
    KeyFound found = GroupCardKey(selected.content, "--)", key);
    if (found == KeyFound::Malformed)
        ShowGroupListError();
    if (found != KeyFound::Ok)
        return;
    CString owner = OwnerIdOf(selected.psId);
    if (!cardquery::IsMemberId(owner))
        return;
    m_ownCards.SetPublishNotice("正在申请中，请等待...");
    PublishSystemCard("Viz", owner, "（" + Member().name + "）申请发布会员：" + key,
                      ApplicationBody(key, Member().id, Member().name, Member().homeServer), "96");
}

void CPropPageSearch::ApplyPublicGroupPublisher()
{
    const carddetails::CardFields& selected = m_selected.Card();
    // The member joins as reader first; the application goes out even when that fails.
    CardCopy card{selected.psId, selected.subject, selected.content};
    std::weak_ptr<void> alive = LifeToken();
    AddGroupFromCard(1);
    if (alive.expired())
        return;
    CString key;
    KeyFound found = GroupCardKey(card.body, "++)", key);
    if (found != KeyFound::Ok)
        return;
    CString addressee = CategoryByKey(key) ? CString(kSeniorAdministrator) : OwnerIdOf(card.psId);
    if (!cardquery::IsMemberId(addressee))
        return;
    m_ownCards.SetPublishNotice("正在申请中，请等待...");
    PublishSystemCard("Viz", addressee, "（" + Member().name + "）等待审批：" + key,
                      ApplicationBody(key, Member().id, Member().name, Member().homeServer), "96");
}

void CPropPageSearch::ApplyGroupButtonPublisher()
{
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    int i = FindGroupByName(groups, m_strMenuKey);
    if (i < 0) {
        ShowGroupListError();
        return;
    }
    const GroupEntry& group = groups[(size_t)i];
    m_ownCards.SetPublishNotice("正在申请中，请等待...");
    PublishSystemCard("Viz", group.leaderId, "（" + Member().name + "）申请发布会员：" + group.Key(),
                      ApplicationBody(group.Key(), Member().id, Member().name, Member().homeServer), "96");
}

void CPropPageSearch::ApplyCategoryPublisher()
{
    const CategoryRow* row = CategoryByIndex(CategoryIndexOfButton((UINT)m_nMenuButtonId));
    if (!row)
        return;
    CString key = row->key;
    m_ownCards.SetPublishNotice("正在申请中，请等待...");
    PublishSystemCard("Viz", kSeniorAdministrator, "（" + Member().name + "）申请发布会员：" + key,
                      ApplicationBody(key, Member().id, Member().name, Member().homeServer), "96");
}

void CPropPageSearch::ApplyPrivateReader()
{
    CString key;
    KeyFound found = GroupCardKey(m_selected.Card().content, "--)", key);
    if (found == KeyFound::Malformed)
        ShowGroupListError();
    if (found != KeyFound::Ok)
        return;
    // Cards the file still holds but the page could not read must not be overwritten on
    // the server from a slot that only looks free.
    if (!m_ownCards.IsLoaded()) {
        ReportSlotFile(SlotFileStatus::Unreadable);
        return;
    }
    // A full set of cards is never overwritten by an application.
    int n = FreeOwnSlot();
    if (n < 0) {
        MessageBox(m_hWnd, "提示：信息卡已满（16个），无法发布新信息！\r\n\r\n            请删除后再发布。", "提示信息",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    CardSlot& card = m_ownCards.Slot(n);
    card.psID.Format("%s-%d", (const char*)Member().id, n);
    card.attributes = "";
    AccessSlotAttribute("psname", SlotAccess::Write, "咨询", n);
    card.subject = Member().name + "申请只读会员：" + key;
    AccessSlotAttribute("price", SlotAccess::Write, "0", n);
    AccessSlotAttribute("deletedate", SlotAccess::Write, "48", n);
    card.content = "(申请k:" + key + ")r";
    AccessSlotAttribute("classify", SlotAccess::Write, "Viz000002", n);
    AccessSlotAttribute("tradeway", SlotAccess::Write, "咨询", n);
    AccessSlotAttribute("psstreet", SlotAccess::Write, "Viz000002", n);
    AccessSlotAttribute("netadd", SlotAccess::Write, Member().web, n);
    AccessSlotAttribute("mail", SlotAccess::Write, Member().mail, n);
    AccessSlotAttribute("name", SlotAccess::Write, Member().name, n);
    if (!WriteCardSlots(n))
        return;
    m_ownCards.SetPublishQuiet(true);
    m_ownCards.SetListAfterPublish(true);
    SubmitSlot(n);
}

bool CPropPageSearch::ReadAnswerableApplication(Application& app)
{
    KeyFound found = ParseApplication(m_selected.Card().content, app);
    if (found == KeyFound::Malformed)
        ShowGroupListError();
    // A read-only application names no applicant to answer.
    return found == KeyFound::Ok && !app.senderId.IsEmpty() && MayAnswer(Member().id, app.key);
}

void CPropPageSearch::ApproveApplication()
{
    Application app;
    if (!ReadAnswerableApplication(app))
        return;
    const CategoryRow* row = CategoryByKey(app.key);
    // The applicant's client takes an approval only from whom it trusts for that key: an
    // administrator's approval of another leader's group would reach him and do nothing.
    // It is refused here, where the one approving can still be told; refusing stays open.
    if (!MayGrant(Member().id, app.key, row != nullptr)) {
        MessageBox(m_hWnd, kOnlyTheLeaderApproves, "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_ownCards.SetPublishNotice("“同意加入”操作完成！");
    // An answer that could not go out leaves the application card for another try.
    std::weak_ptr<void> alive = LifeToken();
    if (!PublishSystemCard("Viz", app.senderId, kApprovalSubject, app.Marker() + OwnSenderBlock(Member()), "96") ||
        alive.expired())
        return;
    if (IsAdministrator(Member().id)) {
        if (row)
            m_session.Link().SendToServer(CategoryRightRequest(app.senderId, row->index), kServerPortStore);
        else if (app.key != kHelpGroupKey)
            return; // an administrator's answer to another group leaves the card to its leader
    }
    QuietDeleteSelected();
}

void CPropPageSearch::RefuseApplication()
{
    Application app;
    if (!ReadAnswerableApplication(app))
        return;
    m_ownCards.SetPublishNotice("拒绝操作完成！");
    std::weak_ptr<void> alive = LifeToken();
    if (!PublishSystemCard("Viz", app.senderId, kRefusalSubject, app.Marker() + OwnSenderBlock(Member()), "96") ||
        alive.expired())
        return;
    QuietDeleteSelected();
}

void CPropPageSearch::CollectApprovedGroup()
{
    const carddetails::CardFields& selected = m_selected.Card();
    Application app;
    KeyFound found = ParseApplication(selected.content, app);
    if (found == KeyFound::Malformed)
        ShowGroupListError();
    if (found != KeyFound::Ok)
        return;
    const CategoryRow* row = CategoryByKey(app.key);
    // Only the leader's answer, or an administrator's for what they lead, grants anything.
    if (!IsGrantedBy(app, selected.subject, row != nullptr))
        return;
    if (row) {
        m_session.GrantCategoryRight(row->index - kFirstCategoryNavIndex);
        m_groups.MarkPublisher(row->index);
        SelectCategory(row->index, m_btnCategories[row->index - kFirstCategoryNavIndex], row->key);
        QuietDeleteSelected();
        return;
    }
    std::weak_ptr<void> alive = LifeToken();
    if (GroupLimitReached() || alive.expired())
        return;
    const char level = app.mode == 'w' ? '2' : app.mode == 'r' ? '3' : 0;
    if (!level)
        return;
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    int i = FindGroupByKey(groups, app.key);
    // The answer card stays on the server until the group it grants is saved: a change
    // that was not saved can be collected again at the next sign-in.
    if (i < 0) {
        m_session.SetGroupList(GroupListWith(Member().groupList, app.key, level));
        ReloadGroupsKeepingNav();
        bool saved = SaveFriendList();
        SelectGroupByName(app.key, 0);
        QueryCurrentGroup();
        if (saved)
            QuietDeleteSelected();
        else
            ShowListsNotSaved();
        return;
    }
    // Only that item's level changes: items this client cannot read stay as they came.
    m_session.SetGroupList(GroupListWithLevel(Member().groupList, app.key, level));
    bool saved = SaveFriendList();
    if (saved)
        QuietDeleteSelected();
    ReloadGroupsKeepingNav();
    if (saved)
        MessageBox(m_hWnd, "提示：群组更新完成。\r\n\r\n", "提示信息", MB_OK | MB_ICONINFORMATION);
    else
        ShowListsNotSaved();
}

void CPropPageSearch::OnMenuCollectGroup()
{
    AddGroupFromCard(0);
}

void CPropPageSearch::OnMenuApplyPublisher()
{
    ApplyPublicGroupPublisher();
}

void CPropPageSearch::OnMenuApproveApplication()
{
    ApproveApplication();
}

void CPropPageSearch::OnMenuRefuseApplication()
{
    RefuseApplication();
}

void CPropPageSearch::OnMenuCollectApproved()
{
    CollectApprovedGroup();
}

void CPropPageSearch::OnMenuApplyPrivateReader()
{
    ApplyPrivateReader();
}

void CPropPageSearch::OnMenuApplyPrivatePublisher()
{
    ApplyPrivatePublisher();
}

void CPropPageSearch::OnMenuGroupDescription()
{
    ShowGroupDescription();
}

void CPropPageSearch::OnMenuDeleteGroup()
{
    DeleteGroup();
}

void CPropPageSearch::OnMenuCollectTempGroup()
{
    CollectTempGroup();
}

void CPropPageSearch::OnMenuApplyGroupPublisher()
{
    ApplyGroupButtonPublisher();
}
