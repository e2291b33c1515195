// The movie control of both flash windows: the layer's flash control with the zoom menu
// on its right button. Its two choices only raise request flags; each window's timer
// serves them, so the menu works alike on the movie of either window.
#pragma once

#include "afxflash.h"
#include "afxmsg.h"

// 0 idle, 1 asked for by the menu, 2 being served by a window's timer.
extern int g_enlargeRequest;
extern int g_shrinkRequest;

class CMovieControl : public CShockwaveFlash {
public:
    // Plays a movie from its start: loads it into layer 0, rewinds and plays.
    void PlayMovie(const CString& path);

protected:
    // Opens the zoom menu at the point pressed, the control as its owner.
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMenuEnlarge();
    afx_msg void OnMenuShrink();
    DECLARE_MESSAGE_MAP()
};
