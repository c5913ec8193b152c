#pragma once
// The readers of the argument text of one script line: tokens taken one at a time, quoted
// fields, and numbers read one after another. A quoted text is written with `\"` for a
// quote, `\\` for a backslash and `\n` for a line break; every reader gives them back.
// Thread-safety: none needed; each object belongs to one playback.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace GUI {

/// A cursor over the rest of a line that yields one token at a time: blanks are skipped; a
/// token that begins with a double quote runs to the next unescaped quote (or the end of the
/// line) and may hold blanks; any other token runs to the next blank. At or past the end the
/// token is the empty text.
class LineTokens
{
public:
    explicit LineTokens(const QString &sText) : m_sText(sText) {}

    QString Next();
    /// The next token as a base-10 integer or float; a malformed or missing token reads as 0.
    int NextInt();
    float NextFloat();

private:
    QString m_sText;
    int32_t m_iPosition = 0;
};

/// The text split at its unescaped double quotes: field 1 is the first quoted value, field 2
/// the text between its closing quote and the next quote, field 3 the second quoted value.
/// Missing fields are empty.
class QuotedFields
{
public:
    explicit QuotedFields(const QString &sText);

    const QString &Field(int iField) const;
    /// The blank-separated word (from 1) of field 2 as an integer; 0 when missing or malformed.
    int Word(int iWord) const;

private:
    QStringList m_aFields; ///< the texts before, between and after the quotes, in order
    QString m_sEmpty;
};

/// Whitespace-separated numbers read one after another; a missing or malformed number reads
/// as 0 and the reading goes on with the next word.
class StreamNumbers
{
public:
    explicit StreamNumbers(const QString &sText);

    int Int();
    float Float();

private:
    QString NextWord();

    QStringList m_aWords;
    int m_iNext = 0;
};

} // namespace GUI
