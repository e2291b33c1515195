// The service's members: what the server knows of each and what the local sign-in
// service hands the main client.
//
// Data file: GBK text. A line "[" ID "]" starts a member; the lines after it are
// key "=" value (the value is the rest of the line, kept as written). Keys:
//   password    the member's password
//   name        the member's name
//   balance     virtual-currency balance in whole K币, decimal; the server keeps it live
//               in memory (transfers change it, the file is never written)
//   attributes  the member attributes the server sends at sign-in (at most 50 characters)
//   field4      the sign-in answer's fourth field, which the main client does not use
//   tempgroup   key of the temporary group, "n" for none
//   server      the member's home-server text, which his chat messages carry
//               (kDefaultHomeServer when the key is missing)
//   groups      group-list text: "]]", the entries (name, leader ID, level, "]"), "]"
//   friends     friend-list text: "]]", then per friend ID "]" name "]" server "]" kind
//               "]" marks "]]"
//   phone, address, mail, web, company, privacy
//               the member's profile as his last update left it (empty when missing)
//   paid        one payment the member made today, for the day's account statement (the
//               key may come again): receiver "]]" amount "]]" content "]]" time of day
//               (see ParseSamplePayment)
// Lines that begin with "#" are comments.
//
// The server changes members while it runs: balances (transfers), the two lists (a
// member's client saves them), the category rights of the attributes (an approval) and
// the profile and password (a profile update).
// These live in memory only; the file is never written, so every start of the stand-in
// begins again from the file.
#pragma once

#include <string>
#include <vector>

#include "afxstr.h"

namespace standin {

// The home-server text of a member whose entry names none: the service's own host name.
inline constexpr const char* kDefaultHomeServer = "server.vornasil.invalid";

struct ProfileUpdate;

struct Member {
    CString id;
    CString password;
    CString name;
    CString balance;
    CString attributes;
    CString field4;
    CString tempGroup;
    CString server;
    CString groups;
    CString friends;
    CString phone, address, mail, web, company, privacy;
    std::vector<CString> paid; // the "paid" lines as written

    // Takes a profile update: name, profile and, when the update carries one, the
    // password, which the next sign-in answer then carries.
    void ApplyProfile(const ProfileUpdate& update);

    // Takes the lists a client saved: its group-list text and its friend-list text in
    // one, split at the first "]]]]" as the main client splits the sign-in answer (the
    // groups keep the first two of the four brackets), so that the next sign-in answer
    // carries the text as saved. False, changing nothing, for a text without "]]]]",
    // with a line break (the member file's form) or longer than kMaxListsBytes.
    bool SaveLists(const CString& text);

    // Sets the right to publish in one category in the attributes: position 10 to 13
    // holds the rights of four categories as a letter 'a' + n, bit 1, 2, 4 or 8 of n for
    // each. The rights the main client reads from the character there are kept ('1' and
    // the fill character '0' stand for all four); missing positions are filled with '0'
    // first, as the client fills them. False, changing nothing, for any other position or
    // bit.
    bool GrantCategoryRight(int position, int bit);
};

// A member's profile update as his main client sends it: id, name, phone, address, mail,
// web, company, publicAddress, privacy and password, each ended by "~@".
struct ProfileUpdate {
    CString id, name, phone, address, mail, web, company, publicAddress, privacy, password;
};

// Reads a profile update; false, with the reason (which never quotes the password), for
// a payload of another number of fields, an empty ID or name, or a password holding "]"
// (the sign-in answer's fields are parted by "]]", which a "]" in the password would
// shift).
bool ParseProfileUpdate(const CString& payload, ProfileUpdate& out, std::string& why);

// The longest list text a member may save: the sign-in answer that carries it must stay
// within what the main client reads of a datagram (10000 bytes).
constexpr int kMaxListsBytes = 9000;

// The key of the category whose right position and bit stand for (8 + 4 * (position -
// 10) + the bit's number is the category's index, 8 to 23); empty when they are none.
CString CategoryRightKey(int position, int bit);

// Whether the member ID is one of the service's administrator accounts, which answer
// the applications for categories and the help group.
bool IsAdministrator(const CString& id);

class MemberTable {
public:
    // Reads the data file; false, with the reason in error, when it cannot be read or
    // holds a line it does not know.
    bool Load(const char* path, std::string& error);
    // Reads members from text in the data file's form.
    bool LoadText(const CString& text, std::string& error);

    // The member with that ID, or null.
    const Member* Find(const CString& id) const;
    Member* Find(const CString& id);
    const std::vector<Member>& Members() const { return m_members; }

private:
    std::vector<Member> m_members;
};

} // namespace standin
