/*
 * Stateless text helpers that work on copies of their input and leave the lookup of taken names to
 * the caller's predicate.
 */
#include "gui/layers/PaintLayerFileTypes.h"

namespace GUI {

QString PaintLayerFilterString(const QString &sTypes)
{
    QString sFilter = sTypes;
    // "A *.a;B *.b" becomes "A *.a);;B *.b" here, then gains the last ")" and finally both "(": "A
    // (*.a);;B (*.b)".
    sFilter.replace(QLatin1Char(';'), QStringLiteral(");;"));
    sFilter += QLatin1Char(')');
    sFilter.replace(QStringLiteral("*."), QStringLiteral("(*."));
    return sFilter;
}

QString PaintLayerExportFormat(const QString &sFilterEntry)
{
    const QString sBits = sFilterEntry.contains(QLatin1String("16"))   ? QStringLiteral("16")
                          : sFilterEntry.contains(QLatin1String("32")) ? QStringLiteral("32")
                                                                       : QStringLiteral("8");
    return sBits + (sFilterEntry.contains(QLatin1String("Floating Point")) ? QStringLiteral(",fp") : QStringLiteral(",i"));
}

QString FreePaintLayerName(const QString &sWanted, bool bMask, const std::function<bool(const QString &)> &fTaken)
{
    constexpr int s_iTries = 99997;
    QString sName = sWanted;
    for (int i = 1; fTaken(sName); ++i)
    {
        // The wanted name and 99997 numbered ones have been refused once i is 99998, so a
        // predicate that always answers true still ends the loop.
        if (i > s_iTries)
            return QString();
        sName = (bMask ? sWanted : sName) + QString::number(i);
    }
    return sName;
}

} // namespace GUI
