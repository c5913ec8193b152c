/*
 * Looks a text up through QTranslator, falls back to the source text if allowed, and puts the
 * markers built in the constructor around the result, whichever of the two supplied it.
 */
#include "app/KalvexTranslator.h"

namespace kalvex {

KalvexTranslator::KalvexTranslator(QObject *pParent, int iLength, bool bTranslateEveryText, const QChar &cPrefix,
                                   const QChar &cSuffix)
    : QTranslator(pParent), m_bTranslateEveryText(bTranslateEveryText), m_sPrefix(iLength, cPrefix),
      m_sSuffix(iLength, cSuffix)
{
}

QString KalvexTranslator::translate(const char *pContext, const char *pSourceText, const char *pDisambiguation,
                                    int iCount) const
{
    QString sText = QTranslator::translate(pContext, pSourceText, pDisambiguation, iCount);
    if (sText.isEmpty())
    {
        if (!m_bTranslateEveryText)
            return QString();
        sText = QString::fromUtf8(pSourceText);
    }
    bool bNumber = false;
    sText.toDouble(&bNumber);
    // The whole text must parse: "12.5" and "1e3" return bare, "12 px" gets markers.
    if (bNumber)
        return sText;
    return m_sPrefix + sText + m_sSuffix;
}

} // namespace kalvex
