/*
 * Tick advances the alert, status, friend-blink and card-blink counters by one and returns a Due
 * naming what the page must draw. The three menu countdowns move only through their own Due calls.
 * Each Start or Arm call sets the counters that Tick or those calls later test, so a countdown
 * runs only while its flag is set.
 */
#include "PageTicker.h"

namespace {

constexpr int kStatusClearTicks = 30;
constexpr int kBlinkTicks = 8;
constexpr int kListMenuTicks = 4;
constexpr int kLedStepTicks = 3;
constexpr int kLedSteps = 30;
// A message just in: the rows' first step comes two ticks on.
constexpr int kFriendBlinkStartTicks = kBlinkTicks - 2;

} // namespace

PageTicker::Due PageTicker::Tick()
{
    Due due;
    // m_ledTicks counts only while the alert runs and is never reset by StartLedAlert, so steps
    // come every fourth tick. m_ledBlinks reaching 31 ends the alert: 30 steps, then a 31st due
    // tick that returns at once without touching the other counters.
    if (m_ledAlert && ++m_ledTicks > kLedStepTicks) {
        if (++m_ledBlinks > kLedSteps) {
            // The alert's last tick does nothing else.
            m_ledAlert = false;
            due.ledEnd = true;
            return due;
        }
        m_ledTicks = 0;
        due.ledStep = true;
        // The phase is reported before it flips, so the first step after StartLedAlert turns the
        // light on.
        due.ledOn = m_ledPhase;
        m_ledPhase = !m_ledPhase;
    }
    // Arming resets m_statusTicks to 0, so the line clears on the 30th tick after the latest
    // arming. The pending flag makes it clear once.
    if (m_statusTimerOn && ++m_statusTicks == kStatusClearTicks) {
        m_statusTimerOn = false;
        m_statusTicks = 0;
        if (m_statusClearPending) {
            m_statusClearPending = false;
            due.clearStatus = true;
        }
    }
    // StartFriendBlink begins at 6, so the first swap comes two ticks later. KeepFriendBlinking
    // leaves the counter alone and keeps the running rhythm.
    if (m_friendBlink && ++m_friendBlinkTicks >= kBlinkTicks) {
        m_friendBlinkTicks = 0;
        due.swapFriendRows = true;
        // A refill draws the blinking rows in the phase shown now.
        m_friendBlinkPhase = !m_friendBlinkPhase;
    }
    // StartCardBlink resets to 0, so its first swap comes on the eighth tick.
    if (m_cardBlink && ++m_cardBlinkTicks >= kBlinkTicks) {
        m_cardBlinkTicks = 0;
        due.swapCardRows = true;
    }
    return due;
}

bool PageTicker::FriendMenuDue()
{
    // The counter moves only while a menu is pending. A call right after ArmFriendMenu makes it 1,
    // and the fourth call returns true.
    if (!m_friendMenuPending || ++m_friendMenuTicks < kListMenuTicks)
        return false;
    m_friendMenuPending = false;
    m_friendMenuTicks = 0;
    return true;
}

bool PageTicker::CardMenuDue()
{
    if (!m_cardMenuPending || ++m_cardMenuTicks < kListMenuTicks)
        return false;
    m_cardMenuPending = false;
    m_cardMenuTicks = 0;
    return true;
}

bool PageTicker::DelayedMenuDue()
{
    // With a delay of 0 or 1, the first call after arming is already due.
    if (!m_delayedMenuArmed || ++m_delayedMenuTicks < m_delayedMenuDelay)
        return false;
    m_delayedMenuArmed = false;
    m_delayedMenuTicks = 0;
    return true;
}

void PageTicker::StartLedAlert()
{
    m_ledBlinks = 0;
    m_ledAlert = true;
    m_ledPhase = true;
}

void PageTicker::StopLedAlert()
{
    m_ledAlert = false;
    m_ledPhase = false;
}

void PageTicker::ArmStatusClearing()
{
    m_statusTimerOn = true;
    m_statusClearPending = true;
    m_statusTicks = 0;
}

void PageTicker::StartFriendBlink()
{
    m_friendBlinkTicks = kFriendBlinkStartTicks;
    m_friendBlinkPhase = false;
    m_friendBlink = true;
}

void PageTicker::KeepFriendBlinking()
{
    m_friendBlink = true;
}

void PageTicker::StopFriendBlink()
{
    m_friendBlink = false;
    m_friendBlinkTicks = 0;
    m_friendBlinkPhase = false;
}

void PageTicker::StartCardBlink()
{
    m_cardBlink = true;
    m_cardBlinkTicks = 0;
}

void PageTicker::StopCardBlink()
{
    m_cardBlink = false;
}

void PageTicker::ArmFriendMenu()
{
    m_friendMenuPending = true;
    m_friendMenuTicks = 0;
}

void PageTicker::CancelFriendMenu()
{
    m_friendMenuPending = false;
    m_friendMenuTicks = 0;
}

void PageTicker::ArmCardMenu()
{
    m_cardMenuPending = true;
    m_cardMenuTicks = 0;
}

void PageTicker::CancelCardMenu()
{
    m_cardMenuPending = false;
    m_cardMenuTicks = 0;
}

void PageTicker::SetUpDelayedMenu(int delay)
{
    m_lastPointer = CPoint(1, 1);
    m_delayedMenuButton.SetRectEmpty();
    m_delayedMenuArmed = false;
    m_delayedMenuTicks = 0;
    // Index 8 and pointer (1, 1) match the members' initial values.
    m_delayedMenuIndex = 8;
    m_delayedMenuDelay = delay;
}

void PageTicker::RecordMenuButton(const CRect& screen)
{
    m_delayedMenuButton = screen;
}

void PageTicker::ArmDelayedMenu(int index)
{
    m_delayedMenuTicks = 0;
    m_delayedMenuArmed = true;
    m_delayedMenuIndex = index;
}

void PageTicker::NotePointer(CPoint screen)
{
    // The pointer is recorded only while the delayed menu is armed.
    if (!m_delayedMenuArmed)
        return;
    m_lastPointer = screen;
    const CRect& r = m_delayedMenuButton;
    // The comparisons are strict, so a point on the border counts as outside. An empty rectangle
    // contains no point, so any pointer note disarms a menu whose button was never recorded.
    bool inside = r.left < screen.x && screen.x < r.right && r.top < screen.y && screen.y < r.bottom;
    if (!inside) {
        m_delayedMenuArmed = false;
        m_delayedMenuTicks = 0;
        m_delayedMenuButton.SetRectEmpty();
    }
}
