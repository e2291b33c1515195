// The member's own card slots as the page keeps them: reading and writing ps_data.ini
// through the shared slot store, the attribute accessor, the member card (at start and
// as a group member), the slot-17 system cards and the list of one member's cards.
#include "PropPageSearch.h"

#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "afxmsgbox.h"

namespace {

// The card ID of own slot n.
CString OwnCardId(const CString& ownId, int n)
{
    CString id;
    id.Format("%s-%d", (const char*)ownId, n);
    return id;
}

// The member's web address on a card he publishes himself: his own page from the fifth
// star or when he may keep it, else the service's help page.
CString CardWebAddress(const OwnUserRecord& user)
{
    const char* attrs = user.memberAttributes;
    if (attrs[kAttrStarLevel] > '4' || attrs[kAttrKeepOwnWeb] == '1')
        return user.web;
    return ServicePage("/zub_help");
}

} // namespace

void CPropPageSearch::ReportSlotFile(SlotFileStatus status)
{
    // A publisher's announcement re-reads the file, so a failure may come from a datagram:
    // one box of it at a time.
    switch (status) {
    case SlotFileStatus::Ok:
        return;
    case SlotFileStatus::TooBig:
    case SlotFileStatus::Malformed: {
        // A file no program can read whole would refuse every card and message for ever;
        // the member decides whether to keep what it still holds, the old file kept aside.
        // No is the default: a box answered without reading never rewrites the file.
        CString text = status == SlotFileStatus::TooBig ? "ps_data.ini文件太大error！" : "ReadMyData数据 error！";
        text += "\r\n\r\n信息卡、留言和收藏都无法保存。是否保留其中能读出的信息卡，重建ps_data.ini？"
                "\r\n（原文件将另存为ps_data.ini.bad）";
        std::weak_ptr<void> alive = LifeToken();
        int answer = MessageBoxOnce("ps_data.ini", m_hWnd, text, "提示信息", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (!alive.expired() && answer == IDYES)
            SalvageCardSlots();
        return;
    }
    case SlotFileStatus::Changed:
        MessageBoxOnce("ps_data.ini", m_hWnd, "提示：这个信息卡刚被另一个程序改动过，本次操作没有保存，请重新操作。", "提示信息",
                       MB_OK | MB_ICONINFORMATION);
        return;
    case SlotFileStatus::Missing:
    case SlotFileStatus::Unreadable:
        MessageBoxOnce("ps_data.ini", m_hWnd, ProgramFolder() + "ps_data.ini文件初始化文件error！", "提示信息",
                       MB_OK | MB_ICONINFORMATION);
        return;
    }
}

void CPropPageSearch::SalvageCardSlots()
{
    int kept = 0;
    CString copy;
    SlotFileStatus status = SalvageCardSlotFile(ProgramFolder(), Member().id, kept, copy);
    if (status != SlotFileStatus::Ok) {
        MessageBoxOnce("ps_data.ini", m_hWnd, "ps_data.ini没有重建，文件保持原样。", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The rebuilt file reads whole; what it holds now is the page's.
    m_ownCards.Load(ProgramFolder(), Member().id);
    CString done;
    done.Format("ps_data.ini已重建，保留了%d个信息卡。\r\n\r\n原文件已另存为%s。", kept, (const char*)copy);
    MessageBoxOnce("ps_data.ini", m_hWnd, done, "提示信息", MB_OK | MB_ICONINFORMATION);
}

void CPropPageSearch::ReadCardSlots()
{
    ReportSlotFile(m_ownCards.Load(ProgramFolder(), Member().id));
}

bool CPropPageSearch::WriteCardSlots(int slot, const KeptReply& told)
{
    if (!OwnCardSlots::IsSlot(slot)) {
        if (told)
            told(false, "");
        return false;
    }
    // A read that failed is told as unreadable: nothing is written over the file's cards.
    SlotFileStatus status = m_ownCards.Store(ProgramFolder(), Member().id, slot);
    if (told && status != SlotFileStatus::Ok)
        told(false, "");
    ReportSlotFile(status);
    return status == SlotFileStatus::Ok;
}

CString CPropPageSearch::AccessSlotAttribute(const CString& name, SlotAccess mode, const CString& value, int slot)
{
    return m_ownCards.AccessAttribute(name, mode, value, slot);
}

void CPropPageSearch::PublishMemberCardAtStart()
{
    m_ownCards.SetListAfterPublish(true);
    // Read for its side effect: a slot without a line gets its seventeen empty fields.
    AccessSlotAttribute("classify", SlotAccess::Read, "read", 0);
    if (Member().publishMemberCardAtStart == '1') {
        CardSlot& card = m_ownCards.Slot(0);
        card.psID = OwnCardId(Member().id, 0);
        AccessSlotAttribute("psname", SlotAccess::Write, "答疑", 0);
        card.subject = CloseFieldText("团队成员——我是" + Member().name);
        AccessSlotAttribute("price", SlotAccess::Write, "0", 0);
        AccessSlotAttribute("deletedate", SlotAccess::Write, "720", 0);
        card.content = "系统信息，不可编辑。";
        AccessSlotAttribute("classify", SlotAccess::Write, m_groups.ChosenGroupKey(), 0);
        AccessSlotAttribute("tradeway", SlotAccess::Write, "答疑", 0);
        AccessSlotAttribute("psstreet", SlotAccess::Write, Member().titleText, 0);
        AccessSlotAttribute("netadd", SlotAccess::Write, Member().web, 0);
        AccessSlotAttribute("mail", SlotAccess::Write, Member().mail, 0);
        // A card the file could not take is not published (the box has said why); the
        // member's cards are listed as without a member card.
        std::weak_ptr<void> alive = LifeToken();
        if (WriteCardSlots(0)) {
            m_ownCards.SetPublishQuiet(true);
            SubmitSlot(0);
            return;
        }
        if (alive.expired())
            return;
    }
    m_ownCards.SetListAfterPublish(false);
    SelectGroupByName(cardquery::kAllGroups, 1);
    m_edtKeyword.SetFocus();
    m_friends.SelectMember(Member().id);
    OnMenuUserCards();
}

void CPropPageSearch::OnMenuSetGroupMember()
{
    // The key the answer acts on is the one the question names.
    CString key = SelectorGroupKey();
    if (key == kNoTextResult)
        return;
    std::weak_ptr<void> alive = LifeToken();
    int answer = MessageBox(m_hWnd, "把自己设为【" + key + "】的成员？", "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
    if (alive.expired() || answer != IDOK)
        return;
    CardSlot& card = m_ownCards.Slot(0);
    card.psID = OwnCardId(Member().id, 0);
    AccessSlotAttribute("psname", SlotAccess::Write, "答疑", 0);
    card.subject = CloseFieldText("团队成员——我是" + Member().name);
    AccessSlotAttribute("price", SlotAccess::Write, "0", 0);
    AccessSlotAttribute("deletedate", SlotAccess::Write, "720", 0);
    card.content = "系统信息，不可编辑。";
    AccessSlotAttribute("classify", SlotAccess::Write, m_groups.ChosenGroupKey(), 0);
    AccessSlotAttribute("tradeway", SlotAccess::Write, "答疑", 0);
    AccessSlotAttribute("psstreet", SlotAccess::Write, key, 0);
    AccessSlotAttribute("netadd", SlotAccess::Write, CardWebAddress(Member()), 0);
    AccessSlotAttribute("mail", SlotAccess::Write, Member().mail, 0);
    if (!WriteCardSlots(0))
        return;
    m_ownCards.SetPublishQuiet(true);
    SubmitSlot(0);
}

bool CPropPageSearch::PublishSystemCard(const CString& prefix, const CString& suffix, const CString& title,
                                        const CString& body, const CString& validity, const KeptReply& told)
{
    CardSlot& card = m_ownCards.Slot(17);
    card.psID = OwnCardId(Member().id, 17);
    AccessSlotAttribute("psname", SlotAccess::Write, "咨询", 17);
    card.subject = CloseFieldText(title);
    AccessSlotAttribute("price", SlotAccess::Write, "0", 17);
    AccessSlotAttribute("deletedate", SlotAccess::Write, validity, 17);
    // A body ends with its sender block's "]", which a field may not end with.
    card.content = CloseFieldText(body);
    AccessSlotAttribute("classify", SlotAccess::Write, prefix + suffix, 17);
    AccessSlotAttribute("tradeway", SlotAccess::Write, "咨询", 17);
    AccessSlotAttribute("psstreet", SlotAccess::Write, prefix + suffix, 17);
    AccessSlotAttribute("netadd", SlotAccess::Write, "n", 17);
    AccessSlotAttribute("mail", SlotAccess::Write, "n", 17);
    AccessSlotAttribute("name", SlotAccess::Write, "n", 17);
    if (!WriteCardSlots(17, told))
        return false;
    m_ownCards.SetPublishQuiet(true);
    m_ownCards.SetListAfterPublish(true);
    return SubmitSlot(17, told);
}

void CPropPageSearch::OnMenuUserCards()
{
    StartQuery(cardquery::UserCardsClause(m_friends.SelectedId()), cardquery::kSortServer, FALSE);
}
