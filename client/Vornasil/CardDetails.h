// What opening a card of the card list comes to, as pure functions of the card's texts:
// the record the card centre starts with, the web address a card's link may open, and
// the action a double click on each kind of card takes. The page reads the selected card
// into these and carries out what they return.
#pragma once

#include "afxstr.h"

namespace carddetails {

// The subject a member card begins with.
inline constexpr const char* kMemberCardHead = "团队成员——我是";
// The marker of a card's link: "（网页：" + address + "）".
inline constexpr const char* kLinkMarker = "（网页：";
inline constexpr const char* kLinkEnd = "）";

// The fields of a card as the page selects it: what a result entry holds (psname without
// its marker), and the place of its row in the card list. Every field has its initializer,
// so that a card given by some of its fields ({.psId = ..., .subject = ...}) has the rest
// empty.
struct CardFields {
    CString psId{}, subject{}, content{}, price{}, star{}, psName{}, name{}, mail{}, netAdd{}, city{};
    CString tradeway{}, classify{};
    CString userSay{}; // psusersay: the owner's home server
    CString deleteDate{}, resetDate{}, street{};
    CString address{}; // column 5 of the clicked row
    CString company{}, phone{}, psAddress{};
    int kind = 0; // the row kind of the clicked row, -1 to 5
};

// The card details handed to the card centre: the card's fields (the star aside), how the
// centre opens, and where it reaches the hub.
struct DetailFields : CardFields {
    CString mode;       // "0" card only, "1" talk with the owner at once, "2" card only
    CString hubAddress; // the machine's own address, where the centre reaches the hub
};

// The record: 21 fields each followed by "]]", then the content with no terminator. Each
// field goes through DefuseRecordMarks, so no text of the card can end a field or start
// another. A record longer than maxBytes loses the end of its content, cut between
// characters, so the fields before it arrive whole (when they alone fit).
CString DetailRecord(const DetailFields& fields, int maxBytes);

// True for a member card's subject.
bool IsMemberCard(const CString& subject);
// True when the owner's star, compared as text, is "2" or lower ("" too): his identity is
// not confirmed and the member is warned first.
bool IsUnconfirmedStar(const CString& star);

// The link of a card body: the text after "（网页：" up to the next "）"; siteAddress when
// the "）" is missing. found is false (and the result empty) for a body without a link.
CString LinkOf(const CString& body, const CString& siteAddress, bool& found);
// The address a link opens: an http or https address as it is, a bare host (with a
// port or path) with "http://" before it; "" for anything else (another scheme, blanks
// or control characters, an empty host), which is refused.
CString WebAddressOf(const CString& link);

// What a double click on the selected card does.
enum class OpenAction {
    None,
    ReadLeaveWord,    // a message to the member: read it in the message manager
    NotesEditor,      // the member's notes card: the notes-card editor
    SiteEditor,       // the member's site card: the favourites card editor
    DetailsCardOnly,  // the card centre, mode "0"
    DetailsTalk,      // the card centre, mode "1": a pushed or starred card
    DetailsOnline,    // the card centre, mode "2": an online owner's card
    GroupEditRefused, // the member's own group card: no editing here
    OwnCardEditor,    // the member's own card: the outside card editor
    GroupDescription, // someone's group description card
    Chat,             // an online member's member card: a chat with him
};

struct OpenFacts {
    CString psId, subject, body, classify;
    CString ownId;
    int rowKind = 0; // the row kind of the selected row's image now
};

// The action for a card, by the first rule that fits.
OpenAction OpenActionFor(const OpenFacts& card);

// A group description card ("群组介绍", "*" after it for a public group; the body
// "(群组k:" + key + "++" or "--" + ")" + description).
struct GroupDescription {
    CString name;        // the group's name
    CString key;         // name and leader ID
    CString description; // the text after the first ")", before the link
    bool isPublic = false;
};
// False when the body does not carry "(群组k:" and a ")" after a key of the form above.
bool ReadGroupDescription(const CString& subject, const CString& body, GroupDescription& out);

} // namespace carddetails
