// Files: CFile (plain byte I/O with share modes), CFileFind (folder listing with a
// wildcard pattern), file deletion, copying and moving, the program's own path and its
// program folder.
//
// Paths: a path is used as written. A '\' in it is taken for a folder separator, and
// turned into '/', only when the path as written names nothing that exists; a '\' that
// is the second byte of a GBK character is never touched. So "folder/" + "name.ini"
// works as it is, and "C:\x" style names written by old code still find their folder.
//
// Share modes, as the framework's CFile has them: an open with shareExclusive, or with
// no share flag at all (shareCompat), excludes every other open of the same file, in
// this process (another CFile) and in others, and fails while any other open exists.
// shareDenyNone, shareDenyWrite and shareDenyRead opens live side by side; denying only
// reading or only writing is not enforced beyond that. The check never waits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "afxstr.h"
#include "afxtime.h"
#include "afxtypes.h"

// What a replaced file's successor takes of its permissions (CFile::ReplaceWith).
enum class ReplacedPermissions {
    KeepAll,  // all of them: a replaced program stays runnable
    DataOnly, // read and write only, never execute or set-id
};

// The reason a CFile::Open failed.
class CFileException {
public:
    enum {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    int m_cause = none;
    LONG m_lOsError = 0;
    CString m_strFileName;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        // The layer's own: a new file, for a file made beside a name someone else chose
        // or in a folder others write to (see Open).
        modeCreateNew = 0x10000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; FALSE (and the reason in pError and GetLastError) when it cannot.
    // modeCreate makes the file when missing and empties it unless modeNoTruncate is
    // given; the emptying happens only after the share check passed. typeText and
    // typeBinary both mean bytes: nothing is translated. modeCreateNew makes the file anew,
    // empty, and never through a link: a link, a folder or anything else under the name
    // makes the open fail (ERROR_FILE_EXISTS), except a plain file of the running user's
    // own that no other open holds, the leftover of an earlier write, which is removed
    // first. What is written then lands in that new file and nowhere else.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Closes the file (nothing happens when it is not open).
    void Close();
    // Reads up to nCount bytes into lpBuf; the number read, 0 at the end or on failure.
    UINT Read(void* lpBuf, UINT nCount);
    // Writes nCount bytes from lpBuf at the current position.
    void Write(const void* lpBuf, UINT nCount);
    // Moves the position by lOff from begin, current or end; the new position, or -1.
    LONG Seek(LONG lOff, UINT nFrom);
    // Moves to the first byte.
    void SeekToBegin() { Seek(0, begin); }
    // Moves past the last byte; the new position (the length).
    DWORD SeekToEnd() { return (DWORD)Seek(0, end); }
    // The current position.
    DWORD GetPosition() const;
    // The length of the file in bytes.
    DWORD GetLength() const;
    // Cuts or extends the file to dwNewLen bytes.
    void SetLength(DWORD dwNewLen);
    // Pushes written bytes to the disk.
    void Flush();
    // Starts pushing the bytes written so far to the disk on a thread of its own and
    // returns at once; nothing is started while the last push still runs. A large file
    // written bit by bit then waits only for its last stretch where it is made to reach
    // the disk whole (Flush, ReplaceWith, ReplaceFileWith), and a push that failed fails
    // those.
    void SyncInBackground();
    // Waits for the push SyncInBackground started last; FALSE, with the reason in
    // GetLastError, when a push failed since the file was opened.
    BOOL FinishBackgroundSync();
    // The path the file was opened with, and its last part.
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    // TRUE while a file is open.
    BOOL IsOpen() const { return m_fd >= 0; }
    // Puts the file replacement has open in place of this object's file, under this
    // object's path, in one rename, with the old file's permissions (a replaced program
    // stays runnable); afterwards this object holds the new file (with the
    // share mode replacement opened it with) and replacement is closed. Both must be
    // open. With both held exclusively, no other open of the path succeeds at any moment:
    // it meets the old file's lock before the rename and the new one's after. The new
    // file's bytes reach the disk before the rename and the rename before the return, so
    // a crash or power loss at any moment leaves the old file or the new one, whole.
    // FALSE (and the reason in GetLastError) when it cannot; then both stay as they were.
    // With ReplacedPermissions::DataOnly the new file keeps only the old one's read and
    // write permissions: a file that came from someone else never becomes runnable by
    // taking the place of a program.
    BOOL ReplaceWith(CFile& replacement, ReplacedPermissions permissions = ReplacedPermissions::KeepAll);

private:
    struct BackgroundSync;

