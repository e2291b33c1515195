// Everything the main client knows of the signed-in member: his record (which the
// session holds, MemberSession.h), the rules that read the 51-character member
// attributes, and the reader of my_data.ini.
#pragma once

#include "afxstr.h"
#include "afxtime.h"
#include "afxtypes.h"

// Length of the member attribute string, and how much of it the server may send.
constexpr int kMemberAttributeLength = 51;
constexpr int kMemberAttributeSentMax = 50;
// Publish rights, one per category index 8..23.
constexpr int kCategoryRightCount = 16;
constexpr int kFirstCategoryIndex = 8;

// Attribute positions the programs test.
enum MemberAttributePosition : int {
    kAttrStartPage = 1,       // '2': open the service's start page at start
    kAttrDeleteSystem = 6,    // '2': may delete system records
    kAttrDeleteCoreGroup = 7, // '2': may delete core groups
    kAttrPromotionSearch = 8, // '1': keyword searches include the promotion field
    kAttrRightsFirst = 10,    // 10-13: a letter for four category rights each
    kAttrRightsLast = 13,
    kAttrLeaveWordLimit = 15,
    kAttrPaidTalk = 29,
    kAttrTopListLow = 31,
    kAttrTopListHigh = 32,
    kAttrFlashAtStart = 33,   // '2': start the flash player with the main window
    kAttrFileSizeLevel = 34,
    kAttrAccountState = 35,   // '1' may enter, '0' stopped, '2' error page
    kAttrKeepOwnWeb = 36,
    kAttrNoPublishRight = 37,
    kAttrStarLevel = 38,
    kAttrIgnoreTalkB = 40,
    kAttrTalkAlertLowStar = 41,
};

// The do-not-disturb time that means "off": a moment long past, so that dndUntil lies
// before any now. The start, the tray's resume command and every own chat activity put it
// back to this. Made once: the typing notice of every message the member sends sets it,
// and a local time is made through the time zone's file.
const CTime& DndOff();

struct OwnUserRecord {
    CString id;
    CString name;
    CString phone;
    CString address;
    CString mail;
    CString web;
    CString company;
    CString publicAddress;
    CString onlineText;
    CString privacy;
    CString city;
    CString carriedField8;
    CString carriedField14;
    CString homeServer;
    CString ownIp;
    // Kept only in memory and sent only where the peers require it; never logged or shown.
    CString password;
    CString titleText;
    CString friendListText;
    CString groupList;
    // True when the sign-in had to put its built-in lists in place of the member's: those
    // lists are never saved over the server's copy.
    bool builtInLists = false;
    CString handOver;
    CString tempGroupKey;
    int balance = 0;
    int pollMultiplier = 0;
    CTime dndUntil;
    char soundOn = 0;
    char ledAlertOn = 0;
    char trayBlinkOn = 0;
    char keepAliveOn = 0;
    char startHidden = 0;
    char invisible = 0;
    char memberAttributes[kMemberAttributeLength] = {};
    char publishMemberCardAtStart = 0;
    char soundPlayed = 0;
    char categoryRights[kCategoryRightCount] = {};
    int starLevel = 0;
};

// Stores an attribute text of at most 50 characters as the member's attributes: copied,
// filled with '0' to 51, each '1' in positions 10-13 made 'p', and the category rights
// and the star level derived from it.
void StoreMemberAttributes(OwnUserRecord& user, const CString& attributeText);

// The category rights of positions 10-13: each letter L gives four rights, right k set
// ('1') when bit k of (L - 'a') is set, else '0', '/', '-' or ')'.
void DeriveCategoryRights(const char* attributes, char* rights);

// The star level of position 38: its digit, or 0 when it is not a digit.
int StarLevelOf(const char* attributes);

// Reads my_data.ini of folder into user; a missing or oversized file is reported in a
// message box owned by hOwner, one at a time however many datagrams asked for the read,
// and changes nothing.
void LoadMyDataFile(OwnUserRecord& user, const CString& folder, HWND hOwner);

// Reads the first 20 bytes of hoskandel.ini in folder into the settings characters of
// user (a byte the file lacks counts as '0') and sets the poll multiplier to 1. FALSE,
// with nothing changed, when the file cannot be opened.
BOOL ReadLocalSettings(OwnUserRecord& user, const CString& folder);

// The star level digit of the attributes as text, as presence answers carry it.
CString StarDigitOf(const OwnUserRecord& user);
