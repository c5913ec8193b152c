// Reading the hot box's buttons and finding the button under a point.
#include "gui/widgets/Hotbox.h"

#include "Kernel.h"
#include "gui/widgets/TemplateDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtXml/QDomDocument>

#include <cstdlib>

namespace GUI {
namespace {

void LogHotboxProblem(const QString &sText)
{
    kalvex::Kernel()->Log(sText + QLatin1Char('\n'));
}

} // namespace

QVector<HotboxItem> Hotbox::ReadTemplate(const QString &sPath)
{
    QVector<HotboxItem> aItems;
    QDomDocument cDocument;
    const TemplateDocumentRead cRead = ReadTemplateDocument(sPath, cDocument);
    // A document that could not be read gives an empty list, and the hot box then opens without
    // buttons.
    if (!LogTemplateRead(cRead, sPath,
                         {QStringLiteral("Hotbox template"), QStringLiteral("Failed to load Hotbox template %1"),
                          QStringLiteral("Hotbox template parsing error at line %1, column %2: %3")}))
        return aItems;
    const QDomElement cRoot = cDocument.documentElement();
    // A wrong root tag is only logged; matching children below it are still read.
    if (cRoot.tagName() != QLatin1String("hotbox"))
        LogHotboxProblem(QStringLiteral("This is not a valid hotbox templates file"));
    const QString sIcons = QCoreApplication::applicationDirPath() + QStringLiteral("/Icons/");
    for (QDomElement cButton = cRoot.firstChildElement(QStringLiteral("hotboxItem")); !cButton.isNull();
         cButton = cButton.nextSiblingElement(QStringLiteral("hotboxItem")))
    {
        HotboxItem cItem;
        cItem.name = cButton.attribute(QStringLiteral("name"));
        // Offsets and radius are pixels around the centre of the screen: a value beyond any
        // screen would overflow the arithmetic that places and finds the button.
        const auto Pixels = [&](const char *pName, int iMinimum, int &outValue) {
            bool bNumber = false;
            const QString sText = cButton.attribute(QLatin1String(pName));
            // Parsed wider than `int`, so that 3000000000 is recognised as a number and refused by
            // the range test. Missing or non-numeric text leaves 0 and keeps the button.
            const qlonglong iValue = sText.toLongLong(&bNumber);
            outValue = 0; // no number reads 0
            if (!bNumber)
                return true;
            if (iValue >= iMinimum && iValue <= s_iHotboxPixelLimit)
            {
                outValue = int(iValue);
                return true;
            }
            LogHotboxProblem(QStringLiteral("Hotbox button \"%1\" in %2: %3=\"%4\" lies outside %5 to %6; the button is "
                                            "left out")
                                 .arg(cItem.name, sPath, QLatin1String(pName), sText)
                                 .arg(iMinimum)
                                 .arg(s_iHotboxPixelLimit));
            return false;
        };
        // The first value out of range ends the test, so a refused button logs one problem. A
        // radius of 0 is accepted, but such a button can never be hit.
        if (!Pixels("offsetX", -s_iHotboxPixelLimit, cItem.offsetX) || !Pixels("offsetY", -s_iHotboxPixelLimit, cItem.offsetY) ||
            !Pixels("radius", 0, cItem.radius))
            continue;
        cItem.markingMenu = cButton.attribute(QStringLiteral("markingMenu"));
        // The icon is a file of the icon folder: a name that leads out of it shows none.
        const QString sIcon = cButton.attribute(QStringLiteral("icon"));
        // Cleaning resolves each ".." before the comparison, and the slash added to both sides
        // makes the folder name match as a whole. With icons in "/app/Icons", the name
        // "../IconsOld/a.png" becomes "/app/IconsOld/a.png", which does not start with
        // "/app/Icons/".
        const QString sIconPath = QDir::cleanPath(sIcons + sIcon);
        if (QDir::isAbsolutePath(sIcon) || !(sIconPath + QLatin1Char('/')).startsWith(QDir::cleanPath(sIcons) + QLatin1Char('/')))
            LogHotboxProblem(QStringLiteral("Hotbox button \"%1\" in %2: the icon \"%3\" is not in the icon folder and is not "
                                            "shown")
                                 .arg(cItem.name, sPath, sIcon));
        else
            cItem.icon = sIcons + sIcon;
        // A button whose icon was refused is still added and works without a picture.
        aItems.append(cItem);
    }
    return aItems;
}

// Where buttons overlap, the one earlier in the template wins.
int Hotbox::ButtonAt(const QVector<HotboxItem> &aItems, const QPoint &cCentre, const QPoint &cPoint)
{
    for (int i = 0; i < aItems.size(); ++i)
    {
        // Widened before subtracting, since the difference of two `int` coordinates may not fit an
        // `int`.
        const qint64 iDX = qint64(cPoint.x()) - (qint64(cCentre.x()) + aItems[i].offsetX);
        const qint64 iDY = qint64(cPoint.y()) - (qint64(cCentre.y()) + aItems[i].offsetY);
        const qint64 iR = aItems[i].radius;
        // Outside the circle's square first, so that the squares below stay small.
        if (std::abs(iDX) >= iR || std::abs(iDY) >= iR)
            continue;
        // The rim does not count. With radius 5, a point 3 right and 4 down gives 25 < 25 and
        // misses, while 3 and 3 gives 18 and hits.
        if (iDX * iDX + iDY * iDY < iR * iR)
            return i;
    }
    return -1;
}

} // namespace GUI
