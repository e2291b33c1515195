// CFileDialog: the file open and save dialogs, with the Windows flags and answers.
#pragma once

#include "afxdlg.h"
#include "afxstr.h"
#include "afxtypes.h"

// Flags of OPENFILENAME.Flags (the values Windows gives them).
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_ENABLESIZING 0x00800000

// The dialog's settings as Windows keeps them. Texts are GBK; lpstrFilter is pairs of
// "description\0pattern;pattern\0" ending with an extra "\0".
struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    LPCSTR lpstrFilter = nullptr;
    DWORD nFilterIndex = 0;
    // The file-name box's first text and, after OK, the chosen full path (nMaxFile bytes
    // with its terminator; a longer path is refused as Windows refuses it).
    LPSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    // After OK, the chosen file's name without its folder.
    LPSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    // The caption; null gives "打开" or "另存为".
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
};
typedef OPENFILENAME OPENFILENAMEA;

class CFileDialog : public CDialog {
public:
    // An open (bOpenFileDialog true) or save dialog. lpszDefExt is added to a typed name
    // that has no extension; lpszFileName fills the file-name box; lpszFilter is MFC's
    // "description|pattern|...||" form.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    // Runs the dialog modally (timers and datagrams keep arriving); IDOK when the member
    // chose a file, IDCANCEL otherwise.
    INT_PTR DoModal() override;

    // The chosen file's full path (GBK), empty before OK.
    CString GetPathName() const;
    // The chosen file's name without its folder.
    CString GetFileName() const;
    // Its extension without the dot.
    CString GetFileExt() const;
    // Its name without folder and extension.
    CString GetFileTitle() const;
    // The chosen file's folder.
    CString GetFolderPath() const;

    // The settings; a program may change them between construction and DoModal.
    OPENFILENAME m_ofn;

private:
    BOOL m_bOpenFileDialog;
    char m_szFileName[MAX_PATH] = {};
    char m_szFileTitle[MAX_PATH] = {};
    CString m_strFilter; // lpszFilter with its "|" turned to "\0"
    CString m_strDefExt;
    CString m_strPathName; // the last chosen path, kept apart from the program's buffers
};
