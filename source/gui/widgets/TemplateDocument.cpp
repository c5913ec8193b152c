/*
 * Loads an XML template in steps that each guard the next: open, compare the size, scan the
 * nesting with a streaming reader, and only then build the DOM. The first step that refuses sets
 * the outcome and ends the read, so the caller's document is touched by the last step alone.
 * Logging is a separate call that turns the outcome into text and tells the caller whether the
 * document may be used.
 */
#include "gui/widgets/TemplateDocument.h"

#include "Kernel.h"
#include "foundation/RegularFile.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtXml/QDomDocument>

namespace GUI {
namespace {

/// Whether elements nest deeper than the limit; malformed text is left to the parser.
bool NestsTooDeep(const QByteArray &aText)
{
    QXmlStreamReader cReader(aText);
    int iDepth = 0;
    // atEnd() also turns true on a reader error, so malformed text ends the loop.
    while (!cReader.atEnd())
    {
        const QXmlStreamReader::TokenType eToken = cReader.readNext();
        // Only open elements count, so siblings do not add up: 256 nested elements pass, the 257th
        // start tag refuses the text.
        if (eToken == QXmlStreamReader::StartElement && ++iDepth > s_iTemplateDepthLimit)
            return true;
        if (eToken == QXmlStreamReader::EndElement)
            --iDepth;
    }
    return false;
}

} // namespace

TemplateDocumentRead ReadTemplateDocument(const QString &sPath, QDomDocument &outDocument)
{
    TemplateDocumentRead cRead;
    QFile cFile(sPath);
    QByteArray aText;
    if (!kalvex::detail::OpenRegularFile(cFile, QIODevice::ReadOnly | QIODevice::Text))
    {
        cRead.m_eOutcome = TemplateDocumentRead::NotOpened;
        return cRead;
    }
    // Checked before readAll() so that a huge file never reaches memory; exactly 1048576 bytes
    // still pass.
    if (cFile.size() > s_iTemplateFileLimit)
    {
        cRead.m_eOutcome = TemplateDocumentRead::TooLarge;
        return cRead;
    }
    aText = cFile.readAll();
    if (NestsTooDeep(aText))
    {
        cRead.m_eOutcome = TemplateDocumentRead::TooDeep;
        return cRead;
    }
    if (!outDocument.setContent(aText, true, &cRead.m_sMessage, &cRead.m_iLine, &cRead.m_iColumn))
        cRead.m_eOutcome = TemplateDocumentRead::ParseError;
    return cRead;
}

// Parsed logs nothing and is the one listed outcome that gives true.
bool LogTemplateRead(const TemplateDocumentRead &cRead, const QString &sPath, const TemplateLogTexts &cTexts)
{
    auto Log = [](const QString &sText) { kalvex::Kernel()->Log(sText + QLatin1Char('\n')); };
    switch (cRead.m_eOutcome)
    {
    case TemplateDocumentRead::TooLarge:
        Log(QStringLiteral("%1 %2 is larger than 1 MB and was not read").arg(cTexts.m_sKind, sPath));
        return false;
    case TemplateDocumentRead::TooDeep:
        Log(QStringLiteral("%1 %2 nests elements deeper than %3 levels and was not read")
                .arg(cTexts.m_sKind, sPath)
                .arg(s_iTemplateDepthLimit));
        return false;
    case TemplateDocumentRead::NotOpened:
        Log(cTexts.m_sNotOpened.arg(sPath));
        return false;
    case TemplateDocumentRead::ParseError:
        // What parsed before the error is no template the file meant.
        Log(cTexts.m_sParseError.arg(cRead.m_iLine).arg(cRead.m_iColumn).arg(cRead.m_sMessage));
        return false;
    case TemplateDocumentRead::Parsed:
        break;
    }
    return true;
}

} // namespace GUI
