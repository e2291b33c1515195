// The file offer as the hub hands it to the file-offer notifier in the block
// "PondreloFile", and the record the notifier passes on to the file receiver in the same
// block. Both ends write and cut them here, so the two never read a field differently.
//
// The notice:  "(sd:" sound program ")(fl:" own LAN address "]" record ":fl)" prompt
// The record:  nine fields each ended by "]": the sender's address and port as the
//              directory server saw them, the file's name and size, the sender's name
//              and LAN address, this machine's LAN address and public address, the
//              sender's member ID.
#pragma once

#include "afxstr.h"

// How a notice begins; a block that begins otherwise holds a record, or nothing.
inline constexpr const char* kFileOfferNoticeMark = "(sd:";

struct FileOfferRecord {
    CString senderAddress;
    CString senderPortText;
    CString fileName;
    CString sizeText;
    CString senderName;
    CString senderLanAddress;
    CString hubAddress;    // this machine's LAN address: the hub's
    CString publicAddress; // this machine's address as the server sees it
    CString senderId;
};

struct FileOfferNotice {
    CString sound;      // the program the notifier starts for the sound
    CString hubAddress; // where a refusal goes
    FileOfferRecord record;
    CString prompt;     // the question put to the member
};

// The nine fields, each followed by "]".
CString FormatFileOfferRecord(const FileOfferRecord& record);
// Cuts the nine fields off text: a missing "]" leaves that field and every later one empty.
FileOfferRecord ParseFileOfferRecord(const CString& text);

CString FormatFileOfferNotice(const FileOfferNotice& notice);
// Reads a notice: the sound up to the first ")" after "(sd:" (empty without either), the
// offer between "(fl:" and the next ":fl)", the own address up to its first "]", the
// record after it (cut as ParseFileOfferRecord cuts it) and the prompt after ":fl)".
// False, and out left as it was, when there is no offer or it is empty.
bool ParseFileOfferNotice(const CString& text, FileOfferNotice& out);

// Whether text is a notice rather than a record.
bool IsFileOfferNotice(const CString& text);

// Whether every field of the record and the own address come back as they went: none
// holds "]", which ends a field, or ":fl)", which ends the offer.
bool FileOfferNoticeFits(const FileOfferNotice& notice);
