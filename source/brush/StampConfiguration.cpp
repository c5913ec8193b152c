/*
 * Writes the stamp settings as 14 fields separated by single blanks and reads them back by
 * position. ToText and FromText must keep the same order, since no field carries a name.
 */
#include "StampConfiguration.h"

#include "AttributeValueTraits.h"

#include <QtCore/QStringList>

namespace kalvex {

QString StampConfiguration::ToText() const
{
    auto Flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringList{Flag(m_bEnabled), Flag(m_bOrientToStroke), Flag(m_bThirdFlag), Flag(m_bFlipX), Flag(m_bFlipY),
                       ShortNumberText(m_fRotation), Flag(m_bRandomize), Flag(m_bFlipRandomizeX), Flag(m_bFlipRandomizeY),
                       ShortNumberText(m_fScaleJitter), ShortNumberText(m_fRotateJitter), ShortNumberText(m_fPositionXJitter),
                       ShortNumberText(m_fPositionYJitter), ShortNumberText(m_fStrengthJitter)}
        .join(QLatin1Char(' '));
}

void StampConfiguration::FromText(const QString &sText)
{
    // Empty parts are kept, so a doubled blank moves every later field up by one index.
    const QStringList aSections = sText.split(QLatin1Char(' '));
    // Only the exact text "1" means true. An index past the end gives an empty string, so flags
    // that a short text lacks become false instead of keeping their earlier value.
    auto Flag = [&](qsizetype i) { return aSections.value(i) == QLatin1String("1"); };
    auto Number = [&](qsizetype i) { return SectionNumber(aSections, i); };
    m_bEnabled = Flag(0);
    m_bOrientToStroke = Flag(1);
    m_bThirdFlag = Flag(2);
    m_bFlipX = Flag(3);
    m_bFlipY = Flag(4);
    m_fRotation = Number(5);
    m_bRandomize = Flag(6);
    m_bFlipRandomizeX = Flag(7);
    m_bFlipRandomizeY = Flag(8);
    m_fScaleJitter = Number(9);
    m_fRotateJitter = Number(10);
    m_fPositionXJitter = Number(11);
    m_fPositionYJitter = Number(12);
    m_fStrengthJitter = Number(13);
}

} // namespace kalvex
