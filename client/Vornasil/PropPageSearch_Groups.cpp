// The group selector (combo 1044) and the seven group buttons: loading them from the
// member's group list, resolving the current entry to a key, the card query of the
// current entry, the help and temporary groups, and deleting or collecting a group.
#include "PropPageSearch.h"

#include "CategoryTable.h"
#include "GroupList.h"
#include "GroupRights.h"
#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "afxmsgbox.h"

using namespace cardquery;

namespace {

using grouprights::kHelpGroupKey;

const UINT kGroupButtonIds[kGroupButtonCount] = {IDC_GROUP_1, IDC_GROUP_2, IDC_GROUP_3, IDC_GROUP_4,
                                                 IDC_GROUP_5, IDC_GROUP_6, IDC_GROUP_7};

// The selector entry whose text is exactly text, or -1.
int FindEntry(const CComboBox& combo, const CString& text)
{
    for (int i = 0; i < combo.GetCount(); i++) {
        CString entry;
        combo.GetLBText(i, entry);
        if (entry == text)
            return i;
    }
    return -1;
}

// A key without its six-character leader ID.
CString NameOfKey(const CString& key)
{
    return CategoryDisplayName(key);
}

} // namespace

void CPropPageSearch::FillGroupControls(bool blankUnused)
{
    m_groups.ClearGroupMarks();
    m_cboGroups.ResetContent();
    m_cboGroups.AddString(kAllGroups);
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    std::vector<GroupEntry> shown;
    int k = 1;
    for (const GroupEntry& g : groups) {
        if (FindGroupByName(shown, g.name) >= 0) {
            // A publication's confirmation reloads the list too: one such box at a time.
            MessageBoxOnce("group list repeated", m_hWnd, "提示：" + g.name + "群组重复错误！", "提示信息",
                           MB_OK | MB_ICONINFORMATION);
            continue;
        }
        shown.push_back(g);
        if (k <= kGroupButtonCount) {
            m_groups.ShowGroupOnButton(k, g);
            GroupButton(k).SetWindowText(g.name);
            GroupButton(k).EnableWindow(TRUE);
        }
        m_cboGroups.AddString(g.name);
        k++;
    }
    if (blankUnused) {
        for (; k <= kGroupButtonCount; k++) {
            GroupButton(k).SetWindowText("");
            GroupButton(k).EnableWindow(FALSE);
        }
    }
    // A selector with nothing chosen would make every search fail its group lookup.
    m_cboGroups.SetCurSel(FindEntry(m_cboGroups, kAllGroups));
}

void CPropPageSearch::LoadGroups()
{
    FillGroupControls(true);
    for (int k = 1; k <= kGroupButtonCount; k++) {
        m_groups.MoveNav(k);
        SetNavButtonLook(&GroupButton(k), m_groups.MarkOf(k) ? 2 : 0);
    }
}

void CPropPageSearch::RebuildGroupControls()
{
    FillGroupControls(false);
}

void CPropPageSearch::SelectGroupByName(const CString& name, int nameOnly)
{
    CString shown = nameOnly == 0 ? NameOfKey(name) : name;
    if (nameOnly == 0) {
        for (int k = 1; k <= kGroupButtonCount; k++) {
            CString caption;
            GroupButton(k).GetWindowText(caption);
            if (caption == shown) {
                MoveNavHighlight(&GroupButton(k), k);
                break;
            }
        }
    }
    int entry = FindEntry(m_cboGroups, shown);
    if (entry < 0)
        return;
    m_cboGroups.SetCurSel(entry);
}

void CPropPageSearch::ShowListOfNoGroup(CFlatButton* button, int index)
{
    if (button)
        MoveNavHighlight(button, index);
    else
        SetNavButtonLook(m_pNavButton, 0);
    m_cboGroups.SetCurSel(FindEntry(m_cboGroups, kAllGroups));
}

CString CPropPageSearch::SelectorGroupKey()
{
    CString text;
    int sel = m_cboGroups.GetCurSel();
    if (sel >= 0)
        m_cboGroups.GetLBText(sel, text);
    CString key = GroupPanel::KeyOfEntry(text, m_groups.ExtraEntryKey(), Member().groupList);
    if (!key.IsEmpty())
        return key;
    // Repeating a query after a datagram ends here too: one such box at a time.
    MessageBoxOnce("group list", m_hWnd, "提示：群组列表出错，请重新登入。", "出错", MB_OK | MB_ICONSTOP);
    return kNoTextResult;
}

