// Block numbering, windows and the transfer datagrams.
#include "BlockTransfer.h"

#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "CommandDatagram.h"
#include "WireCodes.h"

// Cuts by integer division: 2500 bytes give lastBlock 2 and lastBlockSize 500, while 2000 bytes
// give lastBlock 2 and lastBlockSize 0, so block 2 is a closing block without data.
BlockLayout BlockLayoutFor(unsigned fileSize)
{
    BlockLayout layout;
    layout.lastBlock = (int)(fileSize / kBlockDataSize);
    layout.lastBlockSize = (int)(fileSize % kBlockDataSize);
    return layout;
}

int BlockDataLength(const BlockLayout& layout, int block)
{
    if (block < 0 || block > layout.lastBlock)
        return -1;
    // With lastBlock 2 and lastBlockSize 500, blocks 0 and 1 have 1000 bytes each and block 2 has
    // 500.
    return block == layout.lastBlock ? layout.lastBlockSize : kBlockDataSize;
}

WindowContents WindowContentsFor(const BlockLayout& layout, int window)
{
    WindowContents contents;
    // A negative window, or one past the window of the last block, keeps the defaults: no full
    // blocks and no last block, so Records() is 0.
    if (window < 0 || window > BlockWindow(layout.lastBlock))
        return contents;
    // Example: with lastBlock 25000, window 0 is capped at 10000 full blocks and lacks the last
    // block, while window 2 starts at block 20000 with 5000 full blocks and the last block; with
    // lastBlock 20000, window 2 holds only the empty last block.
    int first = window * kBlocksPerWindow;
    int full = layout.lastBlock - first;  // full blocks from this window's start on
    contents.fullBlocks = full < kBlocksPerWindow ? full : kBlocksPerWindow;
    // The last block follows the full ones; it lies here only when they leave room.
    contents.holdsLastBlock = contents.fullBlocks < kBlocksPerWindow;
    // Widened before multiplying, because window 300 already starts at byte 3,000,000,000, past
    // the range of int.
    contents.fileOffset = (long long)first * kBlockDataSize;
    return contents;
}

void WriteBlockHead(char* record, int index)
{
    std::memcpy(record, kCodeFileDataBlocksNum, kCommandCodeLength);
    // A negative index is written as 0; digits are filled from the right, so 4321 becomes "004321"
    // and any digit beyond six is dropped.
    unsigned number = index < 0 ? 0u : (unsigned)index;
    for (int i = kBlockHeadLength - 1; i >= kCommandCodeLength; --i) {
        record[i] = (char)('0' + number % 10);
        number /= 10;
    }
}

CString BlockDatagram(int block, const char* data, int dataLength)
{
    char head[kBlockHeadLength];
    // Only the index within the window goes on the wire, so block 12345 carries 2345; the receiver
    // adds the window base back with RestoreBlockNumber.
    WriteBlockHead(head, BlockIndexInWindow(block));
    CString datagram(head, kBlockHeadLength);
    // The empty last block of a file whose size is a multiple of 1000 is sent as the head alone.
    if (data && dataLength > 0)
        datagram += CString(data, dataLength);
    return datagram;
}

bool ParseBlockDatagram(const char* bytes, int length, ReceivedBlock& out)
{
    if (!bytes || length < kBlockHeadLength)
        return false;
    if (std::memcmp(bytes, kCodeFileDataBlocksNum, kCommandCodeLength) != 0)
        return false;
    int number = 0;
    for (int i = kCommandCodeLength; i < kBlockHeadLength; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9')
            return false;
        // Six digits reach at most 999999, so number cannot overflow.
        number = number * 10 + (bytes[i] - '0');
    }
    out.field = number;
    // data points into bytes rather than holding a copy, so it is usable only while the caller's
    // buffer lives.
    out.data = bytes + kBlockHeadLength;
    out.dataLength = length - kBlockHeadLength;
    return true;
}

int WriteBlockRequest(char* out, int block)
{
    // The receiver sends one for every block: the code and the number are put together in
    // place.
    std::memcpy(out, kCodeGiveMeFileDataOk, kCommandCodeLength);
    char* at = out + kCommandCodeLength;
    unsigned number = (unsigned)block;
    if (block < 0) {
        *at++ = '-';
        // Negating in unsigned arithmetic gives the magnitude even for INT_MIN, 2147483648, whose
        // ten digits still fit digits[10].
        number = 0u - number;
    }
    char digits[10];
    int count = 0;
    do {
        digits[count++] = (char)('0' + number % 10);
        number /= 10;
    } while (number);
    // Digits were gathered lowest first and are written back in reading order: block 305 adds
    // "305" after the code, 23 bytes in all.
    while (count)
        *at++ = digits[--count];
    return (int)(at - out);
}

