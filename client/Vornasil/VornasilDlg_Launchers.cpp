// The main window's launchers of the profile update program and the settings program.
#include "VornasilDlg.h"

#include "Globals.h"
#include "OwnUser.h"
#include "afxfile.h"
#include "afxmsgbox.h"
#include "afxshell.h"

namespace {

// The profile program takes no file of this size or more.
constexpr int kProfileRecordLimit = 1000;

} // namespace

void CVornasilDlg::OpenSelvonyra()
{
    const CString fields[10] = {Member().id,   Member().name, Member().company, Member().phone, Member().address,
                                Member().mail, Member().web,  "remark",          Member().city,  Member().ownIp};
    CString record;
    for (const CString& field : fields)
        record += field + "]]";
    const char* failure = "Selvonyra.ini文件初始化文件无法读取！";
    // A profile the program would refuse is not handed over cut: the program would save
    // the cut fields back.
    bool written = false;
    CFile file;
    if (record.GetLength() < kProfileRecordLimit &&
        file.Open(ProgramFolder() + "Selvonyra.ini", CFile::modeCreate | CFile::modeWrite)) {
        file.Write((LPCTSTR)record, (UINT)record.GetLength());
        written = file.GetPosition() == (DWORD)record.GetLength();
        file.Close();
    }
    if (!written) {
        MessageBox(m_hWnd, failure, "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    ShellExecute(nullptr, "open", ProgramFolder() + "Selvonyra.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

void CVornasilDlg::OpenHoskandel()
{
    ShellExecute(nullptr, "open", ProgramFolder() + "Hoskandel.exe", nullptr, nullptr, SW_SHOWNORMAL);
}
