/*
 * Builds the menu entries in two passes over the same list, so each number is the class's index in
 * the full list.
 */
#include "app/MaterialMenu.h"

namespace kalvex::detail {

QList<MaterialMenuEntry> MaterialMenuEntries(const QList<MaterialClassName> &aClasses, const QString &sDefault)
{
    QList<MaterialMenuEntry> aEntries;
    for (qsizetype i = 0; i < aClasses.size(); ++i)
        if (aClasses[i].m_sName == sDefault)
            aEntries += {{aClasses[i].m_sDisplayName, QStringLiteral("Material%1").arg(i)}, {QString(), QString()}};
    for (qsizetype i = 0; i < aClasses.size(); ++i)
    {
        // With the classes A, IBLMaterial and B and the default B, the entries are "Material2", a
        // separator and "Material0"; number 1 stays unused.
        const QString &sName = aClasses[i].m_sName;
        if (sName == sDefault || sName == QLatin1String("IBLMaterial") || sName == QLatin1String("Mattecoat") ||
            sName == QLatin1String("CanvasMaterial"))
            continue;
        aEntries.append({aClasses[i].m_sDisplayName, QStringLiteral("Material%1").arg(i)});
    }
    return aEntries;
}

} // namespace kalvex::detail
