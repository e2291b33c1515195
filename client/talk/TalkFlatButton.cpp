// The chat window's bitmap button with the phrase menus.
#include "TalkFlatButton.h"

#include "TalkDlg.h"
#include "TalkText.h"
#include "afxmenu.h"

BEGIN_MESSAGE_MAP(CTalkFlatButton, CFlatButton)
    ON_WM_LBUTTONUP()
    ON_COMMAND_RANGE(ID_PHRASE_HELLO, ID_PHRASE_DO_YOU_KNOW, OnPhrase)
END_MESSAGE_MAP()

void CTalkFlatButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The base handler runs the click, which may close the window and destroy this button; the
    // token taken first tells whether it still exists.
    std::weak_ptr<void> alive = LifeToken();
    CFlatButton::OnLButtonUp(nFlags, point);
    // The click may have closed the window.
    if (alive.expired() || !GetSafeHwnd())
        return;
    CString caption;
    GetWindowText(caption);
    UINT menuId = PhraseMenuForCaption(caption);
    // Only the three phrase captions have a menu; every other button stops here.
    if (menuId == 0)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CTalkFlatButton::OnPhrase(UINT nID)
{
    const char* text = PhraseText(nID);
    // A command outside the phrase table gives null, and nothing is sent.
    if (text && g_pTalkDlg)
        g_pTalkDlg->SendChatText(text);
}
