#pragma once
// Shared pieces of the style tests: an application on the offscreen platform, an empty pixmap
// cache per test, transparent canvases and colour comparisons.

#include "GuiApplication.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPixmapCache>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kalvex::test {

/// Every style test starts from an empty pixmap cache, so a cached check box of an earlier
/// test never stands in for the one under test.
class StyleTest : public testing::Test
{
protected:
    StyleTest()
    {
        GuiApplication();
        QPixmapCache::clear();
    }
    ~StyleTest() override { QPixmapCache::clear(); }
};

inline QImage TransparentCanvas(int iWidth, int iHeight)
{
    QImage cImage(iWidth, iHeight, QImage::Format_ARGB32);
    cImage.fill(Qt::transparent);
    return cImage;
}

inline QColor Grey(int iValue)
{
    return QColor(iValue, iValue, iValue);
}

/// Equal channels up to `iTolerance` (gradients land between their end colours).
inline testing::AssertionResult ColorNear(const QColor &cActual, const QColor &cExpected, int iTolerance = 0)
{
    const int aDifferences[] = {cActual.red() - cExpected.red(), cActual.green() - cExpected.green(),
                                cActual.blue() - cExpected.blue(), cActual.alpha() - cExpected.alpha()};
    for (int iDifference : aDifferences)
        if (std::abs(iDifference) > iTolerance)
            return testing::AssertionFailure() << cActual.name(QColor::HexArgb).toStdString() << " is not "
                                               << cExpected.name(QColor::HexArgb).toStdString();
    return testing::AssertionSuccess();
}

inline QColor PixelAt(const QImage &cImage, int x, int y)
{
    return cImage.pixelColor(x, y);
}

} // namespace kalvex::test
