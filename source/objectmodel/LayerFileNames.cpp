#include "LayerFileNames.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace kalvex {

namespace {

// The start of the expression's last match in the name, or -1.
qsizetype LastMatch(const QRegularExpression &cExpression, const QString &sName)
{
    qsizetype iLast = -1;
    for (QRegularExpressionMatchIterator it = cExpression.globalMatch(sName); it.hasNext();)
        iLast = it.next().capturedStart();
    return iLast;
}

// The pattern of the "_g" part of the form.
QString GainPattern(TileGainForm eForm)
{
    if (eForm == TileGainForm::eDecimal)
        return QStringLiteral("_g[0-9]+\\.[0-9]+\\.");
    return QStringLiteral("_g[-+0-9.eE]+\\.");
}

// The "_g" part of the form alone.
const QRegularExpression &GainPart(TileGainForm eForm)
{
    static const QRegularExpression s_aParts[] = {QRegularExpression(GainPattern(TileGainForm::eDecimal)),
                                                  QRegularExpression(GainPattern(TileGainForm::eShortest))};
    return s_aParts[int(eForm)];
}

// The tile suffix, followed by the extension's dot or by the "_g" part of the form.
const QRegularExpression &TileSuffix(TileGainForm eForm)
{
    const auto fSuffix = [](TileGainForm e) {
        return QRegularExpression(QStringLiteral("_u-?[0-9]+_v-?[0-9]+(\\.|%1)").arg(GainPattern(e)));
    };
    static const QRegularExpression s_aSuffixes[] = {fSuffix(TileGainForm::eDecimal), fSuffix(TileGainForm::eShortest)};
    return s_aSuffixes[int(eForm)];
}

} // namespace

qsizetype LastTileSuffix(const QString &sName, TileGainForm eForm)
{
    return LastMatch(TileSuffix(eForm), sName);
}

QString LayerNameFromFileName(const QString &sPath, TileGainForm eForm)
{
    const QString sName = QFileInfo(sPath).fileName();
    for (const QRegularExpression *pSuffix : {&TileSuffix(eForm), &GainPart(eForm)})
        if (const qsizetype iLast = LastMatch(*pSuffix, sName); iLast >= 0)
            return sName.left(iLast);
    const qsizetype iDot = sName.lastIndexOf(QLatin1Char('.'));
    return iDot < 0 ? sName : sName.left(iDot);
}

} // namespace kalvex
