// What the hub wrote into the member's transcripts while no chat window was open: per
// peer, how many records at the front of that transcript the member has not seen. Kept
// in a small file of the program folder, so that a main client started again still knows,
// and cleared for a peer once a chat window with him registers.
#pragma once

#include <functional>
#include <map>

#include "afxstr.h"

// Peer ID -> records at the front of the transcript the member has not seen (above 0).
using UnreadRecords = std::map<CString, int>;

// The file, "<own ID>_unread.ini": one line per peer, his ID "=" the count, CR LF.
CString UnreadRecordsFileName(const CString& ownId);
CString FormatUnreadRecords(const UnreadRecords& unread);
// False for a text that is not lines of that form with a plain member ID and a count
// above 0 each (the file is read whole or not at all).
bool ParseUnreadRecords(const CString& text, UnreadRecords& unread);

// The member's unread records in folder; a missing file holds none. False when the file
// is there but cannot be read or is not of that form.
bool ReadUnreadRecords(const CString& folder, const CString& ownId, UnreadRecords& unread);
// Replaces the file with unread (through ReplaceFileBytes); false when it was not written.
bool WriteUnreadRecords(const CString& folder, const CString& ownId, const UnreadRecords& unread);

// How many peers isFriend does not accept hold unread records.
int UnreadStrangers(const UnreadRecords& unread, const std::function<bool(const CString& peerId)>& isFriend);
