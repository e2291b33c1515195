// The group panel's state and the questions the page asks it.
#include "GroupPanel.h"

#include <vector>

#include "CategoryTable.h"
#include "QueryClauses.h"

// Checks come in a fixed order: the three pseudo-group names pass through unchanged, then the
// extra entry's display name, then the first listed group with that exact name. An empty text
// never matches the extra entry, and it yields an empty key.
CString GroupPanel::KeyOfEntry(const CString& text, const CString& extraKey, const CString& groupList)
{
    if (text == cardquery::kAllGroups || text == cardquery::kFriendsCards || text == cardquery::kOwnCards)
        return text;
    if (!text.IsEmpty() && text == CategoryDisplayName(extraKey))
        return extraKey;
    std::vector<GroupEntry> groups = ParseGroupList(groupList);
    int i = FindGroupByName(groups, text);
    if (i >= 0)
        return groups[i].Key();
    return CString();
}

bool GroupPanel::IsCategoryAccount(const CString& ownerId) const
{
    return !ownerId.IsEmpty() && m_strCategoryTable.Find(ownerId + "]") >= 0;
}

GroupPanel::PlainLook GroupPanel::PlainLookHere() const
{
    int i = m_nNavIndex;
    // Indexes 24 to 30 all take the view look, the temporary-group button (29) included; any other
    // index falls back to its publish mark.
    if (i >= kNavFriendsCards && i <= kNavMostClicked)
        return PlainLook::View;
    return MarkOf(i) ? PlainLook::Marked : PlainLook::Group;
}

char GroupPanel::MarkOf(int index) const
{
    return index < 0 || index >= kNavMarkCount ? 0 : m_navMarks[index];
}

void GroupPanel::MarkPublisher(int index)
{
    if (index >= 0 && index < kNavMarkCount)
        m_navMarks[index] = 1;
}

void GroupPanel::ClearGroupMarks()
{
    // The bound is inclusive, so indexes 0 to 7 are cleared and the category marks 8 to 23 are
    // kept.
    for (int i = 0; i <= kGroupButtonCount; i++)
        m_navMarks[i] = 0;
}

void GroupPanel::ShowGroupOnButton(int k, const GroupEntry& g)
{
    if (k >= 1 && k <= kGroupButtonCount)
        m_navMarks[k] = g.level == '2' ? 1 : 0;
}

void GroupPanel::TakeCategoryRights(const char* rights)
{
    // One character of rights is read per category index, from rights[0] on, so rights must hold
    // at least that many characters.
    for (int i = kFirstCategoryNavIndex; i <= kLastCategoryNavIndex; i++)
        m_navMarks[i] = rights[i - kFirstCategoryNavIndex] == '1' ? 1 : 0;
}
