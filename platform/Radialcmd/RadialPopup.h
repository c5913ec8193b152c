#pragma once
// The window of one open radial menu: the wedges around the centre and the overflow list
// below it, with any linear submenus opened beside the list.

#include <QtWidgets/QWidget>

#include <vector>

namespace Radialcmd {

class Item;
class MarkingMenu;
class Menu;

/// Ends with the chosen item (null for a cancel) and emits `finished`.
/// Thread-safety: GUI thread only.
class RadialPopup : public QWidget
{
    Q_OBJECT

public:
    /// The menu's centre goes to the global point.
    RadialPopup(MarkingMenu *pMenu, const QPoint &cCentre);
    ~RadialPopup() override;

    Item *Chosen() const { return m_pChosen; }
    /// Closes without a choice.
    void Cancel();

    /// The place whose wedge holds the point relative to the centre; −1 inside the dead zone
    /// at the centre and beyond the wedges' reach.
    static int WedgeAt(const QPoint &cOffset);

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void closeEvent(QCloseEvent *pEvent) override;

private:
    /// A row of a linear list: its item and where it is drawn.
    struct Row
    {
        Item *m_pItem;
        QRect m_cRect;
        int m_iColumn;
    };

    /// The rows of the overflow list and of the open linear submenus, and the window's size.
    void Lay();
    /// The radial item under the point, or the row under it (null for neither).
    Item *RadialItemAt(const QPoint &cPosition) const;
    const Row *RowAt(const QPoint &cPosition) const;
    void Finish(Item *pChosen);

    MarkingMenu *m_pMenu;
    QPoint m_cCentre; ///< in the window
    std::vector<Menu *> m_aOpenLists; ///< the overflow list, then each open linear submenu
    std::vector<Row> m_aRows;
    Item *m_pHighlighted = nullptr;
    Item *m_pChosen = nullptr;
    bool m_bFinished = false;
};

} // namespace Radialcmd
