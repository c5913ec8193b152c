#pragma once
// Colour drag and drop without a window system's drag loop: records what a colour widget would
// drag, and delivers a drop of mime data to a widget.

#include "gui/brushes/colour/ColourDrag.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace kalvex::test {

/// Records every drag started while it lives.
class ColourDragRecorder
{
public:
    struct Drag
    {
        std::optional<QColor> cColour;
        QImage cPicture;
    };

    ColourDragRecorder()
    {
        m_fPrevious = kalvex::colour::SetDragStarter([this](QDrag &cDrag) {
            m_aDrags.push_back({kalvex::colour::DroppedColour(cDrag.mimeData()), cDrag.pixmap().toImage()});
        });
    }
    ~ColourDragRecorder() { kalvex::colour::SetDragStarter(m_fPrevious); }

    std::vector<Drag> m_aDrags;

private:
    kalvex::colour::DragStarter m_fPrevious;
};

inline std::unique_ptr<QMimeData> ColourData(const QColor &cColour)
{
    auto pData = std::make_unique<QMimeData>();
    pData->setColorData(cColour);
    return pData;
}

/// Sends a drag enter and, when accepted, the drop; answers whether the drop was accepted.
inline bool DropOn(QWidget &cWidget, QPoint cAt, const QMimeData &cData)
{
    QDragEnterEvent cEnter(cAt, Qt::CopyAction, &cData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cWidget, &cEnter);
    if (!cEnter.isAccepted())
        return false;
    QDropEvent cDrop(QPointF(cAt), Qt::CopyAction, &cData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cWidget, &cDrop);
    return cDrop.isAccepted();
}

} // namespace kalvex::test
