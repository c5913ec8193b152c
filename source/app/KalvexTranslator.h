#pragma once
// The pseudo-translator: shows every text that no real translation covers wrapped in runs of
// marker characters, so that texts left out of translation stand out on screen. Numbers stay
// as they are. Thread-safety: GUI thread only.

#include <QtCore/QString>
#include <QtCore/QTranslator>

namespace kalvex {

class KalvexTranslator : public QTranslator
{
public:
    /// The default markers (KATAKANA LETTER NO and KATAKANA ITERATION MARK) and the most
    /// marker characters on each side.
    static constexpr char16_t s_cDefaultPrefix = u'\u30CE';
    static constexpr char16_t s_cDefaultSuffix = u'\u30FD';
    static constexpr int s_iLengthLimit = 64;

    /// iLength copies of each character make the prefix and the suffix. With
    /// bTranslateEveryText clear, a text without translation stays untranslated.
    KalvexTranslator(QObject *pParent, int iLength, bool bTranslateEveryText, const QChar &cPrefix, const QChar &cSuffix);

    QString translate(const char *pContext, const char *pSourceText, const char *pDisambiguation = nullptr,
                      int iCount = -1) const override;
    /// Never empty, so that installing it tells every widget to translate its texts again.
    bool isEmpty() const override { return false; }

private:
    bool m_bTranslateEveryText;
    QString m_sPrefix;
    QString m_sSuffix;
};

} // namespace kalvex
