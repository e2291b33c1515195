// The settings program's files: the option bytes, the remembered sign-in and the
// home-page records.
#include "SettingsFiles.h"

#include "CommandDatagram.h"
#include "afxfile.h"

namespace {

constexpr UINT kReadFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
// The home pages are read only from a file that can also be written, as saving them needs.
constexpr UINT kReadWriteFlags = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;
// What a byte the file never had reads as, to every reader of setup.ini.
constexpr char kFillByte = '0';

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Puts patch over the bytes of the existing file from position on, never making it
// shorter or making a missing one. The file is rewritten whole through a temporary file,
// so a full disk or a crash leaves the old content, never a file cut short. CannotOpen
// when the file is missing or could not be replaced.
FileStep PatchFile(const CString& path, int position, const CString& patch)
{
    return PatchFileBytes(path, (DWORD)position, patch, kFillByte) ? FileStep::Done : FileStep::CannotOpen;
}

} // namespace

SettingsFlags ParseSettingsFlags(const char* bytes, int length)
{
    SettingsFlags flags;
    for (int i = 0; i < kOptionCount && i < length; i++)
        flags.on[i] = bytes[i] == '1';
    return flags;
}

CString SettingsFlagsText(const SettingsFlags& flags)
{
    CString text;
    for (bool on : flags.on)
        text += on ? '1' : '0';
    return text;
}

bool DecodeHomePageRecord(const char* record, CString& text)
{
    if (!IsDigit(record[0]) || !IsDigit(record[1]))
        return false;
    int length = (record[0] - '0') * 10 + (record[1] - '0');
    if (length > kHomePageMaxBytes)
        return false;
    text = CString(record + 2, length);
    return true;
}

CString EncodeHomePageRecord(const CString& text)
{
    CString page = GbkLeft(text, kHomePageMaxBytes);
    int length = page.GetLength();
    CString record;
    record += char('0' + length / 10);
    record += char('0' + length % 10);
    return record + page + CString('0', kHomePageMaxBytes - length);
}

FileStep ReadSettingsFile(const CString& path, SettingsFlags& flags)
{
    flags = SettingsFlags();
    CFile file;
    if (!file.Open(path, kReadFlags))
        return FileStep::CannotOpen;
    char head[kSettingsReadBytes] = {};
    UINT got = file.Read(head, sizeof head);
    flags = ParseSettingsFlags(head, (int)got);
    return FileStep::Done;
}

FileStep WriteSettingsFile(const CString& path, const SettingsFlags& flags)
{
    return PatchFile(path, 0, SettingsFlagsText(flags));
}

FileStep ForgetRememberedSignIn(const CString& path)
{
    return PatchFile(path, kSignInOffset, CString('0', kSignInBytes));
}

FileStep ReadHomePages(const CString& path, CString& own, CString& company)
{
    CFile file;
    if (!file.Open(path, kReadWriteFlags))
        return FileStep::CannotOpen;
    if (file.GetLength() < (DWORD)kHomePagesFileMinBytes)
        return FileStep::TooShort;
    char record[kHomePageRecordBytes];
    if (file.Read(record, sizeof record) != sizeof record || !DecodeHomePageRecord(record, own))
        return FileStep::BadRecord;
    if (file.Read(record, sizeof record) != sizeof record || !DecodeHomePageRecord(record, company))
        return FileStep::BadRecord;
    return FileStep::Done;
}

FileStep WriteHomePages(const CString& path, const CString& own, const CString& company)
{
    return PatchFile(path, 0, EncodeHomePageRecord(own) + EncodeHomePageRecord(company));
}
