// The chat window: the fixed-text buttons. The phrase menus are the buttons' own
// (TalkFlatButton.cpp).
#include "TalkDlg.h"

void CTalkDlg::OnWhatsUp()
{
    CString caption;
    GetDlgItemText(IDC_WHATS_UP, caption);
    SendChatText(caption);
}

void CTalkDlg::OnBye()
{
    CString caption;
    GetDlgItemText(IDC_BYE, caption);
    SendChatText(caption);
}

void CTalkDlg::OnOkText()
{
    SendChatText("OK");
}
