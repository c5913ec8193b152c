#include "app/WindowCascade.h"

#include <QtCore/QSize>

namespace kalvex::detail {
QPoint CascadePlace(const QPoint &cStart, const QSize &cSize, const QRect &cRoom, const QList<QPoint> &aTaken)
{
    QPoint cColumn = cStart;
    QPoint cPlace = cStart;
    // One place per open window and one more is always enough to find a free one.
    for (qsizetype i = 0; i <= aTaken.size(); ++i)
    {
        if (!aTaken.contains(cPlace))
            return cPlace;
        cPlace += QPoint(s_iCascadeStep, s_iCascadeStep);
        if (!cRoom.contains(QRect(cPlace, cSize)))
        {
            cColumn += QPoint(s_iCascadeStep, 0);
            cPlace = cColumn;
        }
    }
    return cPlace;
}

} // namespace kalvex::detail
