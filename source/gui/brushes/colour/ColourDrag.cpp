/*
 * Packs a colour and its swatch picture into a QDrag and hands that to the installed starter, or
 * to the drag's own exec when the starter is empty. The starter is one static shared by setting
 * and starting, so a replacement stays in force until the next is set.
 */
#include "gui/brushes/colour/ColourDrag.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <utility>

namespace kalvex::colour {

namespace {

DragStarter &InstalledStarter()
{
    static DragStarter s_fStarter;
    return s_fStarter;
}

} // namespace

DragStarter SetDragStarter(DragStarter fStarter)
{
    return std::exchange(InstalledStarter(), std::move(fStarter));
}

void StartColourDrag(QWidget *pSource, const QColor &cColour, QSize cPixmapSize)
{
    auto *pData = new QMimeData;
    pData->setColorData(cColour);

    // At least one pixel each way, because an empty size would give a null pixmap that cannot be
    // painted on.
    QPixmap cPicture(cPixmapSize.expandedTo(QSize(1, 1)));
    cPicture.fill(cColour);
    {
        // The scope ends the painter before the pixmap is handed on.
        QPainter cPainter(&cPicture);
        cPainter.setPen(Qt::black);
        cPainter.drawRect(0, 0, cPicture.width() - 2, cPicture.height() - 2);
    }

    QDrag cDrag(pSource);
    cDrag.setMimeData(pData);
    cDrag.setPixmap(cPicture);
    if (const DragStarter &fStarter = InstalledStarter())
        fStarter(cDrag);
    else
        cDrag.exec(Qt::CopyAction);
}

std::optional<QColor> DroppedColour(const QMimeData *pData)
{
    if (!pData || !pData->hasColor())
        return std::nullopt;
    const QColor cColour = qvariant_cast<QColor>(pData->colorData());
    if (!cColour.isValid())
        return std::nullopt;
    return cColour;
}

} // namespace kalvex::colour
