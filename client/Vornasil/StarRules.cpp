// The star rules and the two checks.
#include "StarRules.h"

#include "CommandDatagram.h"

namespace starrules {

namespace {

struct RuleText {
    const char* text;
    int level;
};

// Tried in this order; the first one found decides.
const RuleText kRuleTexts[] = {
    {"只接受一星级会员留言", 3},
    {"只接受二星级会员留言", 4},
    {"只接受三星级会员留言", 5},
};

// The member ID a psID belongs to: the text before its first "-", the whole text when
// it holds none.
CString OwnerOf(const CString& psId)
{
    int dash = psId.Find('-');
    return dash < 0 ? psId : psId.Left(dash);
}

} // namespace

int RuleLevelOf(const CString& body)
{
    for (const RuleText& rule : kRuleTexts)
        if (body.Find(rule.text) >= 0)
            return rule.level;
    return 0;
}

int StarOf(const CString& digit)
{
    if (digit.IsEmpty() || digit[0] < '0' || digit[0] > '9')
        return 0;
    // Any number the field holds, within int; a longer one is none.
    int star = 0;
    if (!ReadDecimal(digit.SpanIncluding("0123456789"), star))
        return 0;
    return star;
}

StarRuleEntry EntryFor(const CString& key, const CString& body, const CString& starDigit)
{
    StarRuleEntry entry;
    entry.psId = key;
    entry.ownerStar = StarOf(starDigit);
    entry.minStar = RuleLevelOf(body);
    // An owner cannot demand more than he has himself.
    if (entry.ownerStar < entry.minStar)
        entry.minStar = entry.ownerStar;
    return entry;
}

int Remember(StarRuleEntry (&ring)[kStarRuleCount], int next, const StarRuleEntry& entry)
{
    if (next < 0 || next >= kStarRuleCount)
        next = 0;
    ring[next] = entry;
    return (next + 1) % kStarRuleCount;
}

bool KeyMatches(const CString& psId, const CString& key)
{
    if (key.IsEmpty() || psId.IsEmpty())
        return false;
    if (psId == key)
        return true;
    return key.Find('-') < 0 && OwnerOf(psId) == key;
}

const StarRuleEntry* Find(const StarRuleEntry (&ring)[kStarRuleCount], int next, const CString& key)
{
    // Newest first: the entry written last stands just before next.
    for (int i = 1; i <= kStarRuleCount; i++) {
        const StarRuleEntry& entry = ring[((next - i) % kStarRuleCount + kStarRuleCount) % kStarRuleCount];
        if (KeyMatches(entry.psId, key))
            return &entry;
    }
    return nullptr;
}

bool MayAddAsFriend(const StarRuleEntry (&ring)[kStarRuleCount], int next, const CString& key, const CString& ownId,
                    int ownStar)
{
    if (!ownId.IsEmpty() && OwnerOf(key) == ownId)
        return true;
    const StarRuleEntry* entry = Find(ring, next, key);
    return entry && ownStar >= entry->ownerStar;
}

bool MayLeaveMessage(const StarRuleEntry (&ring)[kStarRuleCount], int next, const CString& key, int ownStar)
{
    const StarRuleEntry* entry = Find(ring, next, key);
    return entry && ownStar >= entry->minStar;
}

} // namespace starrules
