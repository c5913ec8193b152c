#pragma once
// One framed thumbnail of the image browser's list: the picture with a drop shadow, a caption
// band with the file name and, while selected, a frame.

#include <QtGui/QColor>
#include <QtWidgets/QLabel>

namespace GUI {

struct ImgInfo;

/// Stands for one image file or one folder. The list links the items in the order they were
/// added (`previous`, `next`); the item itself only reports clicks.
/// Thread-safety: GUI thread only.
class ThumbnailItem : public QLabel
{
    Q_OBJECT

public:
    /// The caption is the file name of the path; the pixmap is shown as it is.
    ThumbnailItem(int iThumbWidth, int iThumbHeight, const QString &sPath, bool bIsFolder, const QPixmap &cPixmap,
                  QWidget *pParent = nullptr);
    ~ThumbnailItem() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Stores the flag, emits `select()` when it is set, and repaints at once.
    void setSelected(bool bSelected);
    bool isSelected() const { return m_bSelected; }
    /// Shows the record's thumbnail with a drop shadow and deletes the record. A null record, or
    /// one without a thumbnail, is left with the caller.
    void SetImage(ImgInfo *pInfo);
    /// Rich text about the item's file: its name in bold, then the record's image width,
    /// height and depth and the file's size ("  0.50K", "  3.00M"). The record stays the caller's.
    QString InfoText(const ImgInfo &cInfo) const;

    ThumbnailItem *previous() const { return m_pPrevious; }
    ThumbnailItem *next() const { return m_pNext; }
    void setPrevious(ThumbnailItem *pItem) { m_pPrevious = pItem; }
    void setNext(ThumbnailItem *pItem) { m_pNext = pItem; }
    bool isFolder() const { return m_bIsFolder; }
    const QString &path() const { return m_sPath; }
    const QString &caption() const { return m_sCaption; }
    QColor frameColor() const { return m_cFrameColor; }
    void setFrameColor(const QColor &cColor) { m_cFrameColor = cColor; }

signals:
    void select();
    void doubleClick();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    int m_iThumbWidth;
    int m_iThumbHeight;
    QString m_sPath;
    ThumbnailItem *m_pPrevious = nullptr;
    ThumbnailItem *m_pNext = nullptr;
    bool m_bSelected = false;
    bool m_bIsFolder;
    QString m_sCaption;
    QColor m_cFrameColor{131, 163, 176};
};

} // namespace GUI
