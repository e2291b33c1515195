// The flash player's files.
#include "MorvekFiles.h"

#include "CommandDatagram.h"
#include "Download.h"
#include "afxerr.h"
#include "afxfile.h"

int LaunchFilePadding(long long length)
{
    int rest = (int)(length % (kLaunchFileLength + 1));
    return rest < kLaunchFileLength ? kLaunchFileLength - rest : 0;
}

void ParseMorvekLaunch(const CString& bytes, MorvekLaunch& out)
{
    // The record is text up to the first NUL and never reaches into the fixed area, so a
    // record the hub wrote too long cannot take the version or the flags for its fields.
    CString text = bytes.Left(kLaunchRecordLimit);
    int nul = text.Find('\0');
    if (nul >= 0)
        text = text.Left(nul);
    CString* fields[] = {&out.slot, &out.hub, &out.myName, &out.myId, &out.key, &out.name, &out.server, &out.layout};
    for (CString* field : fields)
        *field = TakeField(text, kRecordMark);
    out.version = bytes.Mid(kVersionPosition, kVersionLength);
    for (int k = 0; k < kMovieEntries; k++)
        out.flags[k] = bytes.GetLength() > kFlagsPosition + k && bytes[kFlagsPosition + k] == '1' ? '1' : '0';
}

bool ReadMorvekLaunchFile(const CString& path, MorvekLaunch& out)
{
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    DWORD length = file.GetLength();
    int padding = LaunchFilePadding(length);
    if (padding > 0) {
        file.SeekToEnd();
        CString zeros('0', padding);
        file.Write((LPCTSTR)zeros, (UINT)padding);
    }
    file.SeekToBegin();
    char bytes[kLaunchFileLength];
    UINT got = file.Read(bytes, kLaunchFileLength);
    file.Close();
    ParseMorvekLaunch(CString(bytes, (int)got), out);
    return true;
}

bool WriteMorvekFileAt(const CString& path, const CString& text, int position)
{
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    if (file.Seek(position, CFile::begin) != position)
        return false;
    SetLastError(ERROR_SUCCESS);
    file.Write((LPCTSTR)text, (UINT)text.GetLength());
    // A full disk takes part of the text or none of it: that is not written either.
    return GetLastError() == ERROR_SUCCESS;
}

CString NameFragment(const CString& name)
{
    if (name.GetLength() <= kNameFragmentStart)
        return CString();
    return GbkLeft(name.Mid(kNameFragmentStart), kNameFragmentLength);
}

CString LocalMoviePath(const CString& folder, const CString& name)
{
    return folder + name;
}

CString PartialMoviePath(const CString& localPath)
{
    return localPath + ".part";
}

bool IsMovieName(const CString& name)
{
    if (PlainFileName(name) != name || name.GetLength() <= 4)
        return false;
    CString tail = name.Right(4);
    tail.MakeLower();
    return tail == ".swf";
}
