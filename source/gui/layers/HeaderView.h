#pragma once
// The horizontal header of the layer trees: lock and eye pictures, and a column menu.

#include <QtWidgets/QHeaderView>

#include <memory>

class QMenu;

/// Paints the lock picture in the header cell of column 1 (Locked) and the eye in column 2
/// (Visible), centred, and offers on a right press a menu with one checkable entry per
/// column that shows or hides it; the last shown column always stays.
/// Thread-safety: GUI thread only.
class HeaderView : public QHeaderView
{
    Q_OBJECT

public:
    HeaderView(Qt::Orientation eOrientation, QWidget *pParent = nullptr);
    ~HeaderView() override;

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void paintSection(QPainter *pPainter, const QRect &cRect, int iLogicalIndex) const override;

private:
    /// Rebuilt at every right press; no parent, so it lives as long as the header.
    std::unique_ptr<QMenu> columnMenu;
};
