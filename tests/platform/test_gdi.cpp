// Drawing: memory contexts and their bitmaps, selected objects, lines and rectangles,
// text drawn and measured, icons and bitmaps of the resources, brushes' lifetimes.
#include <gtest/gtest.h>

#include "afxdlg.h"
#include "afxgdi.h"
#include "afxloop.h"
#include "afxres.h"
#include "testdesktop.h"

namespace {

#define IDI_GDI_TILE 9501
#define IDB_GDI_GRADIENT 9511
#define IDD_GDI_PAINTED 9521

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

AFX_RESOURCE(platform::IconResource{IDI_GDI_TILE, 20, RGB(0, 128, 0), RGB(255, 255, 255), ""});
AFX_RESOURCE(platform::BitmapResource{IDB_GDI_GRADIENT, 8, 11, RGB(0, 0, 0), RGB(200, 100, 50)});
AFX_RESOURCE(platform::DialogResource{IDD_GDI_PAINTED, WS_POPUP | WS_CAPTION | WS_VISIBLE, "画", 0, 0, 80, 40, "宋体", 9, {}});

// A memory context drawing into a w x h bitmap, white at the start.
class Canvas {
public:
    Canvas(int w, int h)
    {
        platform::EnsureApplication();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, kWhite);
    }
    ~Canvas() { dc.SelectObject(old); }
    // Pixels of colour c in the rectangle.
    int Count(COLORREF c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += dc.GetPixel(x, y) == c;
        return n;
    }
    // Pixels that are not white in the rectangle.
    int Inked(int x0, int y0, int x1, int y1) const { return (x1 - x0) * (y1 - y0) - Count(kWhite, x0, y0, x1, y1); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST(GdiTest, MemoryContextSelectsBitmapAndReturnsOldObjects)
{
    platform::EnsureApplication();
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 7, 5));
    BITMAP info{};
    ASSERT_TRUE(bmp.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 5);

    // A new memory context holds a 1 x 1 bitmap; it comes back on selection.
    CBitmap* stock = dc.SelectObject(&bmp);
    ASSERT_NE(stock, nullptr);
    BITMAP one{};
    stock->GetBitmap(&one);
    EXPECT_EQ(one.bmWidth, 1);
    RECT clip;
    EXPECT_EQ(dc.GetClipBox(&clip), SIMPLEREGION);
    EXPECT_EQ(CRect(clip), CRect(0, 0, 7, 5));

    CPen pen(PS_SOLID, 1, kRed);
    CPen* oldPen = dc.SelectObject(&pen);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_EQ(dc.SelectObject(oldPen), &pen);
    EXPECT_EQ(dc.SelectObject(stock), &bmp);

    // FillSolidRect leaves the background colour set, as the original does.
    dc.SetBkColor(kBlue);
    Canvas c(4, 4);
    c.dc.FillSolidRect(0, 0, 2, 2, kRed);
    EXPECT_EQ(c.dc.GetBkColor(), kRed);
    EXPECT_EQ(c.dc.GetPixel(1, 1), kRed);
    EXPECT_EQ(c.dc.GetPixel(2, 2), kWhite);
}

// The off-screen pattern of the flat button: a bitmap the size of the clip box, the window
// origin moved to its corner, drawn in the target's coordinates and copied back.
TEST(GdiTest, OffScreenBitmapWithWindowOriginCopiesBackInPlace)
{
    Canvas target(60, 60);
    CRect clip(10, 20, 40, 50);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&target.dc));
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&target.dc, clip.Width(), clip.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    mem.SetWindowOrg(clip.left, clip.top);
    RECT box;
    mem.GetClipBox(&box);
    EXPECT_EQ(CRect(box), clip);

    mem.FillSolidRect(&clip, kBlue);
    mem.FillSolidRect(12, 22, 3, 3, kRed);
    EXPECT_EQ(mem.GetPixel(12, 22), kRed);
    target.dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &mem, clip.left, clip.top, SRCCOPY);
    mem.SelectObject(old);

    EXPECT_EQ(target.dc.GetPixel(12, 22), kRed);
    EXPECT_EQ(target.dc.GetPixel(14, 24), kRed);
    EXPECT_EQ(target.dc.GetPixel(15, 25), kBlue);
    EXPECT_EQ(target.Count(kBlue, 0, 0, 60, 60) + target.Count(kRed, 0, 0, 60, 60), clip.Width() * clip.Height());
    EXPECT_EQ(target.dc.GetPixel(9, 20), kWhite);
    EXPECT_EQ(target.dc.GetPixel(40, 49), kWhite);
}

