// The movie control and its zoom menu.
#include "MovieControl.h"

#include "afxmenu.h"
#include "resource.h"

int g_enlargeRequest = 0;
int g_shrinkRequest = 0;

BEGIN_MESSAGE_MAP(CMovieControl, CShockwaveFlash)
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_ZOOM_ENLARGE, OnMenuEnlarge)
    ON_COMMAND(ID_ZOOM_SHRINK, OnMenuShrink)
END_MESSAGE_MAP()

void CMovieControl::PlayMovie(const CString& path)
{
    LoadMovie(0, path);
    Rewind();
    Play();
}

void CMovieControl::OnRButtonDown(UINT /*nFlags*/, CPoint point)
{
    ClientToScreen(&point);
    CMenu menu;
    if (!menu.LoadMenu(IDR_ZOOM_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup)
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
}

void CMovieControl::OnMenuEnlarge()
{
    // While a full-screen window is open (2) the request is already served.
    if (g_enlargeRequest == 0)
        g_enlargeRequest = 1;
}

void CMovieControl::OnMenuShrink()
{
    if (g_shrinkRequest == 0)
        g_shrinkRequest = 1;
}
