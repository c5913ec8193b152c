// Where a new tray window goes beside the ones already open.
#include "app/WindowCascade.h"

#include <QtCore/QSize>

#include <gtest/gtest.h>

using namespace kalvex::detail;

TEST(WindowCascade, EachNewWindowTakesTheNextFreeStepAndWrapsWithinTheRoom)
{
    const QRect cRoom(0, 0, 1000, 800);
    const QSize cSize(300, 200);
    const QPoint cStart(80, 80);
    const struct
    {
        const char *m_pWhat;
        QList<QPoint> m_aTaken;
        QPoint m_cPlace;
    } aCases[] = {
        {"none open", {}, cStart},
        {"the start taken", {cStart}, cStart + QPoint(30, 30)},
        {"a gap is filled first", {cStart, cStart + QPoint(60, 60)}, cStart + QPoint(30, 30)},
        {"a window elsewhere is no step", {QPoint(500, 500)}, cStart},
        // From (80, 80) down in steps of 30, a 200-high window fits up to a top of 600: the
        // 18th step leaves the room and the cascade starts again one step to the right.
        {"the room's end", [&] {
             QList<QPoint> a;
             for (int i = 0; i <= 17; ++i)
                 a << cStart + QPoint(30 * i, 30 * i);
             return a;
         }(), cStart + QPoint(30, 0)},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pWhat);
        const QPoint cPlace = CascadePlace(cStart, cSize, cRoom, cCase.m_aTaken);
        EXPECT_EQ(cPlace, cCase.m_cPlace);
    }
}
