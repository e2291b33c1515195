// The card centre's text rules, kept apart from its window so they can be checked with
// plain data: the card record the main client hands over, the card body's web address
// and comments, the card and contact texts, which buttons a card offers, the request and
// hand-over texts the centre sends, the web address it lets the desktop open, and the
// conversation panel's lines.
#pragma once

#include <vector>

#include "afxstr.h"
#include "afxtypes.h"

// The card as the main client hands it over: 21 fields each ended by "]]", then the body
// to the end of the text.
struct CardDetail {
    CString autoTalk;      // "1": ask for a conversation with the owner at once
    CString psId;          // owner ID, "-", slot number; "a..." is a system card
    CString name;          // the publisher's name
    CString netadd;        // as handed over; the address used is the body's
    CString psName;        // service way
    CString title;
    CString price;
    CString classify;
    CString tradeway;
    CString psUserSay;     // the owner's home server, passed on unread
    CString city;
    CString psStreet;
    CString listedAddress;
    CString psTel;
    CString mail;
    CString coName;
    CString psAddress;
    CString ownerState;    // "1", "3", "4", "5": the owner can be talked to
    CString resetDate;     // publication time
    CString deleteDate;    // validity in hours
    CString hubAddress;    // the main client's address on this machine
    CString body;
    CString ownerId;       // psId before its first "-", "" without one
};

// Splits a handed-over record. A record with fewer fields leaves the missing ones (and
// every later one) empty; it is never refused.
CardDetail ParseCardDetailRecord(const CString& text);

// What the centre shows of a body and where its link leads.
struct CardBody {
    CString content;  // the body before the web marker, then the comment block
    CString comments; // the comment block ("" when the body has no web marker)
    CString webAddress;
};

// Finds the web address and the comments of a card body. Without "（网页：" the body is
// shown whole, unparsed; without the closing "）" the link is the service's site.
CardBody ParseCardBody(const CString& body);

// Breaks a text into lines of at most 48 bytes, never inside a two-byte character;
// continuation lines start with ten blanks.
CString WrapCardLine(const CString& text);

// The card text (subject, content, validity, service way, price) and the contact text.
CString ComposeCardText(const CardDetail& card, const CString& content);
CString ComposeContactText(const CardDetail& card);

// Which buttons a card offers when it is first shown, and whether the centre asks for a
// conversation at once.
struct CardButtons {
    bool talkNow = false;      // 1001
    bool sendFile = false;     // 1004
    bool leaveMessage = true;  // 1006
    bool addFriend = true;     // 1005
    bool openWebPage = false;  // 1008
    bool autoTalk = false;
};
CardButtons OfferedButtons(const CardDetail& card, const CString& webAddress);

// The subject of a reply to a card titled title.
CString ReplySubject(const CString& title);
// The leave-a-message window's hand-over for a message to the card's owner.
CString LeaveWordText(const CardDetail& card);
// The business talk request's payload: nine fields and the content as shown.
CString BusinessTalkPayload(const CardDetail& card, const CString& shownContent);

// The address the desktop's opener gets for a card's link: http and https addresses as
// they are, a bare host behind "http://"; "" for anything else (another scheme, blanks or
// control characters, nothing after the scheme).
CString WebAddressToOpen(const CString& address);

// How far the centre moves up when Brenk docks under it, by the screen's width.
int DockingLift(int screenWidth);

// The conversation panel: its lines, their colour, and how Brenk's text fills them.
constexpr int kPanelLines = 16;
constexpr COLORREF kPanelOwnColor = RGB(0, 0, 122);
constexpr COLORREF kPanelPeerColor = RGB(122, 0, 0);
struct PanelLine {
    CString text;
    COLORREF color;
};
// Every display line of a conversation text in the text's order (the panel shows the
// last sixteen): at most ten messages, each with an empty line above it, cut into lines
// of at most 52 bytes; a message whose first line holds name is the member's own colour.
std::vector<PanelLine> ConversationLines(const CString& text, const CString& name);
