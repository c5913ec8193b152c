/*
 * Reads and writes tray items as text lines, with Escaped and Fields as the two opposite halves of
 * the field format. Reading mends the whole line, cuts off the kind at the first semicolon and
 * splits the rest; writing escapes four fields and puts out the kind unchanged. Both directions
 * drop carriage returns inside fields, so these do not survive a round trip.
 */
#include "gui/widgets/TrayFile.h"

#include <QtCore/QStringList>
#include <QtCore/QTextStream>

namespace GUI {
namespace {

// A literal backslash followed by "n" is written with two backslashes, which keeps it apart from a
// newline, written with one.
QString Escaped(const QString &sField)
{
    QString sOut;
    sOut.reserve(sField.size());
    for (const QChar c : sField)
    {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';'))
            sOut += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            sOut += QLatin1String("\\n");
        else if (c != QLatin1Char('\r'))
            sOut += c;
    }
    return sOut;
}

/// The fields of a line: split at every ";" without a backslash before it, escapes undone.
QStringList Fields(const QString &sLine)
{
    // Starts with one empty field, so that last() is valid before any separator has been seen.
    QStringList aFields(1);
    for (qsizetype i = 0; i < sLine.size(); ++i)
    {
        const QChar c = sLine[i];
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char(';'))
            aFields.append(QString());
        else if (c == QLatin1Char('\\') && i + 1 < sLine.size())
        {
            const QChar cNext = sLine[i + 1];
            if (cNext == QLatin1Char(';') || cNext == QLatin1Char('\\'))
            {
                aFields.last() += cNext;
                // Steps over the escaped character; otherwise an escaped semicolon would be met
                // again and split the field.
                ++i;
            }
            else if (cNext == QLatin1Char('n'))
            {
                aFields.last() += QLatin1Char('\n');
                ++i;
            }
            else
                aFields.last() += c;
        }
        else
            aFields.last() += c;
    }
    return aFields;
}

/// The line with every unpaired surrogate (a UTF-16 file can hold them) as U+FFFD, the
/// character the file gets when the line is written again as UTF-8.
void ReplaceLoneSurrogates(QString &sLine)
{
    for (qsizetype i = 0; i < sLine.size(); ++i)
    {
        if (!sLine[i].isSurrogate())
            continue;
        // A valid pair is skipped as a whole, or its low half would be taken for a lone one.
        if (sLine[i].isHighSurrogate() && i + 1 < sLine.size() && sLine[i + 1].isLowSurrogate())
            ++i;
        else
            sLine[i] = QChar::ReplacementCharacter;
    }
}

} // namespace

QList<TrayFileLine> ReadTrayFile(QIODevice &cDevice)
{
    QList<TrayFileLine> aLines;
    QTextStream cStream(&cDevice);
    // UTF-8 is only the starting point: QTextStream detects Unicode by default, so a UTF-16 byte
    // order mark still switches the encoding.
    cStream.setEncoding(QStringConverter::Utf8);
    int iLine = 0;
    QString sLine;
    while (cStream.readLineInto(&sLine))
    {
        // Counted before the empty-line check, so m_iLine matches the line in the file.
        ++iLine;
        if (sLine.isEmpty())
            continue;
        ReplaceLoneSurrogates(sLine);
        // The kind is taken as it stands: it never holds a separator.
        const qsizetype iKindEnd = sLine.indexOf(QLatin1Char(';'));
        const QString sKind = iKindEnd < 0 ? sLine : sLine.left(iKindEnd);
        const QStringList aFields = iKindEnd < 0 ? QStringList() : Fields(sLine.mid(iKindEnd + 1));
        const auto Field = [&aFields](qsizetype i) { return i < aFields.size() ? aFields[i] : QString(); };
        aLines.append({sKind, Field(0), Field(1), Field(2), Field(3), Field(4).trimmed().toInt() == 1, iLine});
    }
    return aLines;
}

bool WriteTrayFile(QIODevice &cDevice, const QList<TrayFileLine> &aLines)
{
    QTextStream cStream(&cDevice);
    cStream.setEncoding(QStringConverter::Utf8);
    for (const TrayFileLine &cLine : aLines)
        cStream << cLine.m_sKind << ';' << Escaped(cLine.m_sName) << ';' << Escaped(cLine.m_sImagePath) << ';'
                << Escaped(cLine.m_sLabel) << ';' << Escaped(cLine.m_sExtra) << ';' << (cLine.m_bLabelEdited ? '1' : '0')
                << '\n';
    // The stream buffers its output, so a failing device may show in status() only after the
    // flush.
    cStream.flush();
    return cStream.status() == QTextStream::Ok;
}

} // namespace GUI
