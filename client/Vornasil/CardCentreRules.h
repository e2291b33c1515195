// The card centre's rules on the hub's side: which chat window the automatic talk finds
// for a card's owner and what follows from it, and the body of a business-talk request.
// Plain data in and out, so that they are tested without a window.
#pragma once

#include "Globals.h"
#include "OwnUser.h"
#include "afxstr.h"

// What the automatic talk does for a card's owner.
enum class AutoTalkStep {
    // No window holds the owner and one is free: the centre may start the second chat program.
    Start,
    // No window holds the owner and all five are taken.
    Busy,
    // The owner's second chat program is open: it takes the centre over.
    HandToBrenk,
    // The owner's ordinary chat window is open: it closes, and the centre asks again.
    CloseTalkWindow,
};

struct AutoTalkDecision {
    AutoTalkStep step = AutoTalkStep::Start;
    // The slot of the owner's window, -1 for Start and Busy.
    int slot = -1;
};

// True when an owner ID names nobody a chat window can hold: not a member ID, a server
// card's owner ("a..."), or all zeros (the number 0, the "peer" of an empty slot).
bool NamesNoPeer(const CString& ownerId);

// The automatic talk for ownerId over count slots: only slots in use are looked at, the
// first (from index 0) whose peer is ownerId, compared as text.
AutoTalkDecision DecideAutoTalk(const ChatSlot* slots, int count, const CString& ownerId);

// The card a business talk is asked for: the selected card's fields.
struct BusinessTalkCard {
    CString subject;
    CString psName;
    CString price;
    CString body;
    // The card's validity as the request names it.
    CString validity;
    CString classify;
    CString tradeway;
    CString street;
};

// The role the owner's copy of the card shows: the other side of a consultation, "答疑"
// for anything else.
CString OppositeRole(const CString& psName);

// The 20-field body of "get_ps_to_online_use", each field ended by "~@": the member's own
// profile around the asked card, keyed as his slot-17 card so that a later request
// replaces it in the owner's list; psId names the asked card.
CString BusinessTalkBody(const OwnUserRecord& me, const BusinessTalkCard& card, const CString& psId);
