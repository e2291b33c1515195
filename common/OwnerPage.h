// The window page that owns bitmap buttons and list controls: where they report the
// member's clicks.
#pragma once

class CFlatButton;
class CLbCtrl;

class COwnerPage {
public:
    virtual ~COwnerPage() = default;
    // The screen point of the last click on one of the page's controls; the page opens
    // its pop-up menus there.
    virtual void SetPopupPoint(int x, int y) = 0;
    // A right click released on a button: the button's context menu.
    virtual void OnButtonRightClick(CFlatButton* button) { (void)button; }
    // A right click pressed on a list: the list's context menu.
    virtual void OnListRightClick(CLbCtrl* list) { (void)list; }
};
