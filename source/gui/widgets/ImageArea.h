#pragma once
// The scroll area of the image browser's view: centres a picture smaller than the viewport
// and scrolls a larger one.

#include <QtWidgets/QScrollArea>

namespace GUI {

class ImageWidget;

/// Holds one `ImageWidget`, whose fit size follows the viewport.
/// Thread-safety: GUI thread only.
class ImageArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit ImageArea(QWidget *pParent = nullptr);
    ~ImageArea() override;

    ImageWidget *imageWidget() const { return m_pWidget; }

public slots:
    /// Places the pixmap of the given size: centred in the viewport when smaller, else the
    /// widget takes its size and the area scrolls.
    void slotWidgetResized(int w, int h);
    /// Scrolls against the given move.
    void slotWidgetMoved(int dx, int dy);

protected:
    /// Events from the window system are left to the viewport itself; a resize sets the fit
    /// size and places the pixmap again.
    bool viewportEvent(QEvent *pEvent) override;

private:
    ImageWidget *m_pWidget;
};

} // namespace GUI
