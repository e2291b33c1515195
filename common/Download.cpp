// The download side of the block protocol: version query, file list, block following.
#include "Download.h"

#include <cstring>

namespace {

// Reads a whole field of decimal digits; false for an empty field, anything but digits,
// or a number beyond the largest download (which keeps the arithmetic far from overflow).
bool ReadCount(const CString& field, int& value)
{
    // Fields over seven digits are refused before the loop, so n stays below ten million and the
    // cast back to int cannot overflow; "0012" reads as 12, "" and "12a" are refused.
    if (field.IsEmpty() || field.GetLength() > 7)
        return false;
    long long n = 0;
    for (int i = 0; i < field.GetLength(); i++) {
        const char c = field[i];
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n > kLargestDownloadBlocks)
        return false;
    value = (int)n;
    return true;
}

// Cuts a list of items each ended by "]" (character-wise: a "]" inside a two-byte
// character is no mark). Text after the last "]" is returned in rest.
std::vector<CString> SplitItems(const CString& list, CString& rest)
{
    // Cuts at each "]" in turn: "a]b]c" gives the items "a" and "b", with "c" left in rest; "a]]"
    // gives "a" and an empty item, with rest empty.
    std::vector<CString> items;
    int start = 0;
    for (;;) {
        const int mark = list.Find(']', start);
        if (mark < 0)
            break;
        items.push_back(list.Mid(start, mark - start));
        start = mark + 1;
    }
    rest = list.Mid(start);
    return items;
}

} // namespace

CString VersionQueryDatagram(const CString& versionText)
{
    return CString(kCodeVersionQuery) + versionText;
}

bool ParseVersionQuery(const CString& datagram, CString& versionText)
{
    // A datagram shorter than the code is refused before its prefix is compared; "MyVer2.000"
    // yields the version text "2.000".
    const int n = (int)std::strlen(kCodeVersionQuery);
    if (datagram.GetLength() < n || datagram.Left(n) != kCodeVersionQuery)
        return false;
    versionText = datagram.Mid(n);
    return true;
}

CString PlainFileName(const CString& announcedName)
{
    // Only the part after the last backslash is kept: "dir\\b.txt" becomes "b.txt". A name ending
    // in a backslash leaves nothing and is refused.
    const int slash = announcedName.ReverseFind('\\');
    const CString name = slash >= 0 ? announcedName.Mid(slash + 1) : announcedName;
    if (name.IsEmpty() || name.Find("..") >= 0 || name.FindOneOf("/\\:") >= 0)
        return CString();
    for (int i = 0; i < name.GetLength(); i++) {
        // Read unsigned, so bytes of 0x80 and above pass and only control bytes and 0x7F refuse
        // the name.
        const unsigned char c = (unsigned char)name[i];
        if (c < 0x20 || c == 0x7F)
            return CString();
    }
    return name;
}

CString BlockListText(const std::vector<int>& ends)
{
    CString text;
    // The total written first is the last end, or 0 when there are no ends: ends {5, 7} give
    // "7]5]7]".
    text.Format("%d]", ends.empty() ? 0 : ends.back());
    for (int end : ends) {
        CString item;
        item.Format("%d]", end);
        text += item;
    }
    return text;
}

CString FileListAnnouncementPayload(const FileListAnnouncement& announcement)
{
    CString names;
    std::vector<int> ends;
    for (const AnnouncedFile& file : announcement.files) {
        names += file.name + "]";
        ends.push_back(file.end);
    }
    CString blocks;
    // Unlike BlockListText, the total is taken from totalBlocks rather than from the last file's
    // end.
    blocks.Format("%d]", announcement.totalBlocks);
    for (int end : ends) {
        CString item;
        item.Format("%d]", end);
        blocks += item;
    }
    return announcement.version + kFileListSeparator + names + kFileListSeparator + blocks
        + kFileListSeparator + announcement.notice;
}

