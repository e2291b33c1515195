// Which context menu a card of the card list gets: chosen from the card's subject, body,
// card ID and classify, for the member with ownId and the top-list allowance letter of his
// attributes. No window here: the page opens the menu the rule names.
#pragma once

#include "afxstr.h"
#include "afxtypes.h"

// The card menus (sub-menu 0 is shown).
enum CardMenu : UINT {
    kCardMenuNone = 0,
    kCardMenuOrdinary = 274,
    kCardMenuTeamMember = 283,
    kCardMenuOwnTop = 288,        // own card within the top-list allowance
    kCardMenuOwnApplication = 293,
    kCardMenuPublicGroup = 294,
    kCardMenuPrivateGroup = 295,
    kCardMenuApproved = 296,
    kCardMenuApplicationToMe = 297,
    kCardMenuOwnBeyond = 301,     // own card beyond it
    kCardMenuLeaveWord = 302,
    kCardMenuOwnNotes = 303,
    kCardMenuAdministrator = 306,
};

struct CardMenuFacts {
    CString subject, body, psId, classify;
    CString ownId;
    char topListHigh = '0'; // member attribute 32: 'a' allows slot 1, 'b' slots 1-2, ...
};

// The menu of a card by the first rule that fits; kCardMenuNone for none. The menu the
// page opens by itself after a click gives the administrators menu 306 on ordinary cards.
UINT CardMenuFor(const CardMenuFacts& card);
// The card list's own right-click menu: the same rule, but an ordinary card's menu is
// 274 for everyone.
UINT ListMenuFor(const CardMenuFacts& card);
