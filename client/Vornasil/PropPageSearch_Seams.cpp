// The page's calls into work that comes later: the card details and the program
// launches. Each does the least the card search needs and says what it will do.
#include "PropPageSearch.h"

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
