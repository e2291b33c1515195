// Publishing the member's own cards: the publish message a slot becomes, the backup of
// published cards, the submission and the server's two confirmations, a publisher's
// request to submit its card, and the start of a publisher for a new card in a free slot.
#include "PropPageSearch.h"

#include <climits>

#include "CategoryTable.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "GroupList.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxmsgbox.h"
#include "afxshell.h"

namespace {

CString OwnCardId(const CString& ownId, int n)
{
    CString id;
    id.Format("%s-%d", (const char*)ownId, n);
    return id;
}

// The slot number after the "-" of a card ID; -1 without one.
int SlotNumberOf(const CString& psId)
{
    int dash = psId.Find('-');
    int n = -1;
    if (dash < 0 || !ReadDecimal(psId.Mid(dash + 1), n))
        return -1;
    return n;
}

} // namespace

CString CPropPageSearch::BuildPublishMessage(int slot, const CString& head, const CString& psId)
{
    if (slot < 0 || slot >= kCardSlotCount)
        return kNoTextResult;
    auto attr = [&](const char* name) { return AccessSlotAttribute(name, SlotAccess::Read, "read", slot) + kFieldMark; };
    const CardSlot& card = m_ownCards.Slot(slot);
    CString text = kCodePsmDataPublishAll + Member().id + kFieldMark;
    if (head != "0")
        text += head + psId + kFieldMark;
    else
        text += OwnCardId(Member().id, slot) + kFieldMark;
    text += attr("classify");
    text += Member().city + kFieldMark;
    text += attr("psname");
    text += attr("tradeway");
    text += attr("psstreet");
    text += attr("netadd");
    text += attr("psaddress");
    text += card.subject + kFieldMark;
    // The server lists the member's first d cards at the top: their price goes out negative.
    int d = Member().memberAttributes[kAttrTopListLow] - '0';
    CString price = AccessSlotAttribute("price", SlotAccess::Read, "read", slot);
    if (slot >= 1 && slot <= d)
        price = "-" + price;
    text += price + kFieldMark;
    text += card.content + kFieldMark;
    text += attr("deletedate");
    text += attr("name");
    text += attr("pstel");
    text += attr("coname");
    text += attr("mail");
    text += Member().homeServer + kFieldMark;
    text += CString(Member().memberAttributes[kAttrStarLevel], 1) + kFieldMark;
    return text;
}

