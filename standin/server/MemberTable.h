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
// Lines that begin with "#" are comments.
//
// The server changes members while it runs: balances (transfers), the two lists (a
// member's client saves them) and the category rights of the attributes (an approval).
// These live in memory only; the file is never written, so every start of the stand-in
// begins again from the file.
#pragma once

#include <string>
#include <vector>

#include "afxstr.h"

namespace standin {

// The home-server text of a member whose entry names none: the service's own host name.
inline constexpr const char* kDefaultHomeServer = "server.vornasil.invalid";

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

    // The star level digit (attribute position 38), '0' when the attributes are shorter.
    char StarDigit() const;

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
