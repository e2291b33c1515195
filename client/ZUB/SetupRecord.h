// setup.ini: the version file of the program folder, 100 bytes at fixed offsets with no
// line structure. The update shell makes it on the first run, sends its first 20 bytes
// ("version number=" and the version) as its version query, and rewrites it whole after
// every check; the other programs only patch their own bytes of it.
#pragma once

#include "afxstr.h"

inline constexpr const char* kSetupFileName = "setup.ini";
// setup.ini + this: the temporary the record is written to before it takes the name.
inline constexpr const char* kSetupTemporarySuffix = ".new";
constexpr int kSetupRecordLength = 100;
constexpr int kSetupVersionOffset = 15;   // five characters
constexpr int kSetupSecondsOffset = 20;   // two digits
constexpr int kSetupVersionTextLength = 20;
inline constexpr const char* kFirstVersionText = "version number=2.000";

// The record as read at start, with the version and seconds changed before the rewrite.
extern CString g_setupRecord;

// The record of a new setup.ini: the first version text and 80 filler digits, the same
// digits on every machine (the chat window reads its send key at byte 40: '0' here).
CString NewSetupRecord();

// Reads setup.ini at path into record: the bytes the file holds, at most 100 (a short
// file gives a short record; it is filled out only when rewritten). When the file is
// missing it is made with NewSetupRecord first, whole or not at all. False, with the box
// text in failure, when it can be neither read nor made.
bool LoadSetupRecord(const CString& path, CString& record, CString& failure);

// The version text the query carries: the record's first 20 bytes (fewer when the file
// was shorter), up to a zero byte.
CString SetupVersionText(const CString& record);

// The record as it is written: 100 bytes, those a short file lacked as '0'.
CString PaddedSetupRecord(const CString& record);
// The written record with the announced version at bytes 15-19 (its first five characters).
CString WithVersion(const CString& record, const CString& version);
// The written record with seconds (0-59) as two digits at bytes 20-21.
CString WithSeconds(const CString& record, int seconds);

// Writes the record whole (filled out to 100 bytes) through a temporary file and one
// rename, so a reader finds the old record or the new one, never a cut one. False, with
// the box text in failure, and the file as it was.
bool RewriteSetupRecord(const CString& path, const CString& record, CString& failure);
