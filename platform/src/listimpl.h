// The report list view's state shared by its sources: its rows' data roles and the
// operations on the tree widget that shows it. Internal to the layer.
#pragma once

#include <QHeaderView>
#include <QTreeWidget>

#include "controlsimpl.h"

namespace platform {

inline constexpr int kGbkRole = Qt::UserRole + 10;
inline constexpr int kImageRole = Qt::UserRole + 11;
inline constexpr int kParamRole = Qt::UserRole + 12;
inline constexpr int kFormatRole = Qt::UserRole + 13;

class ListOps : public WindowOps {
public:
    explicit ListOps(QTreeWidget* t) : tree(t) {}
    std::string Kind() const override { return "listview"; }
    CString GetText() const override { return CString(); }
    void SetText(const CString&) override {}
    std::vector<std::vector<CString>> Rows() const override
    {
        std::vector<std::vector<CString>> rows;
        for (int r = 0; tree && r < tree->topLevelItemCount(); r++) {
            std::vector<CString> cells;
            for (int c = 0; c < std::max(columns, 1); c++)
                cells.push_back(Cell(r, c));
            rows.push_back(cells);
        }
        return rows;
    }
    std::vector<int> RowImages() const override
    {
        std::vector<int> images;
        for (int r = 0; tree && r < tree->topLevelItemCount(); r++) {
            QVariant image = tree->topLevelItem(r)->data(0, kImageRole);
            images.push_back(image.isValid() ? image.toInt() : -1);
        }
        return images;
    }
    int Selected() const override
    {
        for (int r = 0; tree && r < tree->topLevelItemCount(); r++)
            if (tree->topLevelItem(r)->isSelected())
                return r;
        return -1;
    }
    bool RowPoint(int row, POINT& pt) const override
    {
        QTreeWidgetItem* it = Item(row);
        if (!it)
            return false;
        QRect r = tree->visualItemRect(it);
        if (r.isEmpty() || !tree->viewport()->rect().intersects(r))
            return false;
        QPoint c = tree->viewport()->mapTo(tree, QPoint(r.left() + std::min(r.width() / 2, 20), r.center().y()));
        pt.x = c.x();
        pt.y = c.y();
        return true;
    }

    QTreeWidgetItem* Item(int row) const
    {
        return (tree && row >= 0 && row < tree->topLevelItemCount()) ? tree->topLevelItem(row) : nullptr;
    }
    int Row(QTreeWidgetItem* it) const { return it ? tree->indexOfTopLevelItem(it) : -1; }
    CString Cell(int row, int col) const
    {
        QTreeWidgetItem* it = Item(row);
        if (!it || col < 0)
            return CString();
        QByteArray b = it->data(col, kGbkRole).toByteArray();
        return CString(b.constData(), (int)b.size());
    }
    void SetCell(QTreeWidgetItem* it, int col, const CString& text)
    {
        // A report row is one line, as on Windows: a text's line breaks show as blanks
        // (the row keeps the text as it was given).
        QString shown = ToQ(text);
        shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
        shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        it->setText(col, shown);
        it->setData(col, kGbkRole, QByteArray(text.str().data(), text.GetLength()));
        int fmt = tree->headerItem()->data(col, kFormatRole).toInt();
        it->setTextAlignment(col, (fmt & LVCFMT_CENTER ? Qt::AlignHCenter : fmt & LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                                      Qt::AlignVCenter);
    }
    // The row's icon: its image of the small image list. Rows showing the same image
    // share the image list's one icon of it: an icon made for each row would be a new
    // pixmap each time, and the toolkit keeps a cached copy of every pixmap it paints.
    void SetIcon(QTreeWidgetItem* it) const
    {
        int image = it->data(0, kImageRole).toInt();
        HIMAGELIST h = smallImages;
        if (!h || image < 0 || image >= (int)h->images.size()) {
            it->setIcon(0, QIcon());
            return;
        }
        if (h->icons.size() != h->images.size())
            h->icons.assign(h->images.size(), QIcon());
        QIcon& icon = h->icons[image];
        if (icon.isNull())
            icon = QIcon(QPixmap::fromImage(h->images[image]));
        it->setIcon(0, icon);
    }
    void RefreshIcons()
    {
        if (!tree)
            return;
        if (smallImages)
            tree->setIconSize(QSize(smallImages->cx, smallImages->cy));
        for (int r = 0; r < tree->topLevelItemCount(); r++)
            SetIcon(tree->topLevelItem(r));
    }
    void SetPaletteColor(QPalette::ColorRole role, COLORREF c)
    {
        QPalette pal = tree->palette();
        pal.setColor(role, ToQColor(c));
        tree->setPalette(pal);
    }
    void Select(QTreeWidgetItem* it, bool on)
    {
        if (on && (style() & LVS_SINGLESEL))
            tree->clearSelection();
        it->setSelected(on);
    }
    void SetFocused(QTreeWidgetItem* it)
    {
        QModelIndex idx = it ? tree->indexFromItem(it) : QModelIndex();
        tree->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    }
    DWORD style() const
    {
        HWND__* rec = RecordOf(tree);
        return rec ? rec->style : 0;
    }

    QPointer<QTreeWidget> tree;
    int columns = 0;
    DWORD exStyle = 0;
    CImageList* small = nullptr;
    HIMAGELIST smallImages = nullptr; // the images shown, forgotten when the list goes
    CImageList* normal = nullptr;
    CImageList* state = nullptr;
    COLORREF bk = 0xFFFFFF;
    COLORREF textBk = 0xFFFFFF;
    COLORREF text = 0;
};

inline ListOps* OpsOfList(const CWnd* w)
{
    ListOps* o = OpsOf<ListOps>(w->m_hWnd);
    return (o && o->tree) ? o : nullptr;
}

} // namespace platform
