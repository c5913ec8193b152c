/*
 * Turns a template's XML element into live menu items by walking it recursively. Radial fills a
 * ring of places and Linear a plain list; a ring can lead on to further rings or to an overflow
 * list, while a list leads only to further lists. Submenus and entries get their tag and name from
 * the menu instance, through Describe or directly. One helper object lives for a single fill and
 * carries the translation context and the once-only depth message through the recursion.
 */
#include "gui/widgets/MarkingMenuFilling.h"

#include "Kernel.h"
#include "Radialcmd/MarkingMenu.h"
#include "gui/widgets/MarkingMenuInstance.h"

#include <QtCore/QCoreApplication>
#include <QtXml/QDomElement>

namespace GUI {
namespace {

class Filling
{
public:
    Filling(MarkingMenuInstance &cMenu, const QString &sContext) : m_cMenu(cMenu), m_aContext(sContext.toUtf8()) {}

    // A missing or unknown position attribute becomes anyPosition instead of stopping the fill,
    // and a tag that no branch matches is passed over without a log line.
    void Radial(Radialcmd::MarkingMenu &cTarget, const QDomElement &cElement, int iDepth)
    {
        if (!Deeper(iDepth))
            return;
        for (QDomElement cChild = cElement.firstChildElement(); !cChild.isNull(); cChild = cChild.nextSiblingElement())
        {
            const QString sTag = cChild.tagName();
            const Radialcmd::Position ePosition = MarkingMenuInstance::PositionNamed(cChild.attribute(QStringLiteral("position")));
            if (sTag == QLatin1String("markingMenu"))
            {
                Radialcmd::MarkingMenu *pSub = cTarget.addMarkingMenu(ePosition, Text(cChild, "text"));
                if (!pSub) // every place taken: the library offers no overflow for submenus
                    continue;
                // The parent item is the visible entry that opens the submenu, so it carries the
                // name, icon and tip. Passing false makes a "checkable" attribute on a
                // "markingMenu" element have no effect.
                Describe(*pSub->parentItem(), cChild, false);
                Radial(*pSub, cChild, iDepth + 1);
            }
            else if (sTag == QLatin1String("overflowMenu"))
                Linear(*cTarget.addOverflowMenu(), cChild, iDepth + 1);
            else if (sTag == QLatin1String("markingMenuItem"))
                Describe(*cTarget.addItem(ePosition, Text(cChild, "text")), cChild, true);
        }
    }

    void Linear(Radialcmd::Menu &cTarget, const QDomElement &cElement, int iDepth)
    {
        if (!Deeper(iDepth))
            return;
        for (QDomElement cChild = cElement.firstChildElement(); !cChild.isNull(); cChild = cChild.nextSiblingElement())
        {
            const QString sTag = cChild.tagName();
            if (sTag == QLatin1String("subMenu"))
            {
                Radialcmd::Menu *pSub = cTarget.addMenu(Text(cChild, "text"));
                Radialcmd::Item &cParent = *pSub->parentItem();
                // A linear submenu's entry takes only its name from the element, not an icon, a
                // tip or a check box.
                m_cMenu.Register(cParent, cChild.attribute(QStringLiteral("name")));
                Linear(*pSub, cChild, iDepth + 1);
            }
            else if (sTag == QLatin1String("menuItem"))
                Describe(*cTarget.addItem(Text(cChild, "text")), cChild, true);
            else if (sTag == QLatin1String("Separator"))
                cTarget.addSeparator();
        }
    }

private:
    bool Deeper(int iDepth)
    {
        // The root is depth 0, so 32 nested levels are filled and a call at depth 33 is refused.
        // Callers create the submenu before recursing, so the entry leading to the refused level
        // exists already.
        if (iDepth <= s_iMarkingMenuDepthLimit)
            return true;
        if (!m_bLoggedDepth)
            kalvex::Kernel()->Log(QStringLiteral("Marking menu template %1 nests menus deeper than %2 levels; the "
                                                 "deeper menus are left out\n")
                                      .arg(QString::fromUtf8(m_aContext))
                                      .arg(s_iMarkingMenuDepthLimit));
        m_bLoggedDepth = true;
        return false;
    }

    QString Text(const QDomElement &cElement, const char *pAttribute) const
    {
        // The attribute's own text is the lookup key; Qt hands it back unchanged when no installed
        // translation matches.
        const QByteArray aSource = cElement.attribute(QLatin1String(pAttribute)).toUtf8();
        return QCoreApplication::translate(m_aContext.constData(), aSource.constData());
    }

    /// Tag, value, check box, icon and tool tip of an item the element describes.
    void Describe(Radialcmd::Item &cItem, const QDomElement &cElement, bool bMayCheck)
    {
        m_cMenu.Register(cItem, cElement.attribute(QStringLiteral("name")));
        // Only the exact text "true" counts here, whereas position names ignore case.
        if (bMayCheck && cElement.attribute(QStringLiteral("checkable")) == QLatin1String("true"))
            cItem.setCheckable(true);
        cItem.setIcon(QStringLiteral("Icons/") + cElement.attribute(QStringLiteral("icon")));
        cItem.setToolTip(Text(cElement, "tooltip"));
    }

    MarkingMenuInstance &m_cMenu;
    const QByteArray m_aContext;
    bool m_bLoggedDepth = false;
};

} // namespace

void FillMarkingMenu(MarkingMenuInstance &cMenu, const QDomElement &cTemplate, const QString &sTemplateName)
{
    Filling(cMenu, sTemplateName).Radial(*cMenu.Root(), cTemplate, 0);
}

} // namespace GUI
