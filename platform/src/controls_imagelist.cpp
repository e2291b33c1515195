// Image lists: equal-sized images cut from bitmap strips or made from icons, a mask
// colour turned transparent.
#include "controlsimpl.h"

namespace platform {

namespace {

// The images of a strip, each cx wide; pixels of the mask colour become transparent.
std::vector<QImage> Cut(const QImage& strip, int cx, int cy, COLORREF mask)
{
    // Every caller treats an empty result as failure, so a null strip or a non-positive size adds
    // nothing and creates nothing.
    std::vector<QImage> out;
    if (strip.isNull() || cx <= 0 || cy <= 0)
        return out;
    // With the strip in ARGB32 each scan line can be read directly as an array of QRgb words.
    QImage src = strip.convertToFormat(QImage::Format_ARGB32);
    QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    // The image count is the strip width divided by cx, rounded down: a strip 100 wide with cx 16
    // gives 6 images, and its last 4 columns are dropped.
    for (int n = 0; n < src.width() / cx; n++) {
        QImage img(cx, cy, QImage::Format_ARGB32);
        // The fill matters when the strip is shorter than cy: rows below the strip's height are
        // never copied and stay transparent.
        img.fill(Qt::transparent);
        for (int y = 0; y < std::min(cy, src.height()); y++) {
            const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y)) + n * cx;
            auto* to = reinterpret_cast<QRgb*>(img.scanLine(y));
            // Only the RGB bits are compared, so the strip's alpha does not affect keying; with
            // CLR_NONE every pixel is copied as it is.
            for (int x = 0; x < cx; x++)
                to[x] = (mask != CLR_NONE && (from[x] & 0xFFFFFF) == (key & 0xFFFFFF)) ? qRgba(0, 0, 0, 0) : from[x];
        }
        out.push_back(img);
    }
    return out;
}

// Runs after every change to the images: it empties the icons cached on the handle and has each
// list still using it rebuild its row icons; lists already destroyed are null and skipped.
void Changed(HIMAGELIST h)
{
    h->icons.clear();
    for (auto& w : h->users)
        if (w)
            RefreshListIcons(w);
}

} // namespace

} // namespace platform

using namespace platform;

CImageList::CImageList() = default;

CImageList::~CImageList()
{
    DeleteImageList();
}

// The flags, initial count and growth arguments are ignored; this fails if the object already
// holds a list, and it starts with no images.
BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    if (m_hImageList || cx <= 0 || cy <= 0)
        return FALSE;
    m_hImageList = new HIMAGELIST__;
    m_hImageList->cx = cx;
    m_hImageList->cy = cy;
    return TRUE;
}

// The height argument is ignored; the cell height is the bitmap's own height, and the bitmap is
// cut at once into images cx wide.
BOOL CImageList::Create(UINT nBitmapID, int cx, int, COLORREF crMask)
{
    QImage strip;
    if (m_hImageList || cx <= 0 || !ResourceBitmap(nBitmapID, strip))
        return FALSE;
    m_hImageList = new HIMAGELIST__;
    m_hImageList->cx = cx;
    m_hImageList->cy = strip.height();
    m_hImageList->images = Cut(strip, cx, strip.height(), crMask);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // The member is cleared before the users are told, so during those calls this object already
    // looks empty; ImageListGone only detaches lists whose small list is this handle.
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    for (auto& w : h->users)
        if (w)
            ImageListGone(w, h);
    delete h;
    return TRUE;
}

int CImageList::GetImageCount() const
{
    return m_hImageList ? (int)m_hImageList->images.size() : 0;
}

