// The flash player's files: set_att.ini, which the main client writes the launch record
// into and whose fixed area from byte 120 on the player keeps for itself (the content
// version, a name fragment and the ten downloaded flags), and the local paths of the
// movies. The readings are plain functions, so the tests check every position.
#pragma once

#include "afxstr.h"

// The hand-over file, in the program folder.
inline constexpr const char* kLaunchFileName = "set_att.ini";
// Positions of the fixed area. The launch record must end before it.
constexpr int kLaunchRecordLimit = 120;
constexpr int kVersionPosition = 120;
constexpr int kNameFragmentPosition = 130;
constexpr int kFlagsPosition = 140;
// Length the file is kept at (at least); every byte of the area but those written is '0'.
constexpr int kLaunchFileLength = 200;
constexpr int kMovieEntries = 10;
// The name fragment is the part of a movie's name from this character on, at most this
// many characters, so that it never reaches the flags.
constexpr int kNameFragmentStart = 31;
constexpr int kNameFragmentLength = 7;

// What the player takes from set_att.ini.
struct MorvekLaunch {
    CString slot;     // F0: the hub's slot for this window
    CString hub;      // F1: the hub's address
    CString myName;   // F2
    CString myId;     // F3
    CString key;      // F4: the slot's key
    CString name;     // F5: the name shown in front of each comment
    CString server;   // F6
    CString layout;   // F7: "start" shows the movie and its two buttons only
    CString version;  // bytes 120-124
    char flags[kMovieEntries] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
};

// How many '0' bytes a file of length bytes gains when it is read: 200 minus the length
// modulo 201 when that is below 200, else none.
int LaunchFilePadding(long long length);

// Reads the first 200 bytes of the file: the record's eight fields from the bytes before
// 120 (each up to the next "]]", the text ending at the first NUL), the version from
// 120-124 and the flags from 140-149 (a flag is '1' only when its byte is '1').
void ParseMorvekLaunch(const CString& bytes, MorvekLaunch& out);

// Opens path, pads it (see LaunchFilePadding) and reads it into out; false when the file
// cannot be opened for reading and writing, with out untouched.
bool ReadMorvekLaunchFile(const CString& path, MorvekLaunch& out);

// Writes text's bytes at position of path (no terminator); false when the file cannot be
// opened for writing (nothing written) or when the bytes did not all reach it.
bool WriteMorvekFileAt(const CString& path, const CString& text, int position);

// The name fragment a finished download leaves at byte 130: the name from its 32nd
// character on, cut to seven bytes on a character boundary ("" for a shorter name).
CString NameFragment(const CString& name);

// Where a movie of the list is kept: the program folder and the movie's plain name.
CString LocalMoviePath(const CString& folder, const CString& name);
// The file a movie is written to while it arrives; it takes the movie's place only when
// the whole movie is there.
CString PartialMoviePath(const CString& localPath);

// True for a name the player takes as a movie: a plain base name ending in ".swf" (any
// case) with something before it.
bool IsMovieName(const CString& name);
