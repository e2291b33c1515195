/*
 * Each timer message adds one to ticks, then hands the new count to onTick if one is set.
 */
#include "ticking_dialog.h"

BEGIN_MESSAGE_MAP(CTickingDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CTickingDialog::OnTimer(UINT_PTR)
{
    ++ticks;
    if (onTick)
        onTick(ticks);
}
