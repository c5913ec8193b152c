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
    kalvex::Kernel()->Log(sText + QLatin1Char('\n'));
}

} // namespace

void MarkingMenuManager::LoadTemplates()
{
    m_aPlain.clear();
    m_aContext.clear();
    const QDir cFolder(QStringLiteral("Radialcmd"));
    if (!cFolder.exists())
    {
        LogTemplateProblem(QStringLiteral("Cannot find the Radial Cmd templates directory"));
        return;
    }
    for (const QFileInfo &cFile : cFolder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::NoSort))
        LoadTemplateFile(cFile.absoluteFilePath());
}

void MarkingMenuManager::LoadTemplateFile(const QString &sPath)
{
    QDomDocument cDocument;
    const TemplateDocumentRead cRead = ReadTemplateDocument(sPath, cDocument);
    switch (cRead.m_eOutcome)
    {
    case TemplateDocumentRead::TooLarge:
        LogTemplateProblem(QStringLiteral("Marking menu template %1 is larger than 1 MB and was not read").arg(sPath));
        return;
    case TemplateDocumentRead::TooDeep:
        LogTemplateProblem(QStringLiteral("Marking menu template %1 nests elements deeper than %2 levels and was not read")
                               .arg(sPath)
                               .arg(s_iTemplateDepthLimit));
        return;
    case TemplateDocumentRead::NotOpened:
        LogTemplateProblem(QStringLiteral("Failed to load marking menu template %1").arg(sPath));
        [[fallthrough]];
    case TemplateDocumentRead::ParseError:
        LogTemplateProblem(QStringLiteral("Marking Menu template parsing error at line %1, column %2: %3")
                               .arg(cRead.m_iLine)
                               .arg(cRead.m_iColumn)
                               .arg(cRead.m_sMessage));
        break;
    case TemplateDocumentRead::Parsed:
        break;
    }
    const QDomElement cRoot = cDocument.documentElement();
    if (cRoot.tagName() != QLatin1String("radialcmd"))
        LogTemplateProblem(QStringLiteral("This is not a valid marking menu templates file"));
    for (QDomElement cTemplate = cRoot.firstChildElement(QStringLiteral("markingMenuTemplate")); !cTemplate.isNull();
         cTemplate = cTemplate.nextSiblingElement(QStringLiteral("markingMenuTemplate")))
    {
        const bool bContext = cTemplate.attribute(QStringLiteral("context")) == QLatin1String("true");
        (bContext ? m_aContext : m_aPlain).insert(cTemplate.attribute(QStringLiteral("name")), cTemplate);
    }
}

} // namespace GUI
