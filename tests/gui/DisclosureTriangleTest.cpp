// The disclosure triangle: its two shared pictures, loaded by the first triangle and released
// with the last, and the state that picks one.
#include "gui/widgets/DisclosureTriangleWidget.h"

#include "GuiApplication.h"
#include "IconFolder.h"

#include <QtGui/QImage>
#include <QtGui/QPixmapCache>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The colour of the triangle's icon at its centre; invalid for an icon without picture.
QColor IconColour(const GUI::DisclosureTriangleWidget &cTriangle)
{
    const QList<QSize> aSizes = cTriangle.icon().availableSizes();
    if (aSizes.isEmpty())
        return {};
    const QImage cImage = cTriangle.icon().pixmap(aSizes.first()).toImage();
    return cImage.pixelColor(cImage.width() / 2, cImage.height() / 2);
}

} // namespace

TEST(DisclosureTriangle, ShowsTheClosedOrOpenPicture)
{
    kalvex::test::GuiApplication();
    kalvex::test::IconFolder cIcons;
    cIcons.Add(QStringLiteral("triClose.png"), Qt::red);
    cIcons.Add(QStringLiteral("triOpen.png"), Qt::green);
    GUI::DisclosureTriangleWidget cTriangle;
    EXPECT_FALSE(cTriangle.isOpen());
    EXPECT_EQ(IconColour(cTriangle), QColor(Qt::red));
    EXPECT_EQ(cTriangle.size(), QSize(16, 16));
    EXPECT_EQ(cTriangle.minimumSize(), cTriangle.maximumSize());
    EXPECT_FALSE(cTriangle.isDefault());
    EXPECT_FALSE(cTriangle.autoDefault());
    EXPECT_FALSE(cTriangle.isCheckable()) << "its owner toggles it";

    cTriangle.setOpen(true);
    const qint64 iOpenIcon = cTriangle.icon().cacheKey();
    EXPECT_TRUE(cTriangle.isOpen());
    EXPECT_EQ(IconColour(cTriangle), QColor(Qt::green));
    cTriangle.setProperty("open", true);
    EXPECT_EQ(cTriangle.icon().cacheKey(), iOpenIcon) << "the same state sets no icon";
    cTriangle.setProperty("open", false);
    EXPECT_EQ(cTriangle.property("open"), QVariant(false));
    EXPECT_EQ(IconColour(cTriangle), QColor(Qt::red));
}

TEST(DisclosureTriangle, PicturesAreLoadedAgainAfterTheLastTriangleWent)
{
    kalvex::test::GuiApplication();
    kalvex::test::IconFolder cIcons;
    cIcons.Add(QStringLiteral("triClose.png"), Qt::red);
    auto pFirst = std::make_unique<GUI::DisclosureTriangleWidget>();
    cIcons.Add(QStringLiteral("triClose.png"), Qt::blue);
    auto pSecond = std::make_unique<GUI::DisclosureTriangleWidget>();
    EXPECT_EQ(IconColour(*pSecond), QColor(Qt::red)) << "shared while one exists";
    pFirst.reset();
    pSecond.reset();
    // Qt keeps pictures read from a file by name and time: only the triangle's own load counts.
    QPixmapCache::clear();
    auto pThird = std::make_unique<GUI::DisclosureTriangleWidget>();
    EXPECT_EQ(IconColour(*pThird), QColor(Qt::blue)) << "loaded anew";

    // A missing picture leaves the button without icon; nothing else fails.
    GUI::DisclosureTriangleWidget cOpen;
    cOpen.setOpen(true);
    EXPECT_FALSE(IconColour(cOpen).isValid());
    EXPECT_TRUE(cOpen.isOpen());
}
