// The chat window's bitmap button: the shared CFlatButton with the phrase menus. A
// released click on a button captioned "问候...", "提问..." or "应答..." opens that
// button's menu of phrases, and a chosen phrase goes out as a chat message.
#pragma once

#include "FlatButton.h"

class CTalkFlatButton : public CFlatButton {
public:
    CTalkFlatButton() = default;

protected:
    // The release's usual handling (the click), then the phrase menu by the caption.
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    // A phrase chosen from the menu: sent through the chat window.
    afx_msg void OnPhrase(UINT nID);
    DECLARE_MESSAGE_MAP()
};
