// The countdowns of the workspace page's 70 ms tick: the Scroll Lock alert, the status
// line's clearing, the blinking of the friend and card rows, the deferred list menus and
// the delayed button menu. The page's handlers arm them; each tick the page asks Tick()
// what is due and does the window work itself.
#pragma once

#include "afxtypes.h"

class PageTicker {
public:
    // What one tick brought, in the order the page does it.
    struct Due {
        // The alert's next step: the light goes to ledOn.
        bool ledStep = false;
        bool ledOn = false;
        // The alert's last tick: the light goes off and nothing else is due (no other
        // countdown moved).
        bool ledEnd = false;
        // The status line empties (the keyword being typed survives).
        bool clearStatus = false;
        // The blinking rows swap their images.
        bool swapFriendRows = false;
        bool swapCardRows = false;
    };

    // Advances every running countdown but the menus' by one tick.
    Due Tick();
    // The menus' countdowns, which the page advances one after the other once the tick's
    // other work is done, each after the menu before it has closed (a double click in an
    // open menu still cancels the next one): true when the wait ended, the menu disarmed.
    // Not on the tick that ended the alert.
    bool FriendMenuDue();
    bool CardMenuDue();
    bool DelayedMenuDue();

    // The Scroll Lock alert: 30 steps, one every fourth tick, starting with the light on.
    // The tick counter runs on, so the first step comes within one to four ticks.
    void StartLedAlert();
    void StopLedAlert();
    bool IsLedAlertOn() const { return m_ledAlert; }

    // The status line empties 30 ticks after the last arming.
    void ArmStatusClearing();

    // The unread messages' blinking, a step every 8 ticks. Start resets the phase and
    // takes the first step two ticks on; Keep goes on in the running rhythm; Stop ends
    // it with the phase reset.
    void StartFriendBlink();
    void KeepFriendBlinking();
    void StopFriendBlink();
    bool IsFriendBlinking() const { return m_friendBlink; }
    // The phase the blinking rows show now: false draws them with images 2 and 4, true
    // with 3 and 5.
    bool FriendBlinkPhase() const { return m_friendBlinkPhase; }

    // The pushed cards' blinking, a step every 8 ticks; the page stops it once a step
    // finds no pushed row.
    void StartCardBlink();
    void StopCardBlink();
    bool IsCardBlinking() const { return m_cardBlink; }

    // The menus a click on a list row opens four ticks later, unless a double click
    // cancels them first.
    void ArmFriendMenu();
    void CancelFriendMenu();
    void ArmCardMenu();
    void CancelCardMenu();

    // The delayed button menu: disarmed, with the delay in ticks it waits once armed.
    void SetUpDelayedMenu(int delay);
    // The screen rectangle of the navigation button last clicked; the menu opens below it.
    void RecordMenuButton(const CRect& screen);
    // Arms the menu of navigation index index.
    void ArmDelayedMenu(int index);
    // The pointer at screen point: leaving the button (its border counts as outside)
    // disarms an armed menu and forgets the button.
    void NotePointer(CPoint screen);
    bool IsDelayedMenuArmed() const { return m_delayedMenuArmed; }
    int DelayedMenuIndex() const { return m_delayedMenuIndex; }
    const CRect& DelayedMenuButton() const { return m_delayedMenuButton; }

private:
    bool m_ledAlert = false;
    bool m_ledPhase = false;
    int m_ledTicks = 0;
    int m_ledBlinks = 0;
    bool m_statusTimerOn = false;
    bool m_statusClearPending = false;
    int m_statusTicks = 0;
    bool m_friendBlink = false;
    int m_friendBlinkTicks = 0;
    // The phase of the blinking rows, kept across refills.
    bool m_friendBlinkPhase = false;
    bool m_cardBlink = false;
    int m_cardBlinkTicks = 0;
    bool m_friendMenuPending = false;
    int m_friendMenuTicks = 0;
    bool m_cardMenuPending = false;
    int m_cardMenuTicks = 0;
    bool m_delayedMenuArmed = false;
    int m_delayedMenuTicks = 0;
    int m_delayedMenuIndex = 8;
    int m_delayedMenuDelay = 0;
    CRect m_delayedMenuButton;
    // Where the pointer was last seen while the delayed menu was armed.
    CPoint m_lastPointer{1, 1};
};