TEST(GdiTest, LinesLeaveOutTheirEndAndRectanglesTheirRightAndBottom)
{
    Canvas c(20, 20);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    CPen* oldPen = c.dc.SelectObject(&pen);
    CBrush* oldBrush = c.dc.SelectObject(&brush);

    c.dc.MoveTo(2, 1);
    c.dc.LineTo(8, 1);
    EXPECT_EQ(c.Count(kRed, 0, 1, 20, 2), 6);
    EXPECT_EQ(c.dc.GetPixel(8, 1), kWhite);
    c.dc.MoveTo(1, 3);
    c.dc.LineTo(1, 9);
    EXPECT_EQ(c.Count(kRed, 1, 0, 2, 20), 6);
    EXPECT_EQ(c.dc.GetPixel(1, 9), kWhite);

    c.dc.Rectangle(10, 10, 15, 16);
    EXPECT_EQ(c.dc.GetPixel(10, 10), kRed);
    EXPECT_EQ(c.dc.GetPixel(14, 15), kRed);
    EXPECT_EQ(c.dc.GetPixel(12, 12), kBlue);
    EXPECT_EQ(c.dc.GetPixel(15, 12), kWhite);
    EXPECT_EQ(c.dc.GetPixel(12, 16), kWhite);
    EXPECT_EQ(c.Count(kRed, 10, 10, 15, 16) + c.Count(kBlue, 10, 10, 15, 16), 5 * 6);

    c.dc.SelectObject(oldPen);
    c.dc.SelectObject(oldBrush);
}

