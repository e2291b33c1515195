// The sixteen category buttons: the category table as the group code reads it, choosing
// a category, its description, and the commands of its menus.
#include "PropPageSearch.h"

#include "CategoryTable.h"
#include "Globals.h"
#include "OwnUser.h"
#include "afxmsgbox.h"
#include "afxshell.h"

namespace {
// The category buttons in category-table order (navigation indexes 8 to 23).
const UINT kCategoryButtonIds[kCategoryCount] = {
    IDC_CAT_COMPANY, IDC_CAT_OFFERS,     IDC_CAT_LEISURE, IDC_CAT_DINING, IDC_CAT_TRAVEL, IDC_CAT_TRAINING,
    IDC_CAT_SERVICES, IDC_CAT_NEW_PRODUCTS, IDC_CAT_NAMECARDS, IDC_CAT_JOBS, IDC_CAT_CONSULTING, IDC_CAT_GAMES,
    IDC_CAT_FILMS,   IDC_CAT_HOUSING,    IDC_CAT_JOKES,   IDC_CAT_SECOND_HAND};
} // namespace

// Searches the button table in order; the table's third button gives kFirstCategoryNavIndex + 2,
// and an ID that is not in the table gives 0, which callers read as no category.
int CPropPageSearch::CategoryIndexOfButton(UINT nId)
{
    for (int i = 0; i < kCategoryCount; i++)
        if (kCategoryButtonIds[i] == nId)
            return i + kFirstCategoryNavIndex;
    return 0;
}

// Maps the other way; an index outside the category range gives button 0 and never reads past the
// table.
UINT CPropPageSearch::CategoryButtonOfIndex(int index)
{
    if (index < kFirstCategoryNavIndex || index > kLastCategoryNavIndex)
        return 0;
    return kCategoryButtonIds[index - kFirstCategoryNavIndex];
}

void CPropPageSearch::BuildCategoryTable()
{
    m_groups.AddToCategoryTable(CategoryTableText());
}

void CPropPageSearch::OnButtonCategory(UINT nId)
{
    int index = CategoryIndexOfButton(nId);
    // A click from a button outside the table is ignored.
    if (!index)
        return;
    // m_btnCategories is indexed with the same offset as the button table.
    SelectCategory(index, m_btnCategories[index - kFirstCategoryNavIndex], CategoryByIndex(index)->key);
}

void CPropPageSearch::SelectCategory(int index, CFlatButton& button, const CString& key)
{
    // The group controls are rebuilt first, then the category's key is added as the extra entry
    // with its display name, selected and queried.
    ArmDelayedMenu(button, index);
    MoveNavHighlight(&button, index);
    RebuildGroupControls();
    m_groups.SetExtraEntry(key);
    m_cboGroups.AddString(CategoryDisplayName(key));
    SelectGroupByName(key, 0);
    QueryCurrentGroup();
}

void CPropPageSearch::ShowCategoryInfo()
{
    // When the menu's button is no category button, the row may be null and the name stays empty;
    // the hand-over is written all the same.
    const CategoryRow* row = CategoryByIndex(CategoryIndexOfButton((UINT)m_nMenuButtonId));
    CString name = row ? CategoryDisplayName(row->key) : CString();
    UpdateData(TRUE);
    HandOverResult result = m_handOver.Write("belmuthe", name);
    // On a failed hand-over the box says why and Belmuthe.exe is not started.
    if (result != HandOverResult::Done) {
        AfxMessageBox(HandOverFailureText(result), MB_OK);
        return;
    }
    ShellExecute(m_hWnd, "open", ProgramFolder() + "Belmuthe.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

// Each menu command here only passes on to its routine.
void CPropPageSearch::OnMenuCategoryInfo()
{
    ShowCategoryInfo();
}

void CPropPageSearch::OnMenuPublishQuick()
{
    PublishQuickCard();
}

void CPropPageSearch::OnMenuApplyCategoryPublisher()
{
    ApplyCategoryPublisher();
}

void CPropPageSearch::OnMenuWriteNote()
{
    OpenNotesCardEditor();
}

void CPropPageSearch::OnMenuCollectSite()
{
    OpenSiteCardEditor();
}
