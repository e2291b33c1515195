// The friend panel: the state behind the workspace page's friend list. It keeps the friend
// table, the ring of star rules, the friend last clicked, the list's filter and paging and
// what the sign-in made of the member's lists; the rules are FriendTable's and StarRules'.
// It opens no window: the page shows its rows, asks the member and sends.
#pragma once

#include <vector>

#include "FriendTable.h"
#include "StarRules.h"
#include "afxstr.h"

// One row of the friend list: the entry's name, the image FriendTable gives it and whether
// it blinks (an unread message: the list shows the next image every other phase).
struct FriendRow {
    CString name;
    int image = 0;
    bool blinking = false;
};

class FriendPanel {
public:
    // The table as the sign-in gives it: reads text (the entry of ownId online); with
    // builtInLists the lists are not the member's and neither is ever saved. The table is
    // saved as it stands only when the text was read whole.
    friendtable::LoadStatus Load(const CString& text, const CString& ownId, bool builtInLists);
    // Whether the sign-in kept the member's own lists (false: its built-in ones).
    bool ListsKept() const { return m_bListsKept; }
    // Whether the table was read whole from the member's lists: only then is it saved.
    bool TableLoaded() const { return m_bFriendListLoaded; }
    // The stored entries as the server keeps them (FriendTable's FormatFriendRecords).
    CString RecordsText() const;

    // The entry at index (0 to kFriendCount - 1), and the index of the entry with that ID
    // or name, or -1.
    const FriendEntry& Entry(int index) const { return m_friends[index]; }
    int Find(const CString& id) const;
    int FindName(const CString& name) const;
    // Puts entry at index, as a loaded table would hold it there.
    void Put(int index, const FriendEntry& entry);
    // The IDs of the entries in use, in table order.
    std::vector<CString> ListedIds() const;
    // Whether any entry in use holds an unread message.
    bool AnyUnread() const;
    // The rows filter passes, from the start-th on, at most count; more tells whether
    // another passing entry follows them.
    std::vector<FriendRow> Rows(const CString& filter, int start, int count, bool& more) const;

    // A new member's entry under the naming rule, in the entry FriendTable's
    // EntryForNewMember gives him (whatever it held is given up); the index, or -1 when a
    // stranger finds no room.
    int PlaceNewMember(const CString& id, const CString& name, const CString& server, const CString& kind,
                       const CString& marks, bool stranger);
    // The stored friend a new member would push out of a full table (FriendTable's
    // EntryForNewMember), or -1 when he takes a free entry or a stranger's.
    int FriendPushedOutBy(bool stranger) const;
    // Whether naming the entry at index name would leave the table without the
    // administrator's entry.
    bool RenameLosesAdministrator(int index, const CString& name) const;
    // Updates the entry at index: name under the naming rule (kept when no other entry
    // holds it), the other fields as given.
    void Update(int index, const CString& name, const CString& server, const CString& kind, const CString& marks);
    // A stranger's entry becomes a friend's.
    void MakeFriend(int index);
    // Frees the entry at index (its server stays, as it always did).
    void Remove(int index);
    // FriendTable's Blacklist and Unblacklist on the entry at index.
    bool Blacklist(int index);
    bool Unblacklist(int index);
    // Whether the member with that ID is listed and blacklisted.
    bool IsBlacklisted(const CString& id) const;

    // Presence and messages: an answer marks a listed member online (false when he is not
    // listed); a question marks everyone offline until answered; a message marks its
    // sender's entry unread and him online, reading it marks it read.
    bool MarkOnline(const CString& id);
    void MarkAllOffline();
    void MarkUnread(int index);
    void MarkRead(int index);

    // Existing entries are updated without asking from now on (once the own entry was
    // renamed).
    void UpdateWithoutAsking() { m_bQuietFriendUpdate = 1; }
    bool UpdatesQuietly() const { return m_bQuietFriendUpdate != 0; }

    // The friend last clicked: his entry, or a member by his ID alone (his name and server
    // stay those of the friend before).
    void Select(const FriendEntry& entry);
    void SelectMember(const CString& id) { m_strSelFriendId = id; }
    const CString& SelectedId() const { return m_strSelFriendId; }
    const CString& SelectedName() const { return m_strFriendName; }
    const CString& SelectedServer() const { return m_strFriendServer; }
    // The image of the row clicked last.
    void SetClickedImage(int image) { m_nClickedFriendImage = image; }
    int ClickedImage() const { return m_nClickedFriendImage; }

    // The list's filter (FriendTable's PassesFilter), as the list shows it now.
    void SetFilter(const CString& filter) { m_strFriendFilter = filter; }
    const CString& Filter() const { return m_strFriendFilter; }

    // Paging: a page shown from start, with more entries after it or not; it gives what
    // the page button does next: 1 forward, 2 back, 3 (also before any page) to the first
    // page.
    int ShowPage(int start, bool more);
    int PageStart() const { return m_nFriendPageStart; }
    int PageTurn() const { return m_nFriendPageMode; }
    // The page button pressed: the start of the page it turns to, rows a page.
    int TurnPage(int rows);

    // The star rules: remembers a card's rule (the eleventh replaces the first), and the
    // checks StarRules makes with the remembered ones.
    void RememberStarRule(const StarRuleEntry& entry);
    bool MayAddAsFriend(const CString& key, const CString& ownId, int ownStar) const;
    bool MayLeaveMessage(const CString& key, int ownStar) const;

private:
    FriendEntry m_friends[kFriendCount];
    StarRuleEntry m_starRules[kStarRuleCount];
    // The index of m_starRules the next remembered rule goes to.
    int m_nStarRuleNext = 0;
    // The friend last clicked (or the member whose cards are listed), the image of his row.
    CString m_strSelFriendId;
    CString m_strFriendName;
    CString m_strFriendServer;
    int m_nClickedFriendImage = 0;
    // What the page button does next: 1 forward, 2 back, 3 to the first page.
    int m_nFriendPageMode = 0;
    int m_nFriendPageStart = 0;
    CString m_strFriendFilter;
    // Existing entries are updated without asking (set once the own entry was renamed).
    char m_bQuietFriendUpdate = 0;
    // False when the friend text of the sign-in could not be read whole: the table is
    // then never saved over the server's copy.
    bool m_bFriendListLoaded = true;
    // False when the sign-in put its built-in lists in place of the member's: then
    // neither the friends nor the groups are saved.
    bool m_bListsKept = true;
};
