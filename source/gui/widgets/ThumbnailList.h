#pragma once
// The image browser's grid of thumbnails: a vertically scrolling area whose items flow in
// rows and wrap at its width.

#include <QtWidgets/QScrollArea>

class FlowLayout;

namespace GUI {

class ThumbnailItem;

/// Keeps its items in the order they were added, as a chain from the first to `last`, and the
/// one selected item, `current`. The items are children of the container, which the list owns.
/// Thread-safety: GUI thread only.
class ThumbnailList : public QScrollArea
{
    Q_OBJECT

public:
    /// Item kinds of the searches.
    enum Kind : int
    {
        Image = 0,
        Folder = 1,
        Any = 2
    };

    explicit ThumbnailList(QWidget *pParent = nullptr);
    ~ThumbnailList() override;

    /// Appends the item to the chain and the layout, which shows it with the container; a null
    /// item is ignored.
    void addItem(ThumbnailItem *pItem);
    /// Unlinks and deletes the item; when it was `current`, no item is current afterwards. A
    /// caller that wants another selection moves it first.
    void removeItem(ThumbnailItem *pItem);
    /// Deletes every item; no `current` and no `last` afterwards.
    void clear();
    /// Fixes the container to the list's width and the layout's height for it.
    void fitContainer();
    /// While set, adding and clearing items leaves the fit and the showing for later (the
    /// container is hidden meanwhile); clearing it fits once and shows the container again. A
    /// folder of thousands of items is listed in one pass instead of one layout pass per item.
    void setFitDeferred(bool bDeferred);

    ThumbnailItem *nextItem(ThumbnailItem *pFrom, int iKind) const;
    ThumbnailItem *previousItem(ThumbnailItem *pFrom, int iKind) const;
    ThumbnailItem *firstItem(int iKind) const;
    ThumbnailItem *lastItem(int iKind) const;
    ThumbnailItem *itemByPath(const QString &sPath) const;

    ThumbnailItem *last() const { return m_pLast; }
    ThumbnailItem *current() const { return m_pCurrent; }
    void setCurrent(ThumbnailItem *pItem) { m_pCurrent = pItem; }
    QWidget *container() const { return m_pContainer; }
    FlowLayout *flowLayout() const { return m_pLayout; }

public slots:
    /// The sender becomes `current`; the previous one is deselected.
    void itemSelected();

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    /// The items in the container's child order.
    QList<ThumbnailItem *> items() const;
    void fitContainer(int iWidth);

    bool m_bFitDeferred = false;
    bool m_bShowAfterDeferral = false;
    ThumbnailItem *m_pLast = nullptr;
    ThumbnailItem *m_pCurrent = nullptr;
    FlowLayout *m_pLayout = nullptr;
    QWidget *m_pContainer = nullptr;
};

} // namespace GUI
