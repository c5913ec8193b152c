/*
 * Cuts the argument text of a script line into values in three ways. LineTokens keeps a cursor and
 * yields one token per call, so calls must follow the order of the arguments. QuotedFields cuts
 * the whole text at its quotes on construction and is then read by field number, while
 * StreamNumbers splits at blanks first and hands the words out in turn. The first two share the
 * escape helpers. Missing or malformed input gives an empty text or 0, not an error.
 */
#include "interaction/LineTokens.h"

#include <QtCore/QRegularExpression>

namespace GUI {
namespace {

// An escape inside quotes: a backslash before a quote, a backslash or an "n" (a line break);
// any other backslash stays as written.
bool ScriptIsEscape(const QString &sText, qsizetype i)
{
    // The size is tested before the next character is read, so a backslash that ends the text
    // counts as plain.
    return sText[i] == QLatin1Char('\\') && i + 1 < sText.size() &&
           (sText[i + 1] == QLatin1Char('"') || sText[i + 1] == QLatin1Char('\\') || sText[i + 1] == QLatin1Char('n'));
}

// The character an escape at i stands for.
QChar ScriptUnescaped(const QString &sText, qsizetype i)
{
    return sText[i + 1] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : sText[i + 1];
}

} // namespace

QString LineTokens::Next()
{
    const qsizetype iSize = m_sText.size();
    // Blanks are skipped, but the cursor stops at the last character of the line.
    while (m_iPosition < iSize - 1 && m_sText[m_iPosition].isSpace())
        ++m_iPosition;
    if (m_iPosition >= iSize)
        return QString();
    QString sToken;
    if (m_sText[m_iPosition] == QLatin1Char('"'))
    {
        qsizetype i = m_iPosition + 1;
        for (; i < iSize && m_sText[i] != QLatin1Char('"'); ++i)
        {
            // The extra i++ consumes the second character of the escape, so an escaped quote does
            // not end the token.
            if (ScriptIsEscape(m_sText, i))
                sToken += ScriptUnescaped(m_sText, i++);
            else
                sToken += m_sText[i];
        }
        // Steps past the closing quote. Without one the cursor ends beyond the size, and the next
        // call yields the empty text.
        m_iPosition = int32_t(i + 1);
        return sToken;
    }
    qsizetype i = m_iPosition;
    while (i < iSize && !m_sText[i].isSpace())
        ++i;
    sToken = m_sText.mid(m_iPosition, i - m_iPosition);
    m_iPosition = int32_t(i + 1);
    return sToken.trimmed();
}

int LineTokens::NextInt()
{
    return Next().toInt(nullptr, 10);
}

float LineTokens::NextFloat()
{
    return Next().toFloat();
}

QuotedFields::QuotedFields(const QString &sText)
{
    QString sField;
    bool bQuoted = false;
    for (qsizetype i = 0; i < sText.size(); ++i)
    {
        if (sText[i] == QLatin1Char('"'))
        {
            // Every unescaped quote closes a field, so quoted values land on odd numbers: "a" 5
            // "b" gives an empty text, a, 5 with its blanks, b and an empty text.
            m_aFields << sField;
            sField.clear();
            bQuoted = !bQuoted;
            continue;
        }
        if (bQuoted && ScriptIsEscape(sText, i))
            sField += ScriptUnescaped(sText, i++);
        else
            sField += sText[i];
    }
    m_aFields << sField;
}

const QString &QuotedFields::Field(int iField) const
{
    return iField >= 0 && iField < m_aFields.size() ? m_aFields[iField] : m_sEmpty;
}

int QuotedFields::Word(int iWord) const
{
    static const QRegularExpression s_cBlanks(QStringLiteral("\\s+"));
    const QStringList aWords = Field(2).split(s_cBlanks, Qt::SkipEmptyParts);
    return iWord >= 1 && iWord <= aWords.size() ? aWords[iWord - 1].toInt() : 0;
}

StreamNumbers::StreamNumbers(const QString &sText)
{
    static const QRegularExpression s_cBlanks(QStringLiteral("\\s+"));
    m_aWords = sText.split(s_cBlanks, Qt::SkipEmptyParts);
}

QString StreamNumbers::NextWord()
{
    return m_iNext < m_aWords.size() ? m_aWords[m_iNext++] : QString();
}

int StreamNumbers::Int()
{
    return NextWord().toInt();
}

float StreamNumbers::Float()
{
    return NextWord().toFloat();
}

} // namespace GUI
