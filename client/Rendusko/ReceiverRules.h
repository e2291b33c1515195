// The file receiver's plain rules: the record it is started with, how it reaches the
// sender, and the default name its save dialog offers.
#pragma once

#include <vector>

#include "afxstr.h"

// The nine "]"-ended fields the file-offer notifier hands over. A missing "]" leaves the
// remaining fields empty and their numbers 0.
struct IncomingFileRecord {
    CString peerAddress;     // the sender's address as the directory server saw the offer
    int peerPort = 0;        // and its port
    CString fileName;        // as the sender offered it: a name, never trusted as a path
    unsigned fileSize = 0;   // bytes
    CString peerName;        // read, not used
    CString senderLanAddress;
    CString hubAddress;      // this machine's LAN address: the hub's
    CString publicAddress;   // this machine's address as the server sees it
    CString peerId;          // the sender's member ID
};
IncomingFileRecord ParseIncomingFileRecord(const CString& text);

// The ways the receiver reaches the sender.
enum class Transport {
    Direct,   // the address and port the server saw the offer come from
    Lan,      // the sender's LAN address, its fixed port
    CallBack, // the sender calls back at the address the server sees for the receiver
    Relay,    // through the own hub, the server and the sender's hub
};
const char* TransportName(Transport t);

// The choice from the sender's address as the server saw it (sp) and its LAN address
// (sl), the receiver's own public (op) and LAN (ol) addresses; an address is a server
// address when it is one of serverAddresses (the service's own network, where members'
// machines are reachable as they are).
Transport ChooseTransport(const CString& sp, const CString& sl, const CString& op, const CString& ol,
                          const std::vector<CString>& serverAddresses);

// Whether two LAN addresses agree up to and including their third "." (an address with
// fewer dots counts whole), compared as text.
bool SameLanPrefix(const CString& a, const CString& b);

// The service network's addresses as a setting gives them: dotted addresses separated by
// commas or blanks; empty items are skipped.
std::vector<CString> ParseServerAddresses(const CString& setting);

// The name the save dialog is filled with: the offered name's last part after any "\" or
// "/" (found on character starts, so the second byte of a GBK character never cuts it),
// without drive letters, control characters or a leading dot; "接收文件" when nothing
// usable is left. What is written is only ever what the member chooses in the dialog.
CString SaveDialogDefaultName(const CString& offered);
