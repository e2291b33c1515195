// setup.ini, read, made and rewritten whole.
#include "SetupRecord.h"

#include <vector>

#include "afxerr.h"
#include "afxfile.h"

CString g_setupRecord;

CString NewSetupRecord()
{
    // A fixed generator with a fixed start: every new file holds the same filler.
    CString record = kFirstVersionText;
    unsigned state = 1;
    while (record.GetLength() < kSetupRecordLength) {
        state = state * 214013u + 2531011u;
        record += (char)('0' + ((state >> 16) & 0x7fff) % 10);
    }
    // The chat window's send key: Enter sends until the member chooses otherwise.
    record.SetAt(40, '0');
    return record;
}

bool LoadSetupRecord(const CString& path, CString& record, CString& failure)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        // Only a missing file is made: one that exists but cannot be opened keeps the
        // member's bytes. It is made in one rename, so a full disk or a crash never
        // leaves a cut file whose bytes the next start would send as a version.
        if (GetLastError() != ERROR_FILE_NOT_FOUND || !ReplaceFileBytes(path, NewSetupRecord())) {
            failure = path + "文件无法产生！";
            return false;
        }
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
            failure = path + "文件无法读取！";
            return false;
        }
    }
    std::vector<char> bytes(kSetupRecordLength);
    UINT got = 0;
    while (got < (UINT)kSetupRecordLength) {
        UINT n = file.Read(bytes.data() + got, (UINT)kSetupRecordLength - got);
        if (n == 0)
            break;
        got += n;
    }
    record = CString(bytes.data(), (int)got);
    return true;
}

CString SetupVersionText(const CString& record)
{
    CString text = record.Left(kSetupVersionTextLength);
    const int zero = (int)text.str().find('\0');
    return zero >= 0 ? text.Left(zero) : text;
}

CString PaddedSetupRecord(const CString& record)
{
    CString out = record.Left(kSetupRecordLength);
    while (out.GetLength() < kSetupRecordLength)
        out += '0';
    return out;
}

CString WithVersion(const CString& record, const CString& version)
{
    CString out = PaddedSetupRecord(record);
    for (int i = 0; i < 5 && i < version.GetLength(); i++)
        out.SetAt(kSetupVersionOffset + i, version[i]);
    return out;
}

CString WithSeconds(const CString& record, int seconds)
{
    CString out = PaddedSetupRecord(record);
    out.SetAt(kSetupSecondsOffset, (char)('0' + seconds / 10 % 10));
    out.SetAt(kSetupSecondsOffset + 1, (char)('0' + seconds % 10));
    return out;
}

bool RewriteSetupRecord(const CString& path, const CString& record, CString& failure)
{
    // The new record is made beside the file, written and then put in its place. A file
    // that cannot be made, or an old one that cannot be taken over, is one that cannot be
    // created anew; a made file that does not take the bytes is one that cannot be written.
    const CString temporary = path + kSetupTemporarySuffix;
    const CString bytes = PaddedSetupRecord(record);
    CFile next;
    if (!next.Open(temporary, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
        failure = "文件" + path + "产生失败";
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    next.Write((LPCTSTR)bytes, (UINT)bytes.GetLength());
    const bool written = GetLastError() == ERROR_SUCCESS && next.GetLength() == (DWORD)bytes.GetLength();
    if (written && ReplaceFileWith(path, next))
        return true;
    next.Close();
    DeleteFile(temporary);
    failure = "文件" + path + (written ? "产生失败" : "Write 打开失败");
    return false;
}
