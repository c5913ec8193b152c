#pragma once
// A picture label that reports left and right clicks and can draw itself as selected: one
// colour swatch of a palette.

#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>

/// Shows a 45 × 45 copy of its picture and keeps the full one. A release is reported and then
/// passed on to the parent, which also sees every click.
/// Thread-safety: GUI thread only.
class ClickableQLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableQLabel(QWidget *pParent = nullptr);

    void setImage(const QPixmap &cImage);
    const QPixmap &image() const { return m_cImage; }
    void setSelected(bool bSelected);
    bool isSelected() const { return m_bSelected; }

signals:
    void rightButtonClicked();
    void leftButtonClicked();
    /// Declared for listeners; nothing emits it.
    void hovering();

protected:
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void enterEvent(QEnterEvent *pEvent) override;
    void leaveEvent(QEvent *pEvent) override;

private:
    bool m_bSelected = false;
    QPixmap m_cImage;
};
