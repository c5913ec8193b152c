// Reading the marking-menu template files.
#include "gui/widgets/MarkingMenuManager.h"

#include "Kernel.h"
#include "gui/widgets/TemplateDocument.h"

#include <QtCore/QDir>
#include <QtXml/QDomDocument>

namespace GUI {
namespace {

void LogTemplateProblem(const QString &sText)
{
    // The log text needs its own line end, which callers therefore leave out.
    kalvex::Kernel()->Log(sText + QLatin1Char('\n'));
}

} // namespace

// Both maps are emptied before the folder is looked for, so a reload drops templates whose files
// are gone, and a missing folder leaves no templates at all.
void MarkingMenuManager::LoadTemplates()
{
    m_aPlain.clear();
    m_aContext.clear();
    // The path is relative, so it is resolved against the process's working directory at the time
    // of the call.
    const QDir cFolder(QStringLiteral("Radialcmd"));
    if (!cFolder.exists())
    {
        LogTemplateProblem(QStringLiteral("Cannot find the Radial Cmd templates directory"));
        return;
    }
    // The hot box's own template lies beside the marking menus' and is read by the hot box.
    for (const QFileInfo &cFile : cFolder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::NoSort))
        if (cFile.fileName() != QLatin1String(s_aHotboxTemplateName))
            LoadTemplateFile(cFile.absoluteFilePath());
}

void MarkingMenuManager::LoadTemplateFile(const QString &sPath)
{
    QDomDocument cDocument;
    const TemplateDocumentRead cRead = ReadTemplateDocument(sPath, cDocument);
    // A failed read abandons only this file; the caller's loop goes on with the next.
    if (!LogTemplateRead(cRead, sPath,
                         {QStringLiteral("Marking menu template"), QStringLiteral("Failed to load marking menu template %1"),
                          QStringLiteral("Marking Menu template parsing error at line %1, column %2: %3")}))
        return;
    const QDomElement cRoot = cDocument.documentElement();
    if (cRoot.tagName() != QLatin1String("radialcmd"))
        LogTemplateProblem(QStringLiteral("This is not a valid marking menu templates file"));
    for (QDomElement cTemplate = cRoot.firstChildElement(QStringLiteral("markingMenuTemplate")); !cTemplate.isNull();
         cTemplate = cTemplate.nextSiblingElement(QStringLiteral("markingMenuTemplate")))
    {
        // Only the exact text "true" selects the context map; a missing attribute or "True" puts
        // the template among the plain ones.
        const bool bContext = cTemplate.attribute(QStringLiteral("context")) == QLatin1String("true");
        (bContext ? m_aContext : m_aPlain).insert(cTemplate.attribute(QStringLiteral("name")), cTemplate);
    }
}

} // namespace GUI
