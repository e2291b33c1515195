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
};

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
