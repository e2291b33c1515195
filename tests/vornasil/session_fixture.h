// The member's session as the main client's tests build it: a record prepared before the
// windows open, and chat windows placed in given slots as the hub would have them.
#pragma once

#include "MemberSession.h"

namespace vtest {

// Changes the member's record of session as edit (a function of OwnUserRecord&) does.
template <class Edit>
void EditMember(MemberSession& session, Edit edit)
{
    OwnUserRecord user = session.User();
    edit(user);
    session.Adopt(user);
}

// A chat window with peer in slot, registered from port (0: still starting).
inline void PutChat(MemberSession& session, int slot, int port, const char* peer, bool brenk = false)
{
    session.Chats().Take(slot, ChatSlot{1, port, peer, (char)(brenk ? 1 : 0)});
}

// No chat window open and none starting.
inline void ClearChats(MemberSession& session)
{
    for (int i = 0; i < kChatSlotCount; i++)
        session.Chats().Release(i);
    session.Chats().EndOpening();
}

} // namespace vtest