void CPropPageSearch::AppendPublishBackup(const CString& psId)
{
    // The backup only grows: a missing file is made, an existing one never emptied, and
    // a line the disk did not take whole is cut off again, so no later line follows half
    // of one.
    CString path = ProgramFolder() + "ps_databak.ini";
    const CString failure = path + "文件初始化文件error！";
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite)) {
        MessageBoxOnce("ps_databak.ini", m_hWnd, failure, "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    int slot = m_ownCards.SlotOf(psId);
    CString line;
    if (slot >= 0 && !m_ownCards.Slot(slot).attributes.IsEmpty())
        line = FormatCardSlotLine(m_ownCards.Slot(slot));
    const DWORD kept = file.SeekToEnd();
    SetLastError(ERROR_SUCCESS);
    file.Write((const char*)line, (UINT)line.GetLength());
    if (GetLastError() != ERROR_SUCCESS) {
        file.SetLength(kept);
        file.Close();
        MessageBoxOnce("ps_databak.ini", m_hWnd, failure, "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    file.Flush();
}

void CPropPageSearch::ShowCardNotFound()
{
    // A publisher's announcement and the server's confirmation both end here: one box at a
    // time, whichever datagram found no card.
    MessageBoxOnce("publish-card-not-found", m_hWnd, "记录不存在,提交失败！可能是ps_data.ini error", "提交",
                   MB_OK | MB_ICONEXCLAMATION);
}

bool CPropPageSearch::SubmitSlot(int slot, const KeptReply& told)
{
    // A new submission: whatever an earlier one's confirmations left is over.
    m_ownCards.BeginPublish(m_ownCards.Slot(slot).psID);
    CString text = BuildPublishMessage(slot, "0", "0");
    if (text == kNoTextResult) {
        if (told)
            told(false, "");
        return false;
    }
    if (!m_session.Link().SendToServer(text, kServerPortStore)) {
        EndUnsentSubmission(text, told);
        return false;
    }
    if (told)
        told(true, "");
    return true;
}

void CPropPageSearch::EndUnsentSubmission(const CString& datagram, const KeptReply& told)
{
    CString why = m_session.Link().NotSentText(datagram);
    if (!why.IsEmpty()) {
        // No confirmation will come for a card that never went: the submission ends before
        // the box (which runs the event loop), and the member learns it did not go instead
        // of waiting for a notice.
        m_ownCards.FinishPublish();
        SetStatusText("");
    }
    // The program that waits shows why itself, and keeps what the member wrote.
    if (told) {
        told(false, why);
        return;
    }
    ShowNotSent(why);
}

bool CPropPageSearch::RefusedWhileOffline(const KeptReply& told)
{
    if (!told || Member().onlineText == "在线")
        return false;
    told(false, kOfflineNotSentText);
    if (m_pHost)
        m_pHost->AnnounceLogin();
    return true;
}

void CPropPageSearch::OnNewsCardsWritten()
{
    // The news wizard wrote its cards into the file: the next write of a slot must not
    // bring back what they replaced.
    ReadCardSlots();
}

void CPropPageSearch::OnPublisherRequest(const CString& payload, const CString&)
{
    const char* attrs = Member().memberAttributes;
    if (attrs[kAttrNoPublishRight] == '0') {
        std::weak_ptr<void> alive = LifeToken();
        int answer = MessageBoxOnce(kCodePublishDataAll, m_hWnd,
                                    "没有信息发布权限，无法发布信息！\r\n\r\n了解详情，请点击【确定】\r\n\r\n否则，请点击【取消】",
                                    "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
        if (!alive.expired() && answer == IDOK)
            OpenHelpPage();
        return;
    }
    CString rest = payload;
    // A price that is no number within int is above every limit.
    int price = 0;
    if (!ReadDecimal(TakeField(rest, kFieldMark), price))
        price = INT_MAX;
    char star = attrs[kAttrStarLevel];
    if (price > 100 && star < '4') {
        MessageBoxOnce(kCodePublishDataAll, m_hWnd, "三星级以下用户只能销售100 K币以下的物品。\n\n请重新发布销售信息！",
                       "价格出错", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (price > 1000 && star < '5') {
        MessageBoxOnce(kCodePublishDataAll, m_hWnd, "四星级以下用户只能销售1000 K币以下的物品。\n\n请重新发布销售信息！",
                       "价格出错", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString psId = TakeField(rest, kFieldMark);
    CString hours = TakeField(rest, kFieldMark);
    // The sender rules took the request from this machine only; the card must be his.
    if (OwnerIdOf(psId) != Member().id || Member().id.IsEmpty())
        return;
    int slot = m_ownCards.SlotOf(psId);
    if (slot < 0) {
        ShowCardNotFound();
        return;
    }
    // The publisher has announced its card: its slot is no longer held for it.
    m_ownCards.Release(slot);
    std::weak_ptr<void> alive = LifeToken();
    ReadCardSlots();
    if (alive.expired())
        return;
    // Only a card the file holds goes out: a slot of a table that failed to load, or one
    // the file has no card in, would replace the published card with a blank one.
    slot = m_ownCards.SlotOf(psId);
    if (!m_ownCards.IsLoaded() || slot < 0 || m_ownCards.Slot(slot).subject.IsEmpty()) {
        ShowCardNotFound();
        return;
    }
    AccessSlotAttribute("netadd", SlotAccess::Write,
                        attrs[kAttrStarLevel] > '4' || attrs[kAttrKeepOwnWeb] == '1' ? Member().web
                                                                                     : ServicePage("/zub_help"),
                        slot);
    AccessSlotAttribute("mail", SlotAccess::Write, Member().mail, slot);
    AccessSlotAttribute("psaddress", SlotAccess::Write, Member().address, slot);
    AccessSlotAttribute("name", SlotAccess::Write, Member().name, slot);
    AccessSlotAttribute("pstel", SlotAccess::Write, Member().phone, slot);
    AccessSlotAttribute("coname", SlotAccess::Write, Member().company, slot);
    if (Member().onlineText != "在线") {
        if (m_pHost)
            m_pHost->AnnounceLogin();
        MessageBoxOnce(kCodePublishDataAll, m_hWnd, kOfflineNotSentText, "提交", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (hours == "0") {
        m_ownCards.SetPublishQuiet(true);
        m_ownCards.SetListAfterPublish(false);
    } else {
        m_ownCards.SetPublishQuiet(false);
    }
    SetStatusText("正在提交...");
    SubmitSlot(slot);
}

void CPropPageSearch::OnPublishConfirmation(const CString& payload, UINT port)
{
    // The sender rules took it from the server's address only.
    if (!m_ownCards.IsPublishing())
        return;
    CString rest = payload;
    CString psId = TakeField(rest, kFieldMark);
    // A card the server keeps itself has a psID of its own ("a..."); its confirmation
    // still answers the submission under way. Any other psID must be that one.
    if (psId.Find('a') < 0 && psId != m_ownCards.PublishingId())
        return;
    int slot = m_ownCards.SlotOf(m_ownCards.PublishingId());
    if (slot < 0) {
        ShowCardNotFound();
        return;
    }
    if (m_ownCards.PublishStep() == 0 && port == (UINT)kServerPortStore) {
        CString text = BuildPublishMessage(slot, rest, psId);
        m_ownCards.AdvancePublish();
        if (text != kNoTextResult && !m_session.Link().SendToServer(text, kServerPortQuery))
            EndUnsentSubmission(text);
        return;
    }

    // Completed: nothing is under way any more, so a late repeat finds nothing to finish.
    CString published = m_ownCards.FinishPublish();
    CString date = TakeField(rest, kFieldMark);
    AccessSlotAttribute("resetdate", SlotAccess::Write, date, slot);
    WriteCardSlots(slot);
    AppendPublishBackup(published);

    if (published == OwnCardId(Member().id, 17)) {
        if (!m_ownCards.PublishNotice().IsEmpty()) {
            std::weak_ptr<void> alive = LifeToken();
            ShowOutsideNotice(m_ownCards.PublishNotice());
            if (alive.expired())
                return;
        }
        if (m_ownCards.PublishNotice() == "提示：保存成功！")
            RepeatQuery();
        return;
    }

    SetStatusText("");
    if (m_ownCards.IsPublishQuiet()) {
        if (m_ownCards.ListsAfterPublish()) {
            SelectGroupByName(cardquery::kAllGroups, 1);
            m_edtKeyword.SetFocus();
            m_ownCards.SetListAfterPublish(false);
            m_friends.SelectMember(Member().id);
            OnMenuUserCards();
        }
        return;
    }
    // A malformed group card is reported in a box, which runs the event loop.
    std::weak_ptr<void> alive = LifeToken();
    AddPublishedGroup(published);
    if (alive.expired())
        return;
    int n = SlotNumberOf(published);
    int hi = Member().memberAttributes[kAttrTopListHigh] - 'a';
    int lo = Member().memberAttributes[kAttrTopListLow] - '0';
    if (n > hi || n <= lo) {
        m_friends.SelectMember(Member().id);
        OnMenuUserCards();
        MessageBoxQueued(kCodePsmDataPublishOk, this, "恭喜，提交成功！", "提示信息", MB_OK | MB_ICONINFORMATION,
                         nullptr);
        return;
    }
    // Every card completed gets its own box and offer, one after the other: a second
    // completion while the first box is open waits for it, and its offer names its card.
    MessageBoxQueued(kCodePsmDataPublishOk, this, "恭喜，提交成功！是否设为排行榜？", "提示信息",
                     MB_OKCANCEL | MB_ICONINFORMATION, [link = &m_session.Link(), published](int answer) {
                         if (answer == IDOK)
                             link->SendToServer(kCodeUserRecordManage + JoinClosedFields({published, "0"}), kServerPortQuery);
                     });
}

void CPropPageSearch::PublishQuickCard()
{
    PublishNewCard("Quillomert.exe");
}

void CPropPageSearch::PublishGuidedCard()
{
    PublishNewCard("Dulcament.exe");
}

void CPropPageSearch::OnMenuPublishGuided()
{
    PublishGuidedCard();
}

void CPropPageSearch::PublishNewCard(const CString& program)
{
    // A slot of a table that failed to load only looks free: the file may hold a card there.
    if (!m_ownCards.IsLoaded()) {
        ReportSlotFile(SlotFileStatus::Unreadable);
        return;
    }
    int slot = FreeOwnSlot();
    if (slot < 0) {
        MessageBox(m_hWnd, "提示：信息卡已满（16个），无法发布新信息！\r\n\r\n            请删除后再发布。", "提示信息",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString key;
    if (const CategoryRow* row = CategoryByIndex(CategoryIndexOfButton((UINT)m_nMenuButtonId))) {
        key = row->key;
    } else {
        // The group's key is its whole name in the list and the leader ID after it.
        std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
        int i = FindGroupByName(groups, m_strMenuKey);
        if (i < 0) {
            MessageBox(m_hWnd, "提示：群组列表出错，请重新登入。", "出错", MB_OK | MB_ICONSTOP);
            return;
        }
        m_strMenuKey = groups[(size_t)i].Key();
        key = m_strMenuKey;
    }
    m_session.SetHandOver(OwnCardId(Member().id, slot) + "]" + key + "]");
    // The buttons stop following the mouse until the publisher has fetched its text.
    m_bButtonHoverArmed = false;
    // The slot stays the publisher's while it runs, so a second publisher gets another;
    // one that did not start holds nothing.
    int pid = 0;
    ShellExecuteProgram(m_hWnd, ProgramFolder() + program, SW_SHOWNORMAL, pid);
    if (pid > 0)
        m_ownCards.Reserve(slot, pid);
}
