// The program window's icon and socket.
#include "ProgramDialog.h"

#include "DialogProgram.h"

BEGIN_MESSAGE_MAP(CProgramDialog, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CProgramDialog::CProgramDialog(UINT nIDTemplate, CWnd* pParent, UINT nIDIcon, UINT nIDAboutBox)
    : CDialog(nIDTemplate, pParent), m_nIDAboutBox(nIDAboutBox)
{
    // The icon is loaded from the program's own module.
    m_hIcon = ::LoadIcon(AfxGetInstanceHandle(), nIDIcon);
}

void CProgramDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    // With no about box, or when ShowAboutBoxFor returns false, the command goes to the framework.
    if (!m_nIDAboutBox || !ShowAboutBoxFor(nID, m_nIDAboutBox))
        CDialog::OnSysCommand(nID, lParam);
}

HCURSOR CProgramDialog::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

CProgramDialog::~CProgramDialog()
{
    ReleaseSocket();
}

void CProgramDialog::CreateSocket(UINT nFailureIcon)
{
    // Port 0 lets the system choose the port.
    CreateDgramSocket(m_hWnd, this, 0, kSocketOwnerMain, m_pSocket, nFailureIcon);
}

void CProgramDialog::ReleaseSocket()
{
    // Clearing the pointer makes a second release, such as the destructor's, delete nothing.
    delete m_pSocket;
    m_pSocket = nullptr;
}
