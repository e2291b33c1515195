/*
 * Keeps the friend list's state and passes each table rule to friendtable or starrules, handing
 * over its own arrays and the ring's next index. Load fills the table and decides whether it may
 * be saved. The naming rule runs on every new or renamed entry. The presence and unread calls set
 * state and blink, which Rows and the filter then read. ShowPage records each page shown, and
 * TurnPage turns from the last one recorded; before any page is shown it goes to start 0.
 */
#include "FriendPanel.h"

using namespace friendtable;

LoadStatus FriendPanel::Load(const CString& text, const CString& ownId, bool builtInLists)
{
    // LoadFriendText frees every entry first, so a failed read leaves only the records read before
    // the fault.
    LoadStatus status = LoadFriendText(text, ownId, m_friends);
    m_bListsKept = !builtInLists;
    // Saving is allowed only after a whole read of the member's own lists; TooLong, Malformed,
    // TooMany or built-in lists leave the server's copy alone.
    m_bFriendListLoaded = m_bListsKept && status == LoadStatus::Loaded;
    return status;
}

CString FriendPanel::RecordsText() const
{
    return FormatFriendRecords(m_friends);
}

int FriendPanel::Find(const CString& id) const
{
    return FindById(m_friends, id);
}

int FriendPanel::FindName(const CString& name) const
{
    return FindByName(m_friends, name);
}

void FriendPanel::Put(int index, const FriendEntry& entry)
{
    // An index outside the table is ignored.
    if (index >= 0 && index < kFriendCount)
        m_friends[index] = entry;
}

std::vector<CString> FriendPanel::ListedIds() const
{
    std::vector<CString> ids;
    for (const FriendEntry& f : m_friends)
        if (!f.id.IsEmpty())
            ids.push_back(f.id);
    return ids;
}

bool FriendPanel::AnyUnread() const
{
    for (const FriendEntry& f : m_friends)
        if (!f.id.IsEmpty() && f.blink == 1)
            return true;
    return false;
}

std::vector<FriendRow> FriendPanel::Rows(const CString& filter, int start, int count, bool& more) const
{
    std::vector<FriendRow> rows;
    int skipped = 0;
    more = false;
    for (const FriendEntry& f : m_friends) {
        if (!PassesFilter(f, filter))
            continue;
        // start counts passing entries only, so paging over a filtered list skips rows the filter
        // shows, not table slots.
        if (skipped < start) {
            skipped++;
            continue;
        }
        // One passing entry beyond count is enough to set more: start 20, count 20 and 45 passing
        // entries give rows 20 to 39 and more true.
        if ((int)rows.size() >= count) {
            more = true;
            break;
        }
        rows.push_back(FriendRow{f.name, FriendImage(f), f.blink != 0});
    }
    return rows;
}

int FriendPanel::PlaceNewMember(const CString& id, const CString& name, const CString& server, const CString& kind,
                                const CString& marks, bool stranger)
{
    int index = EntryForNewMember(m_friends, stranger);
    if (index < 0)
        return -1;
    // The entry given up no longer takes part in the naming rule.
    m_friends[index] = FriendEntry();
    // Any listed name that contains the new one triggers numbering: with "Lin" listed, a new "Li"
    // becomes "Li1", or a higher number if some name also contains "Li1".
    CString shown = FindNameContaining(m_friends, name) >= 0 ? NumberedName(m_friends, name) : name;
    FriendEntry& f = m_friends[index];
    f.id = id;
    f.name = shown;
    f.homeServer = server;
    f.kind = kind;
    f.marks = marks;
    return index;
}

int FriendPanel::FriendPushedOutBy(bool stranger) const
{
    int index = EntryForNewMember(m_friends, stranger);
    // With no free entry and no stranger's, this gives a stored friend's index; a free or
    // stranger's entry gives -1, as does a stranger finding no room.
    if (index < 0 || m_friends[index].id.IsEmpty() || m_friends[index].kind == "man")
        return -1;
    return index;
}

