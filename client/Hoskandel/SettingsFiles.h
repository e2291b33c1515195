// The three files the settings program changes, all in the program folder. Each is read
// whole, patched and replaced whole, so a failed save leaves the old file; none is ever
// created or shortened here:
// - hoskandel.ini: one byte per option, '1' on and anything else off; the main client
//   reads it when it starts and learns later changes from the settings datagram;
// - setup.ini: the update shell's file, whose bytes 50 to 69 remember the last sign-in;
// - data.ini: two home-page records of 50 bytes, the member's own at 0 and the company's
//   at 50, each two ASCII length digits, the text (GBK) and ASCII '0' bytes to the end.
#pragma once

#include "afxstr.h"

inline constexpr const char* kSettingsFileName = "hoskandel.ini";
inline constexpr const char* kSetupFileName = "setup.ini";
inline constexpr const char* kHomePagesFileName = "data.ini";

// The options, by their byte in hoskandel.ini (the order the main client takes them in).
enum SettingsOption {
    kOptionSound = 0,
    kOptionTrayFlash = 1,
    kOptionAutoRefresh = 2,
    kOptionStartInTray = 3,
    kOptionInvisible = 4,
    kOptionKeyboardLight = 5,
    kOptionCount = 6,
};
// The head of hoskandel.ini this program reads; only the options' bytes are used.
constexpr int kSettingsReadBytes = 10;

// The remembered sign-in in setup.ini, and what forgetting it writes over it.
constexpr int kSignInOffset = 50;
constexpr int kSignInBytes = 20;

constexpr int kHomePageRecordBytes = 50;
constexpr int kHomePageMaxBytes = kHomePageRecordBytes - 2;
// Shorter than "a.b.cn" cannot be a web address.
constexpr int kHomePageMinBytes = 6;
constexpr int kHomePagesFileMinBytes = 2 * kHomePageRecordBytes;

struct SettingsFlags {
    bool on[kOptionCount] = {};
};

// The options from the head of hoskandel.ini (length bytes of it; a byte a short file
// lacks is off).
SettingsFlags ParseSettingsFlags(const char* bytes, int length);
// The six option characters in file order, '1' or '0': what the file and the datagram
// carry.
CString SettingsFlagsText(const SettingsFlags& flags);

// The text of one home-page record; false when its length digits are not two decimal
// digits or say more than the record can hold.
bool DecodeHomePageRecord(const char* record, CString& text);
// The 50-byte record of text, cut to 48 bytes on a character boundary.
CString EncodeHomePageRecord(const CString& text);

// Results of the file steps, each of which the window reports in its own words.
enum class FileStep { Done, CannotOpen, TooShort, BadRecord };

// Reads the options; CannotOpen (every option off) when the file cannot be read.
FileStep ReadSettingsFile(const CString& path, SettingsFlags& flags);
// The writers below change only their own bytes of an existing file and replace it whole;
// CannotOpen when it is missing or unreadable, or when the new content could not be put in
// place (the file then is as it was).
// Writes the six option bytes over the head of the existing file.
FileStep WriteSettingsFile(const CString& path, const SettingsFlags& flags);
// Overwrites the remembered sign-in of the existing setup.ini with '0' bytes (a file too
// short to reach it is filled with '0' up to it).
FileStep ForgetRememberedSignIn(const CString& path);
// Reads both home pages. A file shorter than both records is TooShort; a bad own record
// stops at once (BadRecord, nothing read), a bad company record keeps the own page read.
FileStep ReadHomePages(const CString& path, CString& own, CString& company);
// Writes both records over the head of the existing data.ini.
FileStep WriteHomePages(const CString& path, const CString& own, const CString& company);
