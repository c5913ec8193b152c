// Reading the marking-menu template files.
#include "gui/widgets/MarkingMenuManager.h"

#include "Kernel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtXml/QDomDocument>

namespace GUI {
namespace {

/// Template files are small; a larger one is refused unread.
constexpr qint64 s_iTemplateFileLimit = 1 << 20;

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
    QFile cFile(sPath);
    if (!cFile.open(QIODevice::ReadOnly | QIODevice::Text))
        LogTemplateProblem(QStringLiteral("Failed to load marking menu template %1").arg(sPath));
    else if (cFile.size() > s_iTemplateFileLimit)
    {
        LogTemplateProblem(QStringLiteral("Marking menu template %1 is larger than 1 MB and was not read").arg(sPath));
        return;
    }
    QDomDocument cDocument;
    QString sMessage;
    int iLine = 0;
    int iColumn = 0;
    if (!cDocument.setContent(&cFile, true, &sMessage, &iLine, &iColumn))
        LogTemplateProblem(QStringLiteral("Marking Menu template parsing error at line %1, column %2: %3")
                .arg(iLine)
                .arg(iColumn)
                .arg(sMessage));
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
