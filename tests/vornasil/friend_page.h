// The friend list on the page alone: a table filled entry by entry, the list's rows as
// "name:image", and clicks on the list as the list control reports them.
#pragma once

#include <string>
#include <vector>

#include "FriendTable.h"
#include "page_fixture.h"

namespace vtest {

// One friend entry.
inline FriendEntry Friend(const char* id, const char* name, int state = 0, const char* kind = "朋友",
                          const char* marks = "", int blink = 0)
{
    FriendEntry f;
    f.id = id;
    f.name = name;
    f.homeServer = "home.host";
    f.kind = kind;
    f.marks = marks;
    f.state = state;
    f.blink = blink;
    return f;
}

// The page's host, which also says who sent the last message, records the window's
// widths and can refuse chats.
class FriendHost : public FakeHost {
public:
    CString senderId;
    bool refuseTalks = false;
    std::vector<std::string> widths;
    CString MessageSenderId() const override { return senderId; }
    void SetCompactWidth(int flag, int, int) override { widths.push_back(std::to_string(flag)); }
    bool OpenTalk(const CString& peerId, const CString& peerName, const CString& peerServer,
                  const CString& mode) override
    {
        if (refuseTalks)
            return false;
        return FakeHost::OpenTalk(peerId, peerName, peerServer, mode);
    }
};

class FriendPageTest : public PageAloneTest {
protected:
    void SetUp() override
    {
        PageAloneTest::SetUp();
        page->SetHost(&friendHost);
    }
    // The table holds these entries from index 0 on, the list shows all friends.
    void List(const std::vector<FriendEntry>& entries)
    {
        for (int i = 0; i < kFriendCount; i++)
            page->Friends().Put(i, i < (int)entries.size() ? entries[i] : FriendEntry());
        page->Friends().SetFilter("3**");
        page->FillFriendList("3**", 0, 18);
    }
    // The rows of the friend list, "name:image" (GBK, as the sources' literals).
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int r = 0; r < page->FriendList().GetItemCount(); r++) {
            LVITEM item;
            item.mask = LVIF_IMAGE;
            item.iItem = r;
            page->FriendList().GetItem(&item);
            rows.push_back(page->FriendList().GetItemText(r, 0).str() + ":" + std::to_string(item.iImage));
        }
        return rows;
    }
    // Selects a row (none for -1, a press on the empty list) and sends the friend list's
    // notification of kind code, as the list does on a press.
    void FriendNotify(int row, UINT code)
    {
        page->FriendList().SetItemState(-1, 0, LVIS_SELECTED);
        if (row >= 0)
            page->FriendList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = page->FriendList().m_hWnd;
        n.hdr.idFrom = IDC_FRIEND_LIST;
        n.hdr.code = code;
        n.iItem = row;
        page->SendMessage(WM_NOTIFY, IDC_FRIEND_LIST, (LPARAM)&n);
    }
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id, 0); }
    const FriendEntry& Entry(const char* id)
    {
        static const FriendEntry none;
        int i = page->Friends().Find(id);
        return i < 0 ? none : page->Friends().Entry(i);
    }

    FriendHost friendHost;
};

} // namespace vtest