AnnouncementFault ParseFileListAnnouncement(const CString& payload, FileListAnnouncement& out)
{
    // Reset first, so no field of an earlier announcement survives into this one.
    out = FileListAnnouncement();
    const int sepLength = (int)std::strlen(kFileListSeparator);
    const int first = payload.Find(kFileListSeparator);
    const int second = first < 0 ? -1 : payload.Find(kFileListSeparator, first + sepLength);
    // A missing separator makes every later position -1, so one test of third covers all three; a
    // separator inside the notice is kept as part of the notice.
    const int third = second < 0 ? -1 : payload.Find(kFileListSeparator, second + sepLength);
    if (third < 0)
        return AnnouncementFault::MissingSeparator;

    const CString version = payload.Left(first);
    if (version.GetLength() < kVersionLength)
        return AnnouncementFault::ShortVersion;
    // A longer version is cut to its first five characters.
    out.version = version.Left(kVersionLength);
    const CString names = payload.Mid(first + sepLength, second - first - sepLength);
    const CString blocks = payload.Mid(second + sepLength, third - second - sepLength);
    out.notice = payload.Mid(third + sepLength);

    CString nameRest, blockRest;
    const std::vector<CString> nameItems = SplitItems(names, nameRest);
    const std::vector<CString> blockItems = SplitItems(blocks, blockRest);
    if (nameItems.empty() || blockItems.size() < 2)
        return AnnouncementFault::NoFiles;
    // Text after the last "]" of the block list is refused, but a trailing name without "]" is
    // refused below as BadEnds.
    if (!blockRest.IsEmpty())
        return AnnouncementFault::BadBlockList;
    std::vector<int> numbers;
    for (const CString& item : blockItems) {
        int n = 0;
        if (!ReadCount(item, n))
            return AnnouncementFault::BadBlockList;
        numbers.push_back(n);
    }
    out.totalBlocks = numbers[0];
    if (out.totalBlocks == 0)
        return AnnouncementFault::BadBlockList;
    // The block list must hold exactly one end per name, after the total.
    if (numbers.size() - 1 != nameItems.size() || !nameRest.IsEmpty())
        return AnnouncementFault::BadEnds;
    int previous = 0;
    for (size_t i = 1; i < numbers.size(); i++) {
        // previous starts at 0, so the first end must be at least 1 and every file holds at least
        // one block.
        if (numbers[i] <= previous)
            return AnnouncementFault::BadEnds;
        previous = numbers[i];
    }
    // With "7]5]7]" and two names, the ends 5 and 7 rise and the last equals the total: file 0
    // holds blocks 0 to 4, file 1 holds blocks 5 and 6.
    if (previous != out.totalBlocks)
        return AnnouncementFault::BadEnds;

    for (size_t i = 0; i < nameItems.size(); i++) {
        AnnouncedFile file;
        // Names are checked only after every number has passed.
        file.name = PlainFileName(nameItems[i]);
        if (file.name.IsEmpty())
            return AnnouncementFault::BadName;
        file.end = numbers[i + 1];
        out.files.push_back(file);
    }
    return AnnouncementFault::None;
}

int FirstBlockOfFile(const FileListAnnouncement& announcement, int file)
{
    // The caller must pass a file below files.size(); no upper bound is checked here.
    return file <= 0 ? 0 : announcement.files[file - 1].end;
}

int FileOfBlock(const FileListAnnouncement& announcement, int block)
{
    if (block < 0)
        return -1;
    // Returns the first file whose end lies above the block: with ends 5 and 7, block 4 gives 0,
    // block 5 gives 1, and block 7 gives -1.
    for (size_t i = 0; i < announcement.files.size(); i++)
        if (block < announcement.files[i].end)
            return (int)i;
    return -1;
}

DownloadStep StepForBlock(const FileListAnnouncement& announcement, int currentFile,
                          int expectedBlock, int block)
{
    // Any block other than the expected one, or one outside the current file, is dropped before
    // the other cases are tried.
    if (block != expectedBlock || currentFile < 0 || currentFile >= (int)announcement.files.size()
        || FileOfBlock(announcement, block) != currentFile)
        return DownloadStep::Drop;
    // Tested before NextFile, because the last block of the last file also equals that file's end
    // minus one; with ends 5 and 7, block 6 is Complete, block 4 is NextFile and block 3 is
    // Continue.
    if (block == announcement.totalBlocks - 1)
        return DownloadStep::Complete;
    if (block == announcement.files[currentFile].end - 1)
        return DownloadStep::NextFile;
    return DownloadStep::Continue;
}

int DownloadPercent(const FileListAnnouncement& announcement, int block)
{
    if (announcement.totalBlocks <= 0 || block < 0)
        return 0;
    if (block >= announcement.totalBlocks)
        return 100;
    // Widened to long long so that (block + 1) * 100 cannot overflow; with a total of 7, block 4
    // gives 500 / 7 = 71.
    return (int)((long long)(block + 1) * 100 / announcement.totalBlocks);
}