    int m_fd = -1;
    CString m_strFileName;
    // The pushes of SyncInBackground, shared with the thread of the one that runs.
    std::shared_ptr<BackgroundSync> m_sync;
};

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Lists the folder of pstrName whose names match its last part ('*' any run of
    // characters, '?' one character, letters compared without case; "*.*" matches every
    // name). TRUE when something matched; then call FindNextFile for each entry. The
    // entries "." and ".." are listed as the folder has them, sorted by name.
    BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Steps to the next entry; FALSE when the entry stepped to is the last one.
    BOOL FindNextFile();
    // Name of the current entry, and its folder plus name.
    CString GetFileName() const;
    CString GetFilePath() const;
    // The folder part of the pattern, with its trailing separator (empty for none).
    CString GetRoot() const { return m_root; }
    // Size of the current entry in bytes.
    ULONGLONG GetLength() const;
    // When the current entry was last written, to the second.
    BOOL GetLastWriteTime(CTime& refTime) const;
    BOOL IsDirectory() const;
    // TRUE for the entries "." and "..".
    BOOL IsDots() const;
    // Ends the search.
    void Close();

private:
    struct Entry {
        std::string name;
        bool directory = false;
        ULONGLONG length = 0;
        time_t written = 0;
    };
    CString m_root;
    std::vector<Entry> m_entries;
    int m_index = -1;
};

// Deletes a file; FALSE when it is missing, is a folder or is open in a CFile anywhere.
BOOL DeleteFile(LPCTSTR lpFileName);
// Copies a file; with bFailIfExists an existing destination makes it fail.
BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists);
// Renames or moves a file; fails when the destination exists.
BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName);

// Replaces the whole content of path (made when missing) with bytes: they are written to
// path + ".new", pushed to the disk and renamed over path, and the folder is synced, so
// path holds either its old content or the new one at every moment, even across a crash
// (a missing path is never made empty first: it gets its name by the rename).
// FALSE when any step fails (a full disk, a file held by another open): then path is as it
// was and no ".new" is left behind. The one way the programs rewrite a file they keep.
BOOL ReplaceFileBytes(const CString& path, const CString& bytes);
// Puts the file replacement has open, written whole, in place of path (made when missing)
// in the same durable way; afterwards replacement is closed. FALSE when a file under path
// cannot be held or the replacing fails: then path is as it was and replacement stays open.
// permissions as for CFile::ReplaceWith, for a file that was there; a missing one takes the
// replacement's own mode. A link (or a pipe, a device) under path is replaced itself and
// never opened: where it leads stays as it is, and the replacement keeps its own mode.
BOOL ReplaceFileWith(const CString& path, CFile& replacement,
                     ReplacedPermissions permissions = ReplacedPermissions::KeepAll);
// Writes bytes over an existing file's content from offset on (a shorter file is first
// filled up to offset with the fill byte) and puts the result in place as ReplaceFileBytes
// does; the file never gets shorter. FALSE when the file is missing, cannot be read whole
// or cannot be replaced: then it is as it was. The one way the programs patch fixed bytes
// of a file they keep.
BOOL PatchFileBytes(const CString& path, DWORD offset, const CString& bytes, char fill = '\0');

// The full path of the running program, cut to nSize - 1 bytes and ended by a zero; the
// number of bytes copied (nSize when the path was cut). Any module handle names the
// running program, as a program has no other modules.
DWORD GetModuleFileName(HINSTANCE hModule, LPSTR lpFilename, DWORD nSize);

// The folder of the running program, with its trailing '/'.
CString AfxGetProgramFolder();

// Whether two paths lead to the same file or folder on the disk, however they are
// written (links, "..", a trailing '/'); FALSE when either leads nowhere.
BOOL AfxIsSameFile(LPCTSTR lpPathA, LPCTSTR lpPathB);

// Whether a file under path would lie in folder or in a folder below it, however either is
// written: path's folder part and folder are compared as the disk resolves them (links,
// ".."); path's last part itself is not followed. FALSE when either folder leads nowhere.
BOOL AfxIsInFolder(LPCTSTR lpPath, LPCTSTR lpFolder);

// The member's download folder, where files others send him are offered to go: the
// desktop's download folder (XDG_DOWNLOAD_DIR, from the environment or the desktop's
// user-dirs.dirs) when it exists, else his home folder; without a trailing '/'. Empty
// when he has neither.
CString AfxGetDownloadFolder();

namespace platform {

// Makes AfxGetProgramFolder and GetModuleFileName answer as if the program ran from
// folder (a trailing '/' is added when missing); an empty or null folder undoes it.
void SetTestProgramFolder(const char* folder);

// For tests: a disk with room for only bytes more bytes. Every CFile::Write in this process
// takes what still fits and fails with ERROR_HANDLE_DISK_FULL for the rest, as on a full
// disk. A negative count gives the disk back its room.
void SetTestDiskRoom(long long bytes);

// For tests: a disk with room for only bytes more bytes while the object lives, however
// the test ends.
class TestDiskRoom {
public:
    explicit TestDiskRoom(long long bytes) { SetTestDiskRoom(bytes); }
    ~TestDiskRoom() { SetTestDiskRoom(-1); }
    TestDiskRoom(const TestDiskRoom&) = delete;
    TestDiskRoom& operator=(const TestDiskRoom&) = delete;
};

} // namespace platform
