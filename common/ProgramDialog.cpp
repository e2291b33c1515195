// The program window's icon and socket.
#include "ProgramDialog.h"

CProgramDialog::CProgramDialog(UINT nIDTemplate, CWnd* pParent, UINT nIDIcon) : CDialog(nIDTemplate, pParent)
{
    m_hIcon = ::LoadIcon(AfxGetInstanceHandle(), nIDIcon);
}

CProgramDialog::~CProgramDialog()
{
    ReleaseSocket();
}

void CProgramDialog::CreateSocket()
{
    CreateDgramSocket(m_hWnd, this, 0, kSocketOwnerMain, m_pSocket);
}

void CProgramDialog::ReleaseSocket()
{
    delete m_pSocket;
    m_pSocket = nullptr;
}
