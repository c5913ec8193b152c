// Reading the hot box's buttons and finding the button under a point.
#include "gui/widgets/Hotbox.h"

#include "Kernel.h"
#include "gui/widgets/TemplateDocument.h"

#include <QtCore/QCoreApplication>
#include <QtXml/QDomDocument>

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
    if (!LogTemplateRead(cRead, sPath,
                         {QStringLiteral("Hotbox template"), QStringLiteral("Failed to load Hotbox template %1"),
                          QStringLiteral("Hotbox template parsing error at line %1, column %2: %3")}))
        return aItems;
    const QDomElement cRoot = cDocument.documentElement();
    if (cRoot.tagName() != QLatin1String("hotbox"))
        LogHotboxProblem(QStringLiteral("This is not a valid hotbox templates file"));
    const QString sIcons = QCoreApplication::applicationDirPath() + QStringLiteral("/Icons/");
    for (QDomElement cButton = cRoot.firstChildElement(QStringLiteral("hotboxItem")); !cButton.isNull();
         cButton = cButton.nextSiblingElement(QStringLiteral("hotboxItem")))
    {
        HotboxItem cItem;
        cItem.offsetX = cButton.attribute(QStringLiteral("offsetX")).toInt();
        cItem.offsetY = cButton.attribute(QStringLiteral("offsetY")).toInt();
        cItem.radius = cButton.attribute(QStringLiteral("radius")).toInt();
        cItem.name = cButton.attribute(QStringLiteral("name"));
        cItem.markingMenu = cButton.attribute(QStringLiteral("markingMenu"));
        cItem.icon = sIcons + cButton.attribute(QStringLiteral("icon"));
        aItems.append(cItem);
    }
    return aItems;
}

int Hotbox::ButtonAt(const QVector<HotboxItem> &aItems, const QPoint &cCentre, const QPoint &cPoint)
{
    for (int i = 0; i < aItems.size(); ++i)
    {
        const qint64 iDX = qint64(cPoint.x()) - (cCentre.x() + aItems[i].offsetX);
        const qint64 iDY = qint64(cPoint.y()) - (cCentre.y() + aItems[i].offsetY);
        const qint64 iR = aItems[i].radius;
        if (iDX * iDX + iDY * iDY < iR * iR)
            return i;
    }
    return -1;
}

} // namespace GUI
