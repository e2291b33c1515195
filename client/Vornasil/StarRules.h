// The star rules: the minimum star level a card's owner demands of the members who write
// to him, remembered for the last ten cards the member looked at, and the two checks that
// judge a friend request and a message by them. Plain data in and out; the friend panel keeps
// the ring and the index the next entry goes to.
#pragma once

#include "afxstr.h"

// One entry of the ring of per-card message rules.
struct StarRuleEntry {
    CString psId;
    int ownerStar = 0;
    int minStar = 0;
};
constexpr int kStarRuleCount = 10;

namespace starrules {

// The minimum star level the first rule text found in a card's body demands: 3, 4 or 5
// for the one-, two- and three-star rule, 0 when the body holds none.
int RuleLevelOf(const CString& body);
// A star digit as a card carries it; anything that does not begin with a digit is 0.
int StarOf(const CString& digit);
// What is remembered of a card under key: the owner's level, and the rule's level
// lowered to the owner's when that is smaller.
StarRuleEntry EntryFor(const CString& key, const CString& body, const CString& starDigit);

// Writes entry at index next of the ring and returns the index of the entry after it:
// the eleventh entry replaces the first.
int Remember(StarRuleEntry (&ring)[kStarRuleCount], int next, const StarRuleEntry& entry);

// True when a remembered psID answers key: the whole psID equals key, or key is a member
// ID (no "-") and the psID is one of that member's cards. "X-1" never answers "X-12".
bool KeyMatches(const CString& psId, const CString& key);
// The newest entry that answers key (next is the index the next entry goes to), or null.
const StarRuleEntry* Find(const StarRuleEntry (&ring)[kStarRuleCount], int next, const CString& key);

// Whether the member (ownId, ownStar) may add the owner of key as a friend: always for
// his own cards and himself, otherwise only with a remembered entry whose owner's level
// is not above his own.
bool MayAddAsFriend(const StarRuleEntry (&ring)[kStarRuleCount], int next, const CString& key, const CString& ownId,
                    int ownStar);
// Whether the member may leave a message for the owner of key: only with a remembered
// entry whose minimum his level reaches (his own cards too).
bool MayLeaveMessage(const StarRuleEntry (&ring)[kStarRuleCount], int next, const CString& key, int ownStar);

} // namespace starrules
