// The page's calls into work that comes later: the own card slots, the card menus and
// details, publishing and the program launches. Each does the least the card search
// needs and says what it will do.
#include "PropPageSearch.h"

void CPropPageSearch::ReadCardSlots()
{
    // Seam: reads ps_data.ini into the own card slots g_myCards.
}

void CPropPageSearch::PublishMemberCardAtStart()
{
    // Seam: when the start flag of hoskandel.ini asks for it, builds and publishes the
    // member's own member card (slot 0).
}

void CPropPageSearch::ShowCardMenu()
{
    // Seam: opens the selected card's menu, chosen by the card's kind, at the last click
    // point.
}

void CPropPageSearch::RememberStarRule(const CString&)
{
    // Seam: records the selected card's star level and message rule in the ring of ten.
}

void CPropPageSearch::PublishQuickCard()
{
    // Seam: chooses a free own slot and the category or group key, keeps the hand-over
    // text and starts the quick card publisher.
}

void CPropPageSearch::OnButtonNews()
{
    // Seam: opens the news channel.
}

void CPropPageSearch::OnButtonSystemMenu()
{
    // Seam: opens the system menu under the button.
}

void CPropPageSearch::OpenFind()
{
    // Seam: starts the find program.
}

void CPropPageSearch::OpenOsterbalk()
{
    // Seam: writes osterbalk.ini and starts the day's account statement.
}