bool FriendPanel::RenameLosesAdministrator(int index, const CString& name) const
{
    // The check runs on a copy, so the table is unchanged; it is true only when the entry is the
    // administrator's now and its new name no longer starts with the administrator's name.
    FriendEntry renamed = m_friends[index];
    renamed.name = name;
    return IsAdministratorEntry(m_friends[index]) && !IsAdministratorEntry(renamed);
}

void FriendPanel::Update(int index, const CString& name, const CString& server, const CString& kind,
                         const CString& marks)
{
    int holder = FindNameContaining(m_friends, name);
    // The name is numbered only when the first entry whose name contains it is another one; an
    // entry renamed to its own name keeps it.
    CString shown = holder >= 0 && holder != index ? NumberedName(m_friends, name) : name;
    FriendEntry& f = m_friends[index];
    f.name = shown;
    f.homeServer = server;
    f.kind = kind;
    f.marks = marks;
}

void FriendPanel::MakeFriend(int index)
{
    m_friends[index].kind = "fri";
}

void FriendPanel::Remove(int index)
{
    FriendEntry& f = m_friends[index];
    f.id.Empty();
    f.name.Empty();
    f.kind.Empty();
    f.marks.Empty();
    f.state = 0;
    f.blink = 0;
}

bool FriendPanel::Blacklist(int index)
{
    return friendtable::Blacklist(m_friends[index]);
}

bool FriendPanel::Unblacklist(int index)
{
    return friendtable::Unblacklist(m_friends[index]);
}

bool FriendPanel::IsBlacklisted(const CString& id) const
{
    int i = Find(id);
    return i >= 0 && IsBlacklistedEntry(m_friends[i]);
}

bool FriendPanel::MarkOnline(const CString& id)
{
    int i = Find(id);
    if (i < 0)
        return false;
    // Only offline becomes online; any other state value is left as it is.
    if (m_friends[i].state == 0)
        m_friends[i].state = 1;
    return true;
}

void FriendPanel::MarkAllOffline()
{
    // An unread message stays unread.
    for (FriendEntry& f : m_friends)
        if (!f.id.IsEmpty())
            f.state = 0;
}

void FriendPanel::MarkUnread(int index)
{
    m_friends[index].blink = 1;
    // He just wrote: he is online.
    m_friends[index].state = 1;
}

void FriendPanel::MarkRead(int index)
{
    m_friends[index].blink = 0;
    m_friends[index].state = 1;
}

void FriendPanel::Select(const FriendEntry& entry)
{
    m_strSelFriendId = entry.id;
    m_strFriendName = entry.name;
    m_strFriendServer = entry.homeServer;
}

int FriendPanel::ShowPage(int start, bool more)
{
    m_nFriendPageStart = start;
    // Start 0 with nothing after gives 3; start 40 with nothing after gives 2, back.
    m_nFriendPageMode = more ? 1 : start > 0 ? 2 : 3;
    return m_nFriendPageMode;
}

int FriendPanel::TurnPage(int rows)
{
    // Mode 1 adds rows. Mode 2 subtracts them but not below 0: start 15 with 20 rows gives 0, and
    // start 50 gives 30. Any other mode, including 0 before any ShowPage, returns to 0.
    if (m_nFriendPageMode == 1)
        m_nFriendPageStart += rows;
    else if (m_nFriendPageMode == 2)
        m_nFriendPageStart = m_nFriendPageStart > rows ? m_nFriendPageStart - rows : 0;
    else
        m_nFriendPageStart = 0;
    return m_nFriendPageStart;
}

void FriendPanel::RememberStarRule(const StarRuleEntry& entry)
{
    // starrules::Remember gives back the ring's next index, which is kept for the next call and
    // for the checks.
    m_nStarRuleNext = starrules::Remember(m_starRules, m_nStarRuleNext, entry);
}

bool FriendPanel::MayAddAsFriend(const CString& key, const CString& ownId, int ownStar) const
{
    return starrules::MayAddAsFriend(m_starRules, m_nStarRuleNext, key, ownId, ownStar);
}

bool FriendPanel::MayLeaveMessage(const CString& key, int ownStar) const
{
    return starrules::MayLeaveMessage(m_starRules, m_nStarRuleNext, key, ownStar);
}
