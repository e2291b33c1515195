// The datagrams with which a file travels from the file sender to the file receiver:
// the block datagram (a 26-byte head, then up to 1000 bytes of binary data), the block
// request, the transfer controls and the relay envelope that carries any of them through
// both hubs and the directory server; the numbering of blocks and the windows of 10,000
// blocks the sender keeps in memory; the relay size limit of a member's level digit.
// Everything here is a plain function of its arguments, so both programs and the tests
// share one reading of every rule.
//
// Block datagrams and envelopes are binary: they are kept in CString as counted bytes
// (zero bytes included) and must be sent with their length, never as C text.
#pragma once

#include <vector>

#include "RelayEnvelope.h"
#include "WireCodes.h"
#include "afxstr.h"

// Fixed UDP ports of the parties of a transfer.
constexpr int kFileSenderPort = 90;
constexpr int kFileReceiverPort = 91;
constexpr int kTransferHubPort = 80;
constexpr int kTransferServerPort = 83;

// Block geometry.
constexpr int kBlockHeadLength = 26;      // code (20) + six-digit number
constexpr int kBlockDataSize = 1000;      // data bytes of every block but the last
constexpr int kBlockRecordSize = kBlockHeadLength + kBlockDataSize;  // 1026
constexpr int kBlocksPerWindow = 10000;   // blocks the sender holds at once
constexpr int kBlockNumberDigits = 6;
// The largest file a sender offers (exactly this size is allowed).
constexpr unsigned kLargestSendableFile = 1000000000u;
// The relay limit before the hand-over record's level digit is read.
constexpr int kDefaultRelaySizeLimit = 10000000;
// Steps of the sender's progress row.
constexpr int kProgressSteps = 36;

// How a file of a given size is cut: blocks 0 .. lastBlock, all of kBlockDataSize bytes
// except the last, which holds lastBlockSize bytes (possibly none: a file whose size is a
// multiple of 1000, the empty file included, ends with a block without data).
struct BlockLayout {
    int lastBlock = 0;      // size / 1000: the number of full blocks and the last block's number
    int lastBlockSize = 0;  // size % 1000
};
BlockLayout BlockLayoutFor(unsigned fileSize);

// Data bytes of block k of the layout; -1 for a number outside 0 .. lastBlock.
int BlockDataLength(const BlockLayout& layout, int block);

// The window a block belongs to, and its index inside it (the number a sender writes).
inline int BlockWindow(int block) { return block / kBlocksPerWindow; }
inline int BlockIndexInWindow(int block) { return block % kBlocksPerWindow; }
// The receiver's reading of a block's number field: the base of the window of the block
// it expects plus the field.
inline int RestoreBlockNumber(int expectedBlock, int field)
{
    return expectedBlock / kBlocksPerWindow * kBlocksPerWindow + field;
}

// What the sender reads for window w: full blocks in records 0 .. fullBlocks - 1 and,
// when the last block lies in this window, that block in record fullBlocks.
struct WindowContents {
    int fullBlocks = 0;
    bool holdsLastBlock = false;
    long long fileOffset = 0;  // where the window's first byte lies in the file
    int Records() const { return fullBlocks + (holdsLastBlock ? 1 : 0); }
};
WindowContents WindowContentsFor(const BlockLayout& layout, int window);

// Writes the 26-byte head of a block record: the code and the index in six digits.
void WriteBlockHead(char* record, int index);

// A whole block datagram: head with the block's index in its window, then its data.
CString BlockDatagram(int block, const char* data, int dataLength);

// Reads a received block datagram. False when it is shorter than the head, carries
// another code or its number field is not six decimal digits.
struct ReceivedBlock {
    int field = 0;             // the number in bytes 20-25 (the index in a window)
    const char* data = nullptr;
    int dataLength = 0;
};
bool ParseBlockDatagram(const char* bytes, int length, ReceivedBlock& out);

// "Give_me_file_data_ok" followed by the block's number in the whole file.
CString BlockRequest(int block);
// The longest request BlockRequest makes, and the same request written into out (at
// least that long, not ended by a NUL); its length.
constexpr int kBlockRequestMaxLength = 20 + 11; // the code, a sign and ten digits
int WriteBlockRequest(char* out, int block);
// The sender's reading of a request's payload: its leading decimal digits (none read
// as 0); a number too large for an int reads as INT_MAX, which no file reaches.
int ParseBlockRequestNumber(const CString& payload);
// The same reading of length bytes of payload.
int ParseBlockRequestNumber(const char* payload, int length);

// The sender's progress after serving block t of a file whose last block is lastBlock:
// t * 36 / lastBlock, in steps of 1/36 of the file (0 when lastBlock is 0).
int ProgressAfterBlock(int block, int lastBlock);

// The largest file a member of the given level may send through the relay. levelText is
// the hand-over record's level field, read as a decimal number; a digit 0-9 sets the
// limit, anything else (no digits included) leaves current as it is.
int RelaySizeLimit(const CString& levelText, int current);

// The name a file is offered under: the chosen file's name with every "~", "]" and ":"
// character (never the second byte of a two-byte one) written as "_", so that no name
// shifts the offer's fields or the notice the receiver's hub builds from them. The
// receiver only ever uses it as its save dialog's default.
CString OfferedFileName(const CString& name);

// The offer as the sender sends it to the directory server.
struct FileOffer {
    CString receiverId;
    CString senderId;
    CString fileName;
    CString sizeText;
    CString senderName;
    CString senderLanAddress;
};
CString FileOfferDatagram(const FileOffer& offer);
// Reads an offer's payload (after the code) as the server gets it; false when a field is
// missing. Bytes after the last field are not read.
bool ParseFileOffer(const CString& payload, FileOffer& out);

// The offer as the directory server delivers it to the receiver's hub: the address and
// port it saw the offer come from put in after the receiver's ID.
struct DeliveredFileOffer : FileOffer {
    CString senderAddress;
    CString senderPortText;
};
// Reads a delivered offer's payload (after the code); false when a field is missing.
// Bytes after the last field are not read.
bool ParseDeliveredFileOffer(const CString& payload, DeliveredFileOffer& out);
CString DeliveredFileOfferDatagram(const DeliveredFileOffer& offer);

// The call-back request as the sender's hub passes it on: the payload (after the code,
// the member ID already removed by the hub) is the receiver's address and port.
// False when the address field is missing; the port reads as leading digits.
bool ParseCallBackRequest(const CString& payload, CString& address, int& port);
