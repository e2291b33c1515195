#include "CardPublishing.h"

#include <string>

#include "CommandDatagram.h"
#include "ServiceHost.h"
#include "WireCodes.h"

namespace {

// The subject begins with the keyword padded with dashes to this many bytes.
constexpr int kKeywordWidth = 12;
// A card linking a page of its own says so in its subject, while the subject has room.
inline constexpr const char* kLinkMark = "（链）";
constexpr int kLinkMarkRoom = 43;

CString Decimal(int n)
{
    CString text;
    text.Format("%d", n);
    return text;
}

inline constexpr const char* kSlotFileUnreadable = "ps_data.ini文件初始化文件error！";
// A file no program reads whole is mended only by the main client, which offers it when
// it reads the file.
#define kWhereToMend "\r\n\r\n请重新启动主程序，按提示重建ps_data.ini。"

// The member card's subject: this prefix, then the member's name.
constexpr int kMemberCardPrefixLength = 16;

} // namespace

const char* ReadPublisherSlots(const CString& folder, CardSlotTable& table, CString& ownerId, CString& memberName)
{
    const SlotFileStatus status = ReadCardSlotFile(folder, "", table);
    if (const char* message = SlotFileMessage(status))
        return message;
    // The member is known only from his own lines: without them a publisher could neither
    // be answered by the hub nor write cards any reader gives a slot.
    if (status == SlotFileStatus::Missing || table.ownerId.IsEmpty()) {
        table.loaded = false;
        return kSlotFileUnreadable;
    }
    ownerId = table.ownerId;
    memberName = table.slots[0].subject.Mid(kMemberCardPrefixLength);
    return nullptr;
}

bool ParseSlotHandOver(const CString& payload, CString& cardId, CString& categoryKey)
{
    CString rest, key, tail;
    if (!SplitAtFirst(payload, "]", cardId, rest) || !SplitAtFirst(rest, "]", key, tail))
        return false;
    const std::string& bytes = key.str();
    if (bytes.find("]]") != std::string::npos || bytes.find_first_of("\r\n") != std::string::npos)
        return false;
    categoryKey = key;
    return true;
}

void FillPublishedSlot(CardSlot& slot, const PublishedCard& card)
{
    CString content = card.content;
    CString subject = card.subject;
    if (!content.IsEmpty() && content[0] == ']')
        content = " " + content;
    content = CloseFieldText(content);
    subject = CloseFieldText(subject);

    CString keyword = card.keyword;
    while (keyword.GetLength() < kKeywordWidth)
        keyword += "-";
    subject = keyword + subject;
    if (card.webPage != kServiceSiteAddress && subject.Find(kLinkMark) < 0 && subject.GetLength() < kLinkMarkRoom)
        subject += kLinkMark;
    content += "（网页：" + card.webPage + "）";

    AccessSlotAttribute(slot, "psstreet", SlotAccess::Write, card.categoryKey);
    AccessSlotAttribute(slot, "psname", SlotAccess::Write, card.tradeway);
    slot.subject = subject;
    slot.content = content;
    AccessSlotAttribute(slot, "price", SlotAccess::Write, Decimal(card.price));
    AccessSlotAttribute(slot, "classify", SlotAccess::Write, card.categoryKey);
    AccessSlotAttribute(slot, "tradeway", SlotAccess::Write, card.tradeway);
    AccessSlotAttribute(slot, "deletedate", SlotAccess::Write, Decimal(card.validity));
}

int FindCardSlot(const CardSlotTable& table, const CString& cardId)
{
    if (cardId.IsEmpty())
        return -1;
    for (int i = 0; i < kCardSlotCount; ++i)
        if (table.slots[i].psID == cardId)
            return i;
    return -1;
}

bool IsNewCardSlot(const CardSlotTable& table, const CString& cardId)
{
    const int n = FindCardSlot(table, cardId);
    if (n < 0)
        return true;
    return n != 0 && n != kCardSlotCount - 1 && table.slots[n].subject.IsEmpty();
}

const char* SlotFileMessage(SlotFileStatus status)
{
    switch (status) {
    case SlotFileStatus::Ok:
    case SlotFileStatus::Missing:
        return nullptr;
    case SlotFileStatus::TooBig:
        return "ps_data.ini文件太大error！" kWhereToMend;
    case SlotFileStatus::Malformed:
        return "ps_data.ini文件enter 数据 error！" kWhereToMend;
    case SlotFileStatus::Changed:
        return "提示：这个信息卡的位置刚被另一个程序写入，本卡没有保存。\r\n\r\n"
               "请保留您输入的内容，关闭本窗口后重新发布。";
    case SlotFileStatus::Unreadable:
        break;
    }
    return kSlotFileUnreadable;
}

CString PublishAnnouncement(const PublishedCard& card, const CString& cardId)
{
    return kCodePublishDataAll + Decimal(card.price) + kFieldMark + cardId + kFieldMark + Decimal(card.validity)
        + kFieldMark;
}
