#pragma once
// The header strip of a frame layout: a raised panel with the section's title and, when the
// section is collapsible, an arrow (right when collapsed, down when expanded). A release on it
// collapses or expands the section, announced before and after.
// Thread-safety: GUI thread only.

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QorvtFrameLayout;

class QorvtFrameLayoutHeader : public QWidget
{
    Q_OBJECT

public:
    QorvtFrameLayoutHeader(QorvtFrameLayout *pLayout, QWidget *pParent);

    /// The background; an invalid colour gives the palette's window colour made lighter.
    void setColor(const QColor &cColour);

signals:
    void preExpand();
    void postExpand();
    void preCollapse();
    void postCollapse();

protected:
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    QorvtFrameLayout *m_pLayout;
    QColor m_cColour;
};
