#pragma once
// Reads a user-editable XML template file (marking menus, hot box) into a DOM document within
// bounds: files above 1 MB or nesting elements deeper than 256 levels are not parsed, since
// the parser's document would take minutes or the stack to build and free; anything but a
// regular file (a FIFO, a device) is not opened.

#include <QtCore/QString>

class QDomDocument;

namespace GUI {

struct TemplateDocumentRead
{
    enum Outcome
    {
        Parsed,
        NotOpened, ///< missing, unreadable, or not a regular file
        TooLarge,
        TooDeep,
        ParseError ///< the document holds what parsed before the error, which is not used
    };
    Outcome m_eOutcome = Parsed;
    QString m_sMessage;
    int m_iLine = 0;
    int m_iColumn = 0;
};

inline constexpr qint64 s_iTemplateFileLimit = 1 << 20;
/// The hot box's template, in the folder of the marking-menu templates.
inline constexpr char s_aHotboxTemplateName[] = "Hotbox.xml";
inline constexpr int s_iTemplateDepthLimit = 256;

/// Parses the file with namespace processing into the document.
TemplateDocumentRead ReadTemplateDocument(const QString &sPath, QDomDocument &outDocument);

/// The log texts of one kind of template: its name in the size and depth refusals, the text
/// for a file that cannot be opened ("%1" the path) and for a parse error ("%1" the line,
/// "%2" the column, "%3" the parser's message).
struct TemplateLogTexts
{
    QString m_sKind;
    QString m_sNotOpened;
    QString m_sParseError;
};

/// Logs what went wrong in the read; false when the file was refused or could not be parsed
/// whole, and nothing may be taken from the document.
bool LogTemplateRead(const TemplateDocumentRead &cRead, const QString &sPath, const TemplateLogTexts &cTexts);

} // namespace GUI
