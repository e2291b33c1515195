// The download side of the block protocol: how the update shell and the flash player ask
// a server for its current version, read the list of files it announces, follow the
// blocks of that list file by file, and ask for each block. Everything here is a plain
// function of its arguments, shared by both programs, the stand-in's servers and the
// tests. The block datagram and the block request themselves are those of
// BlockTransfer.h: a server's block number is the number in the whole download, used as
// it stands (no windows), and it is asked for with BlockRequest(n).
#pragma once

#include <vector>

#include "WireCodes.h"
#include "afxstr.h"

// Servers a client downloads from.
constexpr int kContentServerPort = 84;  // the flash player's movies
constexpr int kUpdateServerPort = 85;   // the update shell's program files

// A version is five characters ("2.000").
constexpr int kVersionLength = 5;
// Block numbers of a download are written in six digits, so a download holds at most
// this many blocks (numbers 0 .. 999999).
constexpr int kLargestDownloadBlocks = 1000000;
// The data a server may put in one block: the update shell reads 10,026 bytes per
// datagram; the flash player reads 10,000 in all, so its server keeps to 9,974.
constexpr int kUpdateBlockDataMax = 10000;
constexpr int kContentBlockDataMax = 10000 - 26;

// Codes.
inline constexpr const char* kCodeVersionQuery = "MyVer";        // five characters
inline constexpr const char* kVersionQueryLabel = "version number=";
inline constexpr const char* kFileListSeparator = "__~__";

// "MyVer" followed by the client's version text as it holds it (the update shell's
// first 20 bytes of setup.ini, the flash player's "version number=" + its version).
CString VersionQueryDatagram(const CString& versionText);
// The version text a query carries (everything after "MyVer"); false when the datagram
// does not begin with "MyVer".
bool ParseVersionQuery(const CString& datagram, CString& versionText);

// One announced file: the plain base name to write it under, and the number one past
// its last block, counted over the whole download.
struct AnnouncedFile {
    CString name;
    int end = 0;
};

// A file list as a server announces it.
struct FileListAnnouncement {
    CString version;                  // the first five characters of the announced version
    std::vector<AnnouncedFile> files; // in download order, at least one
    int totalBlocks = 0;              // equals the last file's end
    CString notice;                   // everything after the third separator; may be empty
};

// Why an announcement was refused.
enum class AnnouncementFault {
    None,
    MissingSeparator,  // fewer than three "__~__"
    ShortVersion,      // fewer than five characters
    NoFiles,           // no name, or a block list holding only the total
    BadBlockList,      // a number missing or not decimal, a total of zero or over six digits
    BadEnds,           // ends not rising by at least one block, or the last not the total,
                       // or not one end per name
    BadName,           // a name that is not a plain base name (see PlainFileName)
};

// Reads an announcement's payload (the bytes after "NewVerKavrinot_start"). On a fault
// out is left partly filled and must not be used.
AnnouncementFault ParseFileListAnnouncement(const CString& payload, FileListAnnouncement& out);

// Builds the payload the servers send after kCodeFileList: version, the names each ended
// by "]", the block list (total, then every end, each ended by "]") and the notice.
CString FileListAnnouncementPayload(const FileListAnnouncement& announcement);

// The block list text alone ("7]5]7]" for two files ending at 5 and 7).
CString BlockListText(const std::vector<int>& ends);

// The name an announced name is written under: the part after its last "\" (a "\" that
// is the second byte of a two-byte GBK character does not count), kept only when it is a
// plain base name: not empty, no "/", "\", ":", "..", no control byte. Empty when refused.
CString PlainFileName(const CString& announcedName);

// The index of the file that holds block n, -1 when n lies outside 0 .. total - 1.
int FileOfBlock(const FileListAnnouncement& announcement, int block);
// The first block of file i (0 for the first file, else the previous file's end).
int FirstBlockOfFile(const FileListAnnouncement& announcement, int file);

// What a client does with a block that has arrived while it follows a download file by
// file (expected block and current file), in the order the blocks are asked for.
enum class DownloadStep {
    Drop,          // not the expected number: nothing changes
    Continue,      // write it to the current file, ask for the next block
    NextFile,      // write it, the current file is whole: finish it, start the next one
                   // and ask for the next block
    Complete,      // write it; the whole download has arrived
};
DownloadStep StepForBlock(const FileListAnnouncement& announcement, int currentFile,
                          int expectedBlock, int block);

// Download progress after block n has been taken: (n + 1) * 100 / total, 0 .. 100.
int DownloadPercent(const FileListAnnouncement& announcement, int block);
