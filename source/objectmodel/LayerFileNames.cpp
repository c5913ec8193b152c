#include "LayerFileNames.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace kalvex {

QString LayerNameFromFileName(const QString &sPath)
{
    const QString sName = QFileInfo(sPath).fileName();
    static const QRegularExpression s_cTileSuffix(QStringLiteral("_u-?[0-9]+_v-?[0-9]+(\\.|_g[0-9]+\\.[0-9]+\\.)"));
    static const QRegularExpression s_cVersionSuffix(QStringLiteral("_g[0-9]+\\.[0-9]+\\."));
    for (const QRegularExpression *pSuffix : {&s_cTileSuffix, &s_cVersionSuffix})
    {
        qsizetype iLast = -1;
        for (QRegularExpressionMatchIterator it = pSuffix->globalMatch(sName); it.hasNext();)
            iLast = it.next().capturedStart();
        if (iLast >= 0)
            return sName.left(iLast);
    }
    const qsizetype iDot = sName.lastIndexOf(QLatin1Char('.'));
    return iDot < 0 ? sName : sName.left(iDot);
}

} // namespace kalvex