CString BlockRequest(int block)
{
    char text[kBlockRequestMaxLength];
    // The request carries no NUL, so the CString is built from the returned length.
    return CString(text, WriteBlockRequest(text, block));
}

int ParseBlockRequestNumber(const CString& payload)
{
    return ParseBlockRequestNumber(payload, payload.GetLength());
}

int ParseBlockRequestNumber(const char* payload, int length)
{
    long long number = 0;
    for (int i = 0; i < length; ++i) {
        char c = payload[i];
        // Reading stops at the first non-digit, so an empty payload or one starting with "-" reads
        // as 0, and "12~@" reads as 12.
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
        // The check after each digit keeps number at or below INT_MAX * 10 + 9, so the long long
        // cannot overflow.
        if (number > INT_MAX)
            return INT_MAX;
    }
    return (int)number;
}

int ProgressAfterBlock(int block, int lastBlock)
{
    if (lastBlock <= 0)
        return 0;
    // Computed in 64 bits so that block * 36 cannot overflow; block 500 of lastBlock 1000 gives
    // step 18.
    return (int)((long long)block * kProgressSteps / lastBlock);
}

int RelaySizeLimit(const CString& levelText, int current)
{
    int i = 0;
    long long level = 0;
    // The level < 100 bound stops reading after three digits at most, and any run of two or more
    // digits ends above 9, so the limit stays unchanged.
    while (i < levelText.GetLength() && levelText[i] >= '0' && levelText[i] <= '9' && level < 100) {
        level = level * 10 + (levelText[i] - '0');
        ++i;
    }
    // A field without digits is no level at all: it keeps the limit rather than
    // reading as level 0, which would forbid every relayed file.
    if (i == 0 || level > 9)
        return current;
    // Levels 0-7 give 100,000 per step (level 3 gives 300,000, level 0 gives 0); level 8 gives
    // 1,000,000 and level 9 gives 10,000,000.
    if (level <= 7)
        return (int)level * 100000;
    return level == 8 ? 1000000 : 10000000;
}

CString OfferedFileName(const CString& name)
{
    std::string out = name.str();
    for (int i = 0; i < (int)out.size();) {
        // Stepping by character width means a byte equal to '~', ']' or ':' is replaced only when
        // it is a character of its own.
        int width = AfxGbkCharWidth(out.data(), (int)out.size(), i);
        if (width == 1 && (out[(size_t)i] == '~' || out[(size_t)i] == ']' || out[(size_t)i] == ':'))
            out[(size_t)i] = '_';
        i += width;
    }
    return CString(out);
}

// Takes "~@"-closed fields off the front of payload, one for each; false when one is
// missing. What follows the last is not read.
static bool TakeClosedFields(const CString& payload, std::initializer_list<CString*> fields)
{
    CString rest = payload;
    for (CString* field : fields) {
        CString head;
        if (!SplitAtFirst(rest, kFieldMark, head, rest))
            return false;
        *field = head;
    }
    return true;
}

CString FileOfferDatagram(const FileOffer& offer)
{
    // The field order must match the one in ParseFileOffer, which takes the fields by position.
    return CString(kCodePleaseReceiveFile)
           + JoinClosedFields({offer.receiverId, offer.senderId, offer.fileName, offer.sizeText, offer.senderName,
                               offer.senderLanAddress});
}

bool ParseFileOffer(const CString& payload, FileOffer& out)
{
    // On false, the fields before the missing one have already been written into out.
    return TakeClosedFields(payload, {&out.receiverId, &out.senderId, &out.fileName, &out.sizeText,
                                      &out.senderName, &out.senderLanAddress});
}

bool ParseDeliveredFileOffer(const CString& payload, DeliveredFileOffer& out)
{
    // The sender's address and port come right after receiverId, before the fields a FileOffer
    // carries.
    return TakeClosedFields(payload, {&out.receiverId, &out.senderAddress, &out.senderPortText, &out.senderId,
                                      &out.fileName, &out.sizeText, &out.senderName, &out.senderLanAddress});
}

CString DeliveredFileOfferDatagram(const DeliveredFileOffer& offer)
{
    return CString(kCodePleaseReceiveFile)
           + JoinClosedFields({offer.receiverId, offer.senderAddress, offer.senderPortText, offer.senderId,
                               offer.fileName, offer.sizeText, offer.senderName, offer.senderLanAddress});
}

bool ParseCallBackRequest(const CString& payload, CString& address, int& port)
{
    CString rest = payload;
    if (!SplitAtFirst(rest, kFieldMark, address, rest))
        return false;
    // The port is the second field; a payload cut short after it still names one.
    CString portText;
    if (!SplitAtFirst(rest, kFieldMark, portText, rest))
        portText = rest;
    int number = ParseBlockRequestNumber(portText);
    // A port field without digits reads as 0, and so does anything above 65535, INT_MAX included.
    port = number > 65535 ? 0 : number;
    return true;
}