TEST(GdiTest, DrawTextCalcRectMeasuresWithoutDrawing)
{
    Canvas c(200, 100);
    CSize ab = c.dc.GetTextExtent("Ab", 2);
    ASSERT_GT(ab.cx, 0);

    CRect r(5, 7, 100, 50);
    int h = c.dc.DrawText("Ab", &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(h, ab.cy);
    EXPECT_EQ(r, CRect(5, 7, 5 + ab.cx, 7 + ab.cy));
    EXPECT_EQ(c.Inked(0, 0, 200, 100), 0);

    // The prefix ampersand takes no room unless prefixes are off.
    CRect p(0, 0, 100, 50);
    c.dc.DrawText("&Ab", &p, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(p.Width(), ab.cx);
    CRect n(0, 0, 100, 50);
    c.dc.DrawText("&Ab", &n, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_GT(n.Width(), ab.cx);

    // Lines: a CR LF breaks a line unless the text is single-line; DT_WORDBREAK wraps.
    CRect two(0, 0, 100, 50);
    EXPECT_EQ(c.dc.DrawText("Ab\r\nAb", &two, DT_CALCRECT), 2 * ab.cy);
    CRect one(0, 0, 100, 50);
    EXPECT_EQ(c.dc.DrawText("Ab\r\nAb", &one, DT_CALCRECT | DT_SINGLELINE), ab.cy);
    CSize word = c.dc.GetTextExtent("Abc", 3);
    CRect narrow(0, 0, word.cx + 2, 50);
    EXPECT_GE(c.dc.DrawText("Abc Abc Abc", &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * ab.cy);
    EXPECT_LE(narrow.Width(), word.cx + 2);

    // A larger font measures larger.
    CFont big;
    ASSERT_TRUE(big.CreatePointFont(240, "宋体"));
    LOGFONT lf;
    ASSERT_TRUE(big.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -32);
    CFont* old = c.dc.SelectObject(&big);
    EXPECT_GT(c.dc.GetTextExtent("Ab", 2).cx, ab.cx);
    c.dc.SelectObject(old);
    EXPECT_EQ(c.dc.GetTextExtent("Ab", 2).cx, ab.cx);
}

// The dialogs' face, 宋体, is fixed-pitch: two blanks or letters take one Chinese
// character's room and a line is one em, so texts lined up with blanks line up and a box
// laid out for n lines holds them. The same holds for the face made by name.
TEST(GdiTest, TheDialogFaceLinesUpBlanksWithChineseCharacters)
{
    Canvas c(10, 10);
    CFont made;
    ASSERT_TRUE(made.CreatePointFont(90, "宋体"));
    for (CFont* font : {static_cast<CFont*>(nullptr), &made}) {
        CFont* old = font ? c.dc.SelectObject(font) : nullptr;
        CSize han = c.dc.GetTextExtent("中", 2);
        EXPECT_EQ(han.cy, 12);
        EXPECT_EQ(han.cx, 12);
        const char* same[][2] = {
            {"  ", "中"},
            {"Ab", "中"},
            {"内    容：", "发布时间："},
            {"电话：  ", "联系人："},
        };
        for (auto& pair : same)
            EXPECT_EQ(c.dc.GetTextExtent(pair[0]).cx, c.dc.GetTextExtent(pair[1]).cx) << pair[0] << "|" << pair[1];
        if (font)
            c.dc.SelectObject(old);
    }
}

TEST(GdiTest, DrawTextPlacesTextAndBackgroundByFormatAndMode)
{
    Canvas c(120, 30);
    c.dc.SetTextColor(kBlack);
    c.dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 120, 30);
    c.dc.DrawText("WW", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(c.Inked(0, 0, 40, 30), 0);
    EXPECT_EQ(c.Inked(80, 0, 120, 30), 0);
    EXPECT_GT(c.Inked(40, 0, 80, 30), 0);
    EXPECT_EQ(c.Count(kBlue, 0, 0, 120, 30), 0);

    // An opaque background fills behind the text with the background colour.
    Canvas o(120, 30);
    o.dc.SetBkColor(kBlue);
    o.dc.SetBkMode(OPAQUE);
    o.dc.DrawText("WW", &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_GT(o.Count(kBlue, 0, 0, 40, 30), 0);
    EXPECT_EQ(o.Inked(60, 0, 120, 30), 0);
}

// A caption drawn as the flat button draws it: in the text colour, or embossed in the
// system's highlight and shadow colours when disabled; never with a background.
TEST(GdiTest, DrawStateTextNormalAndDisabled)
{
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled" : "normal");
        Canvas c(80, 30);
        c.dc.SetTextColor(kRed);
        c.dc.SetBkColor(kBlue);
        c.dc.SetBkMode(OPAQUE);
        ASSERT_TRUE(c.dc.DrawState(CPoint(10, 5), CSize(0, 0), "&WM", disabled ? DSS_DISABLED : DSS_NORMAL, TRUE, 0,
                                   (CBrush*)nullptr));
        EXPECT_EQ(c.Count(kBlue, 0, 0, 80, 30), 0);
        EXPECT_EQ(c.Inked(0, 0, 10, 30), 0);
        EXPECT_EQ(c.Count(kRed, 0, 0, 80, 30) > 0, !disabled);
        EXPECT_EQ(c.Count(GetSysColor(COLOR_BTNSHADOW), 0, 0, 80, 30) > 0, disabled);
        EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
    }
}

TEST(GdiTest, IconsAreTilesOfTheirResourceWithTheHotSpotInTheMiddle)
{
    Canvas c(40, 40);
    HICON icon = LoadIcon(nullptr, IDI_GDI_TILE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, IDI_GDI_TILE), icon);
    EXPECT_EQ(LoadIcon(nullptr, 9599), nullptr);

    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    EXPECT_EQ(ii.xHotspot * 2, 20u);
    EXPECT_EQ(ii.yHotspot * 2, 20u);
    EXPECT_TRUE(DeleteObject(ii.hbmColor));
    EXPECT_TRUE(DeleteObject(ii.hbmMask));

    ASSERT_TRUE(c.dc.DrawIcon(5, 5, icon));
    EXPECT_EQ(c.dc.GetPixel(15, 15), RGB(0, 128, 0));
    EXPECT_EQ(c.dc.GetPixel(4, 15), kWhite);
    EXPECT_EQ(c.dc.GetPixel(26, 15), kWhite);

    // Greyed with DSS_DISABLED, and drawn in the size asked for.
    Canvas g(40, 40);
    g.dc.DrawState(CPoint(0, 0), CSize(10, 10), icon, DSS_DISABLED, (CBrush*)nullptr);
    COLORREF grey = g.dc.GetPixel(5, 5);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_EQ(g.dc.GetPixel(12, 5), kWhite);

    // A shared icon outlives DestroyIcon.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIcon(nullptr, IDI_GDI_TILE), icon);
}

TEST(GdiTest, BitmapResourceIsItsGradient)
{
    Canvas c(20, 20);
    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmap(IDB_GDI_GRADIENT));
    EXPECT_FALSE(CBitmap().LoadBitmap(9598));
    BITMAP info{};
    bmp.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 11);
    CDC mem;
    mem.CreateCompatibleDC(&c.dc);
    CBitmap* old = mem.SelectObject(&bmp);
    EXPECT_EQ(mem.GetPixel(3, 0), RGB(0, 0, 0));
    EXPECT_EQ(mem.GetPixel(3, 10), RGB(200, 100, 50));
    EXPECT_EQ(mem.GetPixel(3, 5), RGB(100, 50, 25));
    c.dc.BitBlt(2, 2, 8, 11, &mem, 0, 0, SRCCOPY);
    EXPECT_EQ(c.dc.GetPixel(5, 12), RGB(200, 100, 50));
    mem.SelectObject(old);
}

TEST(GdiTest, BrushesLiveUntilDeleted)
{
    platform::EnsureApplication();
    int before = platform::LiveBrushCount();
    {
        CBrush b;
        for (int i = 0; i < 5; i++) {
            b.DeleteObject();
            ASSERT_TRUE(b.CreateSolidBrush(RGB(i, 0, 0)));
        }
        EXPECT_EQ(platform::LiveBrushCount(), before + 1);
        Canvas c(2, 2);
        CRect all(0, 0, 2, 2);
        c.dc.FillRect(&all, &b);
        EXPECT_EQ(c.dc.GetPixel(1, 1), RGB(4, 0, 0));
        EXPECT_FALSE(b.CreateSolidBrush(kRed)); // one handle per object
    }
    EXPECT_EQ(platform::LiveBrushCount(), before);
    HBRUSH h = CreateSolidBrush(kRed);
    EXPECT_EQ(platform::LiveBrushCount(), before + 1);
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(platform::LiveBrushCount(), before);
    EXPECT_FALSE(DeleteObject(GetStockObject(NULL_BRUSH)));
}

TEST(GdiTest, HandleOfAContextGivesBackItsObject)
{
    Canvas c(4, 4);
    EXPECT_EQ(CDC::FromHandle(c.dc.GetSafeHdc()), &c.dc);
    CDC other;
    ASSERT_TRUE(other.Attach(c.dc.GetSafeHdc()));
    other.FillSolidRect(0, 0, 1, 1, kRed);
    EXPECT_EQ(c.dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(other.Detach(), c.dc.GetSafeHdc());
}

// A window that paints itself in its WM_PAINT handler.
class CPaintedDlg : public CDialog {
public:
    CPaintedDlg() : CDialog(IDD_GDI_PAINTED) {}
    int paints = 0;
    CRect paintRect, clipBox, client;
    int textHeight = 0;
    bool handleFound = false;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        paints++;
        paintRect = dc.m_ps.rcPaint;
        dc.GetClipBox(&clipBox);
        GetClientRect(&client);
        handleFound = CDC::FromHandle(dc.GetSafeHdc()) == &dc;
        dc.FillSolidRect(&client, RGB(10, 10, 10));
        CRect r = client;
        textHeight = dc.DrawText("画", &r, DT_SINGLELINE);
    }
};

BEGIN_MESSAGE_MAP(CPaintedDlg, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(GdiTest, PaintContextDrawsInsideThePaintMessage)
{
    platform::EnsureApplication();
    CPaintedDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_GDI_PAINTED));
    ASSERT_TRUE(platform::RunUntil([&] { return dlg.paints > 0; }));
    EXPECT_FALSE(dlg.paintRect.IsRectEmpty());
    EXPECT_EQ(dlg.clipBox, dlg.paintRect);
    EXPECT_TRUE(dlg.handleFound);
    EXPECT_GT(dlg.textHeight, 0);
    dlg.DestroyWindow();
}

} // namespace
