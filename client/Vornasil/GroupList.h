// The member's group list as one text: "]]", then per group its name, its leader's
// six-character ID and the member's level in it ('2' publisher, else reader) and "]",
// then one more "]". A group's key is its name followed by the leader ID.
#pragma once

#include <vector>

#include "afxstr.h"

struct GroupEntry {
    CString name;
    CString leaderId;
    char level = 0;
    CString Key() const { return name + leaderId; }
};

// The groups of a list text, in order; items without a name, and items whose key is no
// sane group key (grouprights::IsSaneGroupKey), are left out.
std::vector<GroupEntry> ParseGroupList(const CString& text);
// The index of the group with exactly that name (or key), or -1.
int FindGroupByName(const std::vector<GroupEntry>& groups, const CString& name);
int FindGroupByKey(const std::vector<GroupEntry>& groups, const CString& key);
// The list text of groups.
CString GroupListText(const std::vector<GroupEntry>& groups);
// The list text with one more group at its end.
CString GroupListWith(const CString& text, const CString& key, char level);
// The list text without the first item of the group with that key, or with that item's
// level changed; every other item stays byte for byte, those ParseGroupList leaves out
// included. The text unchanged when no item has that key.
CString GroupListWithout(const CString& text, const CString& key);
CString GroupListWithLevel(const CString& text, const CString& key, char level);
