// Icons read once per file: a name read again shares the first icon, and the same relative
// name in another working folder is another file.
#include "gui/widgets/IconFiles.h"

#include "GuiApplication.h"
#include "IconFolder.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

QColor CentreColour(const QIcon &cIcon)
{
    const QList<QSize> aSizes = cIcon.availableSizes();
    if (aSizes.isEmpty())
        return {};
    const QImage cImage = cIcon.pixmap(aSizes.first()).toImage();
    return cImage.pixelColor(cImage.width() / 2, cImage.height() / 2);
}

} // namespace

TEST(IconFiles, AFileIsReadOnceAndEachFolderKeepsItsOwnIcons)
{
    kalvex::test::GuiApplication();
    for (const QColor &cColour : {QColor(Qt::red), QColor(Qt::blue)})
    {
        const kalvex::test::IconFolder cFolder;
        cFolder.Add(QStringLiteral("eye.png"), cColour);
        const QIcon cFirst = GUI::IconFromFile(QStringLiteral("Icons/eye.png"));
        EXPECT_EQ(CentreColour(cFirst), cColour);
        EXPECT_EQ(GUI::IconFromFile(QStringLiteral("Icons/eye.png")).cacheKey(), cFirst.cacheKey());
    }
    const kalvex::test::IconFolder cEmpty;
    EXPECT_TRUE(GUI::IconFromFile(QStringLiteral("Icons/eye.png")).availableSizes().isEmpty()) << "no file, no picture";
}