// Returns the index of the first image added. If the list holds 3 images and the bitmap yields 2,
// this returns 3 and the new images are 3 and 4.
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!m_hImageList || !pbmImage)
        return -1;
    std::vector<QImage> imgs = Cut(BitmapImage(*pbmImage), m_hImageList->cx, m_hImageList->cy, crMask);
    if (imgs.empty())
        return -1;
    int first = (int)m_hImageList->images.size();
    m_hImageList->images.insert(m_hImageList->images.end(), imgs.begin(), imgs.end());
    Changed(m_hImageList);
    return first;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (!m_hImageList || !pbmImage)
        return -1;
    std::vector<QImage> imgs = Cut(BitmapImage(*pbmImage), m_hImageList->cx, m_hImageList->cy, CLR_NONE);
    if (imgs.empty())
        return -1;
    if (pbmMask) {
        // The mask is white where the image is transparent.
        QImage mask = BitmapImage(*pbmMask).convertToFormat(QImage::Format_RGB32);
        // Image n reads the mask starting at column n times cx. Pixels with a grey level above 127
        // are cleared, and pixels beyond the mask bitmap's edges keep their colour.
        for (size_t n = 0; n < imgs.size(); n++)
            for (int y = 0; y < imgs[n].height() && y < mask.height(); y++)
                for (int x = 0; x < imgs[n].width() && (int)n * m_hImageList->cx + x < mask.width(); x++)
                    if (qGray(mask.pixel((int)n * m_hImageList->cx + x, y)) > 127)
                        imgs[n].setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    int first = (int)m_hImageList->images.size();
    m_hImageList->images.insert(m_hImageList->images.end(), imgs.begin(), imgs.end());
    Changed(m_hImageList);
    return first;
}

int CImageList::Add(HICON hIcon)
{
    if (!m_hImageList || !hIcon)
        return -1;
    // The icon is stretched to exactly the cell size, ignoring its aspect ratio, so every image in
    // the list has the same size.
    QImage img = IconPixmap(hIcon)
                     .toImage()
                     .scaled(m_hImageList->cx, m_hImageList->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32);
    m_hImageList->images.push_back(img);
    Changed(m_hImageList);
    return (int)m_hImageList->images.size() - 1;
}

int CImageList::Replace(int nImage, HICON hIcon)
{
    if (!m_hImageList || !hIcon)
        return -1;
    // An index of -1 appends, as Add does, and returns the new index.
    if (nImage == -1)
        return Add(hIcon);
    if (nImage < 0 || nImage >= GetImageCount())
        return -1;
    m_hImageList->images[nImage] = IconPixmap(hIcon)
                                       .toImage()
                                       .scaled(m_hImageList->cx, m_hImageList->cy, Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation)
                                       .convertToFormat(QImage::Format_ARGB32);
    Changed(m_hImageList);
    return nImage;
}

BOOL CImageList::Remove(int nImage)
{
    if (!m_hImageList)
        return FALSE;
    // An index of -1 removes every image; any other index outside the list fails without notifying
    // the users.
    if (nImage == -1)
        m_hImageList->images.clear();
    else if (nImage >= 0 && nImage < GetImageCount())
        m_hImageList->images.erase(m_hImageList->images.begin() + nImage);
    else
        return FALSE;
    Changed(m_hImageList);
    return TRUE;
}

HICON CImageList::ExtractIcon(int nImage)
{
    if (!m_hImageList || nImage < 0 || nImage >= GetImageCount())
        return nullptr;
    return NewIcon(QPixmap::fromImage(m_hImageList->images[nImage]));
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT)
{
    if (!m_hImageList || !pDC || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // The style flags are ignored, and the image is drawn at the list's cell size.
    DrawPixmap(pDC->m_hDC, QPoint(pt.x, pt.y), QSize(m_hImageList->cx, m_hImageList->cy),
               QPixmap::fromImage(m_hImageList->images[nImage]), false);
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    if (!m_hImageList)
        return CLR_NONE;
    // The colour is only stored and returned; drawing does not read it. Without a list the getter
    // and setter both return CLR_NONE.
    COLORREF old = m_hImageList->bk;
    m_hImageList->bk = cr;
    return old;
}

COLORREF CImageList::GetBkColor() const
{
    return m_hImageList ? m_hImageList->bk : CLR_NONE;
}
