// The card list's menu rule.
#include "CardMenus.h"

#include "CommandDatagram.h"
#include "GroupRights.h"

namespace {

bool StartsWith(const CString& text, const char* head)
{
    return text.Find(head) == 0;
}

} // namespace

UINT CardMenuFor(const CardMenuFacts& c)
{
    if (StartsWith(c.subject, "┈┈"))
        return kCardMenuNone;
    // Cards whose ID begins with "a" are never the member's own, so the owner-ID test below never
    // sees them.
    if (StartsWith(c.psId, "a")) {
        // A card the server made: leave words, notes and applications of the member.
        if (c.classify == "E卡通" + c.ownId)
            return c.body.Find("(lw:") >= 0 ? kCardMenuLeaveWord : kCardMenuNone;
        if (c.classify == "E卡藏" + c.ownId)
            return kCardMenuOwnNotes;
        if (c.classify != "Viz" + c.ownId || !StartsWith(c.body, "(申请k:"))
            return kCardMenuNone;
        if (!StartsWith(c.subject, "（"))
            return c.subject.Find("组长应答----恭喜") >= 0 ? kCardMenuApproved : kCardMenuOwnApplication;
        int close = c.body.Find(')');
        // The key starts at byte 7, after "(申请k:", and runs to the first ")". A close at 14 to 36
        // gives a key of 7 to 29 bytes, so Right(6) always has six bytes to take.
        if (close < 14 || close > 36)
            return kCardMenuNone;
        CString key = c.body.Mid(7, close - 7);
        CString leader = key.Right(6);
        return leader == c.ownId || grouprights::IsAdministrator(c.ownId) ? kCardMenuApplicationToMe : kCardMenuNone;
    }
    int dash = c.psId.Find('-');
    if (dash >= 0 && c.psId.Left(dash) == c.ownId) {
        // A slot that is no number is no slot of the top list.
        int slot = 0;
        // The letter's offset from 'a' plus one: 'a' gives 1, 'c' gives 3. The default '0' gives
        // -48, so no slot fits and every own card gets kCardMenuOwnBeyond.
        int allowance = (unsigned char)c.topListHigh - 96;
        if (!ReadDecimal(c.psId.Mid(dash + 1), slot))
            return kCardMenuOwnBeyond;
        // For example, "000123-2" with topListHigh 'b' is slot 2 against an allowance of 2, so
        // kCardMenuOwnTop.
        return slot <= allowance ? kCardMenuOwnTop : kCardMenuOwnBeyond;
    }
    if (c.subject.Find("团队成员——我是") >= 0)
        return kCardMenuTeamMember;
    if (c.classify == "Viz000002" && StartsWith(c.body, "(群组k:")) {
        // A "++)" before byte 14 leaves no room for the marker and a key, so the test falls
        // through.
        if (c.body.Find("++)") >= 14)
            return kCardMenuPublicGroup;
        if (c.body.Find("--)") >= 14)
            return kCardMenuPrivateGroup;
        return kCardMenuNone;
    }
    return c.ownId == "000002" || c.ownId == "200302" ? kCardMenuAdministrator : kCardMenuOrdinary;
}

UINT ListMenuFor(const CardMenuFacts& c)
{
    UINT menu = CardMenuFor(c);
    // Only the administrators' menu is mapped back to the ordinary one.
    return menu == kCardMenuAdministrator ? kCardMenuOrdinary : menu;
}
