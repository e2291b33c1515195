// The rules of the profile form, apart from the window: the hand-over record the main
// client starts the program with, the checks a save runs in their order, and the save
// datagram to the hub.
#pragma once

#include "WireCodes.h"
#include "afxstr.h"

// The hand-over file is refused above this size.
constexpr int kLaunchFileMaxBytes = 1000;

// The privacy words the hub keeps.
inline constexpr const char* kPrivacyPrivate = "私人";
inline constexpr const char* kPrivacyPublic = "公开";

// The hand-over text: ten fields, each ended by "]]".
struct ProfileLaunchRecord {
    CString memberId;
    CString name;
    CString company;
    CString phone;
    CString address;
    CString mail;
    CString web;
    CString remark;
    CString city;
    // The hub's address as dotted text.
    CString hubAddress;
};

// Reads the hand-over text field by field; from the first field whose "]]" is missing
// every field is empty, and whatever follows the last mark is dropped.
ProfileLaunchRecord ParseProfileLaunchRecord(const CString& text);

// What the member has in the form when he saves.
struct ProfileForm {
    CString memberId;
    CString name;
    CString company;
    CString phone;
    CString address;
    CString mail;
    CString web;
    CString remark;
    CString privacy;
    CString password;
    CString passwordAgain;
    // The change-password box is ticked.
    bool changePassword = false;
};

// Which boxes a refused save empties.
enum ProfileBoxes : unsigned {
    kNoBox = 0,
    kNameBox = 1u << 0,
    kPhoneBox = 1u << 1,
    kAddressBox = 1u << 2,
    kCompanyBox = 1u << 3,
    kMailBox = 1u << 4,
    kWebBox = 1u << 5,
    kRemarkBox = 1u << 6,
    kPasswordBox = 1u << 7,
    kPasswordAgainBox = 1u << 8,
};

// The first rule a form breaks: its message (null when the form may be sent) and the
// boxes to empty.
struct ProfileRefusal {
    const char* message = nullptr;
    unsigned emptied = kNoBox;
    explicit operator bool() const { return message != nullptr; }
};

// Runs the save's checks in order. First no sent field may carry a mark that the hub's
// reading or its profile file would take for a field end: "~@" anywhere, or any "]" (a
// field ending in "]" would join with the file's "]]" after it). The password boxes count
// only while the change-password box is ticked, as only then is the password sent. Then
// name, phone and address, and with the box ticked the password: lengths in bytes, a
// blank being the ASCII space.
ProfileRefusal CheckProfileForm(const ProfileForm& form);

// The password the save carries: the new one when the box is ticked (the form then has
// passed its checks), otherwise empty, which leaves the member's password as it is.
CString PasswordToSend(const ProfileForm& form);

// The whole save datagram: code, then member ID, name, phone, address, company, mail,
// web, remark, privacy and the password to send, each followed by "~@".
CString ProfileSaveDatagram(const ProfileForm& form);
