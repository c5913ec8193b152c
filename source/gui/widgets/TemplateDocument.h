#pragma once
// Reads a user-editable XML template file (marking menus, hot box) into a DOM document within
// bounds: files above 1 MB or nesting elements deeper than 256 levels are not parsed, since
// the parser's document would take minutes or the stack to build and free.

#include <QtCore/QString>

class QDomDocument;

namespace GUI {

struct TemplateDocumentRead
{
    enum Outcome
    {
        Parsed,
        NotOpened,
        TooLarge,
        TooDeep,
        ParseError ///< what parsed before the error is in the document
    };
    Outcome m_eOutcome = Parsed;
    QString m_sMessage;
    int m_iLine = 0;
    int m_iColumn = 0;
};

inline constexpr qint64 s_iTemplateFileLimit = 1 << 20;
inline constexpr int s_iTemplateDepthLimit = 256;

/// Parses the file with namespace processing into the document.
TemplateDocumentRead ReadTemplateDocument(const QString &sPath, QDomDocument &outDocument);

} // namespace GUI
