// The group list text.
#include "GroupList.h"

#include "GroupRights.h"

namespace {
// A group item: name, six-character leader ID, one level character.
constexpr int kItemTail = 7;

// Where the first item of the group with key starts in text (its level byte and "]"
// follow the key), or -1. Items are walked as ParseGroupList walks them.
int ItemOf(const CString& text, const CString& key)
{
    int at = text.Left(2) == "]]" ? 2 : 0;
    while (at < text.GetLength()) {
        int end = text.Find(']', at);
        int length = (end < 0 ? text.GetLength() : end) - at;
        if (end >= 0 && length == key.GetLength() + 1 && text.Mid(at, key.GetLength()) == key
            && (unsigned char)text[end - 1] < 0x81)
            return at;
        if (end < 0)
            break;
        at = end + 1;
    }
    return -1;
}
} // namespace

std::vector<GroupEntry> ParseGroupList(const CString& text)
{
    std::vector<GroupEntry> groups;
    CString rest = text.Left(2) == "]]" ? text.Mid(2) : text;
    while (!rest.IsEmpty()) {
        int end = rest.Find(']');
        CString item = end < 0 ? rest : rest.Left(end);
        rest = end < 0 ? CString() : rest.Mid(end + 1);
        if (item.GetLength() <= kItemTail)
            continue;
        GroupEntry g;
        int n = item.GetLength();
        g.name = item.Left(n - kItemTail);
        g.leaderId = item.Mid(n - kItemTail, 6);
        g.level = item[n - 1];
        // A level byte that opens a double-byte character would take the "]" written
        // after it as its second byte: no list text could carry the group.
        if ((unsigned char)g.level >= 0x81)
            continue;
        // An item whose key no query, card or saved list could carry is no group.
        if (!grouprights::IsSaneGroupKey(g.Key()))
            continue;
        groups.push_back(g);
    }
    return groups;
}

int FindGroupByName(const std::vector<GroupEntry>& groups, const CString& name)
{
    for (size_t i = 0; i < groups.size(); i++)
        if (groups[i].name == name)
            return (int)i;
    return -1;
}

int FindGroupByKey(const std::vector<GroupEntry>& groups, const CString& key)
{
    for (size_t i = 0; i < groups.size(); i++)
        if (groups[i].Key() == key)
            return (int)i;
    return -1;
}

CString GroupListText(const std::vector<GroupEntry>& groups)
{
    CString text = "]]";
    for (const GroupEntry& g : groups)
        text += g.Key() + g.level + "]";
    return text + "]";
}

CString GroupListWith(const CString& text, const CString& key, char level)
{
    // New groups go just before the closing bracket.
    CString head = text.GetLength() >= 3 && text.Right(1) == "]" ? text.Left(text.GetLength() - 1) : CString("]]");
    return head + key + level + "]" + "]";
}

CString GroupListWithout(const CString& text, const CString& key)
{
    int at = ItemOf(text, key);
    if (key.IsEmpty() || at < 0)
        return text;
    CString out = text;
    out.Delete(at, key.GetLength() + 2);
    return out;
}

CString GroupListWithLevel(const CString& text, const CString& key, char level)
{
    int at = ItemOf(text, key);
    if (key.IsEmpty() || at < 0)
        return text;
    CString out = text;
    out.SetAt(at + key.GetLength(), level);
    return out;
}
