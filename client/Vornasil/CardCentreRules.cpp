/*
 * Decides how the client answers a talk request about a card's owner, and builds the body of a
 * business talk card. NamesNoPeer rules out owner IDs that fail IsPlainMemberId, start with 'a',
 * or are all zeros. For any other owner, DecideAutoTalk first looks for an in-use talk slot with
 * that peer. Failing that, it reports Busy when every slot is in use and Start otherwise.
 * BusinessTalkBody writes twenty fields from the member's own record and the card, each followed
 * by the field mark, with the card's role turned to its opposite.
 */
#include "CardCentreRules.h"

#include "ChatText.h"
#include "CommandDatagram.h"

namespace {

constexpr const char* kConsult = "咨询";
constexpr const char* kAnswer = "答疑";

} // namespace

bool NamesNoPeer(const CString& ownerId)
{
    if (!IsPlainMemberId(ownerId) || ownerId.GetAt(0) == 'a')
        return true;
    // Only an ID made wholly of '0' names no peer: "000" gives true, while "0010" stops at the '1'
    // and gives false.
    for (int i = 0; i < ownerId.GetLength(); i++)
        if (ownerId.GetAt(i) != '0')
            return false;
    return true;
}

AutoTalkDecision DecideAutoTalk(const ChatSlot* slots, int count, const CString& ownerId)
{
    AutoTalkDecision decision;
    if (!NamesNoPeer(ownerId)) {
        for (int i = 0; i < count; i++) {
            if (slots[i].inUse != 1 || slots[i].peerId != ownerId)
                continue;
            decision.slot = i;
            // A slot already talking with the owner is reused; its brenkFlag decides between
            // handing over and closing the talk window.
            decision.step = slots[i].brenkFlag == 1 ? AutoTalkStep::HandToBrenk : AutoTalkStep::CloseTalkWindow;
            return decision;
        }
    }
    bool allTaken = true;
    // With no matching slot, a single free slot is enough to start; count 0 also counts as all
    // taken.
    for (int i = 0; i < count; i++)
        if (slots[i].inUse != 1)
            allTaken = false;
    decision.step = allTaken ? AutoTalkStep::Busy : AutoTalkStep::Start;
    return decision;
}

CString OppositeRole(const CString& psName)
{
    return psName == kAnswer ? kConsult : kAnswer;
}

CString BusinessTalkBody(const OwnUserRecord& me, const BusinessTalkCard& card, const CString& psId)
{
    // Any tradeway other than the two roles is sent as 答疑.
    const CString tradeway = card.tradeway == kConsult || card.tradeway == kAnswer ? card.tradeway : CString(kAnswer);
    const char star = me.memberAttributes[kAttrStarLevel];
    const CString fields[] = {
        me.id + "-17", "24", me.mail, me.name, me.web,
        card.subject, me.company, OppositeRole(card.psName), card.price, card.body,
        card.validity, me.phone, me.address, me.homeServer, card.classify,
        tradeway, me.city, card.street, star ? CString(star, 1) : CString(), psId,
    };
    CString body;
    for (const CString& field : fields)
        body += field + kFieldMark;
    return body;
}
