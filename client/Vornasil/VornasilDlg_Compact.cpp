// The main window's two widths: the full form with the card list, and the compact form
// that shows only the friend list.
#include "VornasilDlg.h"

namespace {
constexpr int kCompactWidth = 118;
constexpr int kFullWidth = 631;
constexpr int kWindowHeight = 515;
} // namespace

void CVornasilDlg::SetCompactWidth(int flag, int x, int y)
{
    SetWindowPos(nullptr, x, y, flag == 1 ? kCompactWidth : kFullWidth, kWindowHeight, SWP_NOZORDER);
}
