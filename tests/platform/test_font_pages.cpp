// The font files' pages go from the program's map once a window has painted, and the
// window draws the same afterwards, its new glyphs too; the few pages a window painting
// again and again reads back stay until it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "afxctrl.h"
#include "afxdlg.h"
#include "afxgrab.h"
#include "afxloop.h"
#include "afxres.h"
#include "testdesktop.h"
#include "waits.h"

namespace {

#define IDD_FONT_PAGES 9640
#define IDC_FONT_TEXT 1000

AFX_RESOURCE(platform::DialogResource{IDD_FONT_PAGES, WS_POPUP | WS_CAPTION | WS_VISIBLE, "字", 0, 0, 140, 40, "宋体", 9,
                                      {{platform::Ctl::Static, IDC_FONT_TEXT, "驱动测试，提问另存", 5, 5, 130, 12,
                                        WS_CHILD | WS_VISIBLE | SS_LEFT}}});

// The KiB of font files mapped into this program (-1 when none is), and of them resident.
struct FontPages {
    long mapped = -1;
    long resident = 0;
};

FontPages FontFilePages()
{
    FontPages pages;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool font = false;
    while (std::getline(smaps, line)) {
        size_t space = line.find(' ');
        if (space != std::string::npos && line.find('-') < space) {
            const std::string path = line.substr(line.find_last_of(' ') + 1);
            font = path.size() > 4 && (path.ends_with(".ttf") || path.ends_with(".ttc") || path.ends_with(".otf"));
        } else if (font && line.rfind("Size:", 0) == 0) {
            pages.mapped = std::max(0L, pages.mapped) + std::atol(line.c_str() + 5);
        } else if (font && line.rfind("Rss:", 0) == 0) {
            pages.resident += std::atol(line.c_str() + 4);
        }
    }
    return pages;
}

TEST(FontPagesTest, GoOnceAWindowHasPaintedAndItDrawsTheSameAfter)
{
    platform::EnsureApplication();
    CDialog dlg(IDD_FONT_PAGES);
    ASSERT_TRUE(dlg.Create(IDD_FONT_PAGES));
    platform::WindowPixels first, again;
    ASSERT_TRUE(platform::GrabWindowPixels(&dlg, first));
    // The Chinese text was drawn from a font file, whose pages go once the loop waits.
    ASSERT_GT(FontFilePages().mapped, 0);
    EXPECT_TRUE(platform::RunUntil([] { return FontFilePages().resident == 0; }, testsupport::Stretched(5000)))
        << FontFilePages().resident << " KiB";
    ASSERT_TRUE(platform::GrabWindowPixels(&dlg, again));
    EXPECT_EQ(again.pixels, first.pixels);

    // Characters not drawn before are read from the file again. While the window goes on
    // painting, as a chat's lines do with every message, those few pages stay: giving
    // them back each time only had the next paint read them again. They go once it stops.
    dlg.SetDlgItemText(IDC_FONT_TEXT, "窗口画好以后");
    ASSERT_TRUE(platform::GrabWindowPixels(&dlg, again));
    EXPECT_NE(again.pixels, first.pixels);
    auto last = std::chrono::steady_clock::now();
    bool closeBehind = true;
    for (int i = 0; i < 4; i++) {
        dlg.Invalidate();
        platform::PumpEvents(100);
        auto now = std::chrono::steady_clock::now();
        // A machine that stalls a whole second between two paints has stopped painting.
        closeBehind = closeBehind && now - last < std::chrono::milliseconds(500);
        last = now;
    }
    if (closeBehind) {
        EXPECT_GT(FontFilePages().resident, 0);
    }
    EXPECT_TRUE(platform::RunUntil([] { return FontFilePages().resident == 0; }, testsupport::Stretched(5000)));
    dlg.DestroyWindow();
}

} // namespace
