#pragma once
// A titled, optionally collapsible section: installed on a widget, the layout shows a header
// strip with the title (and an arrow when collapsible) and below it a bordered frame with an
// inner layout, into which every widget added to the layout goes. A click on the header
// collapses the section to its header or expands it again.
// Thread-safety: GUI thread only.

#include <QtWidgets/QVBoxLayout>

class QFrame;
class QorvtFrameLayoutHeader;

class QorvtFrameLayout : public QVBoxLayout
{
    Q_OBJECT

public:
    explicit QorvtFrameLayout(QWidget *pHost);

    void setTitle(const QString &sTitle);
    QString title() const { return m_sTitle; }
    void setCollapsible(bool bCollapsible);
    bool isCollapsible() const { return m_bCollapsible; }
    /// Collapses or expands a collapsible section: the content widgets hide or show and the host's
    /// maximum height becomes the header height or Qt's largest size.
    void setCollapsed(bool bCollapsed);
    bool isCollapsed() const { return m_bCollapsed; }
    void showTitle();
    void hideTitle();
    bool isTitleVisible() const;
    void setTitleIndent(int iIndent);
    int titleIndent() const { return m_iTitleIndent; }
    /// The header's font; the header is its point size + 9 pixels high.
    void setTitleFont(const QFont &cFont);
    QFont titleFont() const;
    int headerHeight() const { return m_iHeaderHeight; }
    /// 0 sunken panel, 1 raised panel, 2 sunken box, 3 raised box, any other no frame.
    void setBorderStyle(int iStyle);
    int borderStyle() const { return m_iBorderStyle; }
    /// Hides the content frame's border while the stored style stays.
    void setBorderVisible(bool bVisible);
    bool isBorderVisible() const { return m_bBorderVisible; }
    void setMarginWidth(int iMargin);
    int marginWidth() const { return m_iMarginWidth; }
    void setMarginHeight(int iMargin);
    int marginHeight() const { return m_iMarginHeight; }

    QorvtFrameLayoutHeader *header() const { return m_pHeader; }
    QFrame *contentFrame() const { return m_pFrame; }

    /// The widgets of the inner layout in order, without the section's own parts.
    Q_INVOKABLE QObjectList getChildren() const;

    void addItem(QLayoutItem *pItem) override;
    QLayoutItem *itemAt(int iIndex) const override;
    QLayoutItem *takeAt(int iIndex) override;
    int count() const override;
    void setGeometry(const QRect &cRect) override;
    QSize sizeHint() const override;

private:
    void updateMargins();
    void applyBorder(int iStyle);
    void repaintHeader();

    QorvtFrameLayoutHeader *m_pHeader = nullptr;
    int m_iHeaderHeight = 0;
    QFrame *m_pFrame = nullptr;
    QVBoxLayout *m_pInner = nullptr;
    int m_iMarginWidth = 0;
    int m_iMarginHeight = 0;
    QString m_sTitle;
    int m_iTitleIndent = 0;
    bool m_bCollapsible = false;
    bool m_bCollapsed = false;
    bool m_bBorderVisible = true;
    int m_iBorderStyle = 0;
    bool m_bConstructing = true;
    QSize m_cRememberedSize{-1, -1};
};
