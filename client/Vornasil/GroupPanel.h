// The state of the page's group panel: the group chosen last and the selector's extra entry, the
// navigation highlight's index with the publish marks per index, and the category table
// as text.
// The page keeps the selector, the buttons and the boxes, and asks the panel; the rules
// it answers by are the group list's and the category table's.
#pragma once

#include "GroupList.h"
#include "afxstr.h"

constexpr int kGroupButtonCount = 7;
// Navigation indexes that carry a publish mark: 1-7 the group buttons, 8-23 the categories.
constexpr int kNavMarkCount = 24;
// Navigation indexes of the view buttons and of the temporary-group button.
constexpr int kNavFriendsCards = 24;
constexpr int kNavOwnCards = 25;
constexpr int kNavCollectedCards = 26;
constexpr int kNavMessageCards = 27;
constexpr int kNavNewestCards = 28;
constexpr int kNavTempGroup = 29;
constexpr int kNavMostClicked = 30;

class GroupPanel {
public:
    // The look a navigation button takes when the highlight leaves its index.
    enum class PlainLook { View, Group, Marked };

    // Each group the page speaks of has one name: the entry the selector shows now (the
    // page's SelectorGroupKey, read from the selector), the group the member chose in the
    // selector last (ChosenGroupKey) and the group the selector lists beside the member's
    // own (ExtraEntryKey).

    // The group chosen in the selector last, as the member card's classify field and the
    // own friend entry take it: its key, empty before the first choice.
    const CString& ChosenGroupKey() const { return m_strChosenGroupKey; }
    void ChooseGroup(const CString& key) { m_strChosenGroupKey = key; }

    // The one group (a category, a view's pseudo-group, the help or temporary group, a
    // card's group) the selector lists after the member's own groups: its key, empty while
    // it lists none.
    const CString& ExtraEntryKey() const { return m_strExtraEntryKey; }
    void SetExtraEntry(const CString& key) { m_strExtraEntryKey = key; }
    // The key of a selector entry's text: the pseudo-groups' names as they are, the extra
    // entry's key when the text is its name, else the key of the listed group of that
    // name; empty when the text names none of them.
    static CString KeyOfEntry(const CString& text, const CString& extraKey, const CString& groupList);

    // The category table as text ("key]index]" per row), as the page built it.
    const CString& CategoryTable() const { return m_strCategoryTable; }
    void ClearCategoryTable() { m_strCategoryTable.Empty(); }
    void AddToCategoryTable(const CString& text) { m_strCategoryTable += text; }
    // Whether the member with that ID is a category's account: the table names him.
    bool IsCategoryAccount(const CString& ownerId) const;

    // The index of the highlighted navigation button.
    int NavIndex() const { return m_nNavIndex; }
    void MoveNav(int index) { m_nNavIndex = index; }
    // The look the highlight's index gives its button when it leaves it: the view
    // buttons' own, the marked look for an index the member publishes at, else plain.
    PlainLook PlainLookHere() const;

    // The publish mark of an index (1 the member publishes there); 0 outside the marks.
    char MarkOf(int index) const;
    // The member publishes at the index from now on.
    void MarkPublisher(int index);
    // The group buttons' marks (and index 0) cleared before the buttons are filled.
    void ClearGroupMarks();
    // Group button k (1-7) shows group g: marked when the member publishes in it.
    void ShowGroupOnButton(int k, const GroupEntry& g);
    // The categories' marks from the member's sixteen publish rights ('1' a right).
    void TakeCategoryRights(const char* rights);

private:
    CString m_strChosenGroupKey;
    CString m_strExtraEntryKey;
    CString m_strCategoryTable;
    int m_nNavIndex = 0;
    char m_navMarks[kNavMarkCount] = {};
};
