/*
 * Turns the XML text of a marking-menu template into a flat list of items and stops at the first
 * thing it does not understand. ReadTemplateFile opens the file, checks its size and hands the
 * bytes to ParseTemplate, which walks the start tags once: the first must be the root, and each
 * later one is an item, checked attribute by attribute. The caller's template is written on
 * success only; a failure leaves its reason in outError, to which the file reader adds the file's
 * name.
 */
#include "Radialcmd/RadialTemplate.h"

#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>

namespace orvt::Radialcmd {
namespace {

/// Template files are a few kilobytes; anything far larger is not one.
constexpr qint64 s_iMaxTemplateBytes = 1 << 20;

// The match is exact and case-sensitive, so "North" is refused. The empty string passes, since an
// item in a plain submenu's list has no compass place.
bool IsPosition(const QString &sPosition)
{
    static const char *const s_aPositions[] = {"",     "overflow",  "north", "northEast", "east",
                                               "southEast", "south", "southWest", "west",      "northWest"};
    for (const char *pPosition : s_aPositions)
        if (sPosition == QLatin1String(pPosition))
            return true;
    return false;
}

// Only the two lower-case words count: for "1" or "True" the answer is false and outFlag keeps
// what it held.
bool ReadFlag(const QXmlStreamAttribute &cAttribute, bool &outFlag)
{
    if (cAttribute.value() == QLatin1String("true"))
        outFlag = true;
    else if (cAttribute.value() == QLatin1String("false"))
        outFlag = false;
    else
        return false;
    return true;
}

QString Where(const QXmlStreamReader &cReader)
{
    return QStringLiteral("line %1").arg(cReader.lineNumber());
}

} // namespace

bool ParseTemplate(const QByteArray &aText, MenuTemplate &outTemplate, QString &outError)
{
    // Filled locally and copied out at the very end, so a text that fails halfway leaves
    // outTemplate as it was.
    MenuTemplate cTemplate;
    QXmlStreamReader cReader(aText);
    QSet<QString> aTaken; // "parent/position" of every compass position in use
    bool bInMenu = false;
    while (!cReader.atEnd())
    {
        // End tags, text and comments are passed over, so nesting carries no meaning: an item
        // written inside another is appended like a sibling, and its place in the menu comes from
        // "parent" alone. That name is kept as text and not looked up here.
        if (cReader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes aAttributes = cReader.attributes();
        if (!bInMenu)
        {
            if (cReader.name() != QLatin1String("markingmenu"))
            {
                outError = QStringLiteral("%1: the root element is not \"markingmenu\"").arg(Where(cReader));
                return false;
            }
            cTemplate.m_sName = aAttributes.value(QLatin1String("name")).toString();
            if (cTemplate.m_sName.isEmpty())
            {
                outError = QStringLiteral("%1: the template has no name").arg(Where(cReader));
                return false;
            }
            bInMenu = true;
            continue;
        }
        if (cReader.name() != QLatin1String("item"))
        {
            outError = QStringLiteral("%1: unknown element \"%2\"").arg(Where(cReader), cReader.name().toString());
            return false;
        }
        TemplateItem cItem;
        for (const QXmlStreamAttribute &cAttribute : aAttributes)
        {
            const QStringView sName = cAttribute.name();
            bool bRead = true;
            if (sName == QLatin1String("name"))
                cItem.m_sName = cAttribute.value().toString();
            else if (sName == QLatin1String("label"))
                cItem.m_sLabel = cAttribute.value().toString();
            else if (sName == QLatin1String("parent"))
                cItem.m_sParent = cAttribute.value().toString();
            else if (sName == QLatin1String("position"))
            {
                cItem.m_sPosition = cAttribute.value().toString();
                bRead = IsPosition(cItem.m_sPosition);
            }
            else if (sName == QLatin1String("submenu"))
            {
                cItem.m_sSubmenu = cAttribute.value().toString();
                bRead = cItem.m_sSubmenu == QLatin1String("marking") || cItem.m_sSubmenu == QLatin1String("plain");
            }
            else if (sName == QLatin1String("checkable"))
                bRead = ReadFlag(cAttribute, cItem.m_bCheckable);
            else if (sName == QLatin1String("checked"))
                bRead = ReadFlag(cAttribute, cItem.m_bChecked);
            else if (sName == QLatin1String("visible"))
                bRead = ReadFlag(cAttribute, cItem.m_bVisible);
            else
                bRead = false;
            if (!bRead)
            {
                outError = QStringLiteral("%1: attribute %2=\"%3\" is not understood")
                               .arg(Where(cReader), sName.toString(), cAttribute.value().toString());
                return false;
            }
        }
        if (cItem.m_sName.isEmpty())
        {
            outError = QStringLiteral("%1: an item has no name").arg(Where(cReader));
            return false;
        }
        // Waits until all attributes are read, because they may come in any order. An item with
        // parent "OverflowMenu" and position "north" becomes "overflow" and so takes no compass
        // place.
        if (cItem.m_sParent == QLatin1String("OverflowMenu"))
            cItem.m_sPosition = QStringLiteral("overflow");
        if (!cItem.m_sPosition.isEmpty() && cItem.m_sPosition != QLatin1String("overflow"))
        {
            // South in the root menu gives the key "/south", south under an item A gives
            // "A/south", so the two do not clash. No position contains a slash, which keeps the
            // keys unambiguous.
            const QString sKey = cItem.m_sParent + QLatin1Char('/') + cItem.m_sPosition;
            if (aTaken.contains(sKey))
            {
                outError = QStringLiteral("%1: position %2 is taken twice").arg(Where(cReader), cItem.m_sPosition);
                return false;
            }
            aTaken.insert(sKey);
        }
        cTemplate.m_aItems.append(cItem);
    }
    // Malformed XML also ends the loop, with the items before the error already collected, so this
    // test has to come before the template is handed out.
    if (cReader.hasError())
    {
        outError = QStringLiteral("%1: %2").arg(Where(cReader), cReader.errorString());
        return false;
    }
    if (!bInMenu)
    {
        outError = QStringLiteral("no \"markingmenu\" element");
        return false;
    }
    outTemplate = cTemplate;
    return true;
}

bool ReadTemplateFile(const QString &sFileName, MenuTemplate &outTemplate, QString &outError)
{
    QFile cFile(sFileName);
    if (!cFile.open(QIODevice::ReadOnly))
    {
        outError = QStringLiteral("%1: %2").arg(sFileName, cFile.errorString());
        return false;
    }
    // Tested before readAll, so an oversized file is never loaded; exactly 1048576 bytes still
    // pass.
    if (cFile.size() > s_iMaxTemplateBytes)
    {
        outError = QStringLiteral("%1: too large for a template").arg(sFileName);
        return false;
    }
    if (!ParseTemplate(cFile.readAll(), outTemplate, outError))
    {
        outError = sFileName + QStringLiteral(", ") + outError;
        return false;
    }
    return true;
}

} // namespace orvt::Radialcmd