void CPropPageSearch::QueryCurrentGroup()
{
    CString key = SelectorGroupKey();
    if (key == kNoTextResult)
        return;
    StartQuery(GroupClause(QueryScope(), key), kSortServer, FALSE);
}

void CPropPageSearch::OnSelectGroup()
{
    UpdateData(TRUE);
    CString key = SelectorGroupKey();
    if (key == kNoTextResult)
        return;
    if (key == kAllGroups) {
        StartQuery(GroupClause(QueryScope(), key), kSortServer, FALSE);
        return;
    }
    CString name = NameOfKey(key);
    for (int k = 1; k <= kGroupButtonCount; k++) {
        CString caption;
        GroupButton(k).GetWindowText(caption);
        if (caption == name) {
            MoveNavHighlight(&GroupButton(k), k);
            break;
        }
    }
    m_groups.ChooseGroup(key);
    m_edtKeyword.SetFocus();
    QueryCurrentGroup();
}

void CPropPageSearch::OnGroupButton(UINT nId)
{
    for (int k = 1; k <= kGroupButtonCount; k++) {
        if (kGroupButtonIds[k - 1] != nId)
            continue;
        MoveNavHighlight(&GroupButton(k), k);
        CString caption;
        GroupButton(k).GetWindowText(caption);
        SelectGroupByName(caption, 1);
        QueryCurrentGroup();
        return;
    }
}

void CPropPageSearch::OnHelpGroup()
{
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    if (FindGroupByKey(groups, kHelpGroupKey) < 0 && m_groups.ExtraEntryKey() != kHelpGroupKey) {
        ReloadGroupsKeepingNav();
        m_groups.SetExtraEntry(kHelpGroupKey);
        m_cboGroups.AddString(NameOfKey(kHelpGroupKey));
    }
    SelectGroupByName(kHelpGroupKey, 0);
    QueryCurrentGroup();
}

void CPropPageSearch::OnTempGroup()
{
    MoveNavHighlight(&m_btnTempGroup, kNavTempGroup);
    CString name = NameOfKey(Member().tempGroupKey);
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    if (FindGroupByName(groups, name) < 0 && m_groups.ExtraEntryKey() != Member().tempGroupKey) {
        ReloadGroupsKeepingNav();
        m_groups.SetExtraEntry(Member().tempGroupKey);
        m_cboGroups.AddString(name);
    }
    SelectGroupByName(name, 1);
    QueryCurrentGroup();
}

void CPropPageSearch::DeleteGroup()
{
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    int i = FindGroupByName(groups, m_strMenuKey);
    if (i < 0) {
        ShowGroupListError();
        return;
    }
    GroupEntry group = groups[i];
    m_strMenuKey = group.Key();
    if (group.leaderId == Member().id && Member().memberAttributes[kAttrDeleteCoreGroup] != '2') {
        MessageBox(m_hWnd, "提示：核心群组，无法删除。\r\n\r\n只有通过系统管理员审批后，才能删除！\r\n\r\n", "提示信息",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::weak_ptr<void> alive = LifeToken();
    if (MessageBox(m_hWnd, "提示：真的确定要删除[" + group.name + "]群组？", "提示信息",
                   MB_OKCANCEL | MB_ICONINFORMATION) != IDOK
        || alive.expired())
        return;
    // The list may have changed while the question was open (a published group card
    // adds its group): the entry goes by its key as the list holds it now.
    groups = ParseGroupList(Member().groupList);
    i = FindGroupByKey(groups, group.Key());
    if (i < 0)
        return;
    // Only that item goes: items this client cannot read stay in the list as they came.
    m_session.SetGroupList(GroupListWithout(Member().groupList, group.Key()));
    ReloadGroupsKeepingNav();
    bool saved = SaveFriendList();
    OnButtonFriendsInfo();
    if (!saved)
        TellListsNotSent();
}

void CPropPageSearch::CollectTempGroup()
{
    std::weak_ptr<void> alive = LifeToken();
    if (GroupLimitReached() || alive.expired())
        return;
    CString key = Member().tempGroupKey;
    std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
    // The temporary group's key came from a card: only a key a list may carry is kept.
    if (!grouprights::IsSaneGroupKey(key)) {
        ShowGroupListError();
        return;
    }
    if (FindGroupByKey(groups, key) >= 0 || CategoryByKey(key))
        return;
    m_session.SetGroupList(GroupListWith(Member().groupList, key, '3'));
    ReloadGroupsKeepingNav();
    bool saved = SaveFriendList();
    SelectGroupByName(key, 0);
    QueryCurrentGroup();
    if (!saved)
        TellListsNotSent();
}
