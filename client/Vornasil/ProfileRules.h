// The texts of the profile, settings and account statement relays: what the profile
// program saves, the my_data.ini line, the profile sent to the server, the six settings
// characters and the statement query the hub lets through. Pure functions.
#pragma once

#include "OwnUser.h"
#include "afxstr.h"

namespace profile {

// One save of the profile program: the member ID and nine fields in their order.
struct ProfileSave {
    CString id, name, phone, address, company, mail, web, remark, privacy, password;
};

// Reads "ID~@name~@phone~@address~@company~@mail~@web~@remark~@privacy~@password~@".
// False when a field is missing or a value would break my_data.ini's "]]" fields.
bool ParseProfileSave(const CString& payload, ProfileSave& out);

// The record as a save leaves it: the profile fields taken, the password only when
// one was given; everything else as it was.
OwnUserRecord ApplySave(const OwnUserRecord& user, const ProfileSave& save);

// The most bytes my_data.ini holds.
constexpr int kMyDataMaxBytes = 1000;

// The my_data.ini line of the record: fifteen fields each ended by "]]", the public
// address in field 12 as the server knows it. Empty when the line would not fit the file.
CString MyDataLine(const OwnUserRecord& user);

// "user_Refurbish_all__" with the ten fields the server takes.
CString RefurbishDatagram(const OwnUserRecord& user);

// True when the payload is exactly six '0' or '1' characters.
bool ValidSettings(const CString& payload);
// Stores six settings characters into the record, in the settings file's byte order.
void ApplySettings(OwnUserRecord& user, const CString& flags);

// True when the statement query asks for the member ownId's own payments of one day:
// "row~@10~@WHERE~@" with a row number and one of the two day templates, the date
// written "yy-mm-dd".
bool StatementQueryAllowed(const CString& payload, const CString& ownId);

} // namespace profile
