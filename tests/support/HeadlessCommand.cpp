/*
 * Takes a headless command from process start to an imported mesh. The constructor sets
 * process-wide state, the plug-in loaders check that the required files exist before they load and
 * initialise anything, and ImportScene fills the one scene that the object owns. Plug-in and
 * option problems come back as text for the caller to print, while a failed import is raised as an
 * error.
 */
#include "support/HeadlessCommand.h"

#include "Error.h"
#include "Plugin.h"
#include "Preferences.h"
#include "app/PluginLoader.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/Interactivity.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <cstdio>

namespace kalvex::test {

HeadlessCommand::HeadlessCommand(const char *pName) : m_pName(pName)
{
    detail::SetNonInteractive(true);
    detail::SetDocumentsFolder(m_cDocuments.path());
    new Preferences(); // the kernel keeps it for the process
}

HeadlessCommand::~HeadlessCommand()
{
    // Without an import there is no scene of its own, so whatever scene is current stays
    // untouched.
    if (!m_pScene)
        return;
    // The kernel lets go of the scene first, so that nothing finds it through the current scene
    // while it is being deleted.
    detail::MakeSceneCurrent(nullptr);
    delete m_pScene;
}

int Fail(const char *pName, const QString &sLine)
{
    std::fprintf(stderr, "%s: %s\n", pName, qPrintable(sLine));
    return 1;
}

QString HeadlessCommand::LoadPlugins(const QString &sBuildFolder, const QStringList &aRequired)
{
    const QString sBeside = QCoreApplication::applicationDirPath();
    // The empty test has to come first, because first() needs an element; with nothing required
    // the build folder is used.
    const QString sFolder =
        !aRequired.isEmpty() && QFileInfo(sBeside + QStringLiteral("/%1.kvp").arg(aRequired.first())).exists() ? sBeside
                                                                                                                : sBuildFolder;
    return LoadPluginsFromFolder(sFolder, aRequired);
}

QString HeadlessCommand::LoadPluginsFromFolder(const QString &sFolder, const QStringList &aRequired)
{
    // All required files are checked before the loader runs, so an incomplete folder loads
    // nothing.
    for (const QString &sPlugin : aRequired)
        if (!QFileInfo(sFolder + QStringLiteral("/%1.kvp").arg(sPlugin)).exists())
            return QStringLiteral("the plug-in %1.kvp is missing").arg(sPlugin);
    try
    {
        detail::LoadPluginsFrom({sFolder + QLatin1Char('/')});
    }
    catch (Error *pError)
    {
        // The text is copied out before Discard, after which the error must not be used.
        const QString sMessage = pError->Message();
        pError->Discard();
        return QStringLiteral("the plug-ins could not be loaded: %1").arg(sMessage);
    }
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_pInitialize)
            cPlugin.m_pInitialize();
    return QString();
}

XGeometry *HeadlessCommand::ImportScene(const QString &sFile)
{
    if (!m_pScene)
    {
        m_pScene = new XScene();
        detail::MakeSceneCurrent(m_pScene);
        m_pScene->CreateDefaultMaterial();
        m_pScene->CreateDefaultCameras();
    }
    Scene::LoadData cData(true, -1, 0);
    // An import that succeeds but leaves the scene without geometry counts as a failure too, so
    // Geometry(0) below exists.
    if (!m_pScene->Import(sFile, cData, false, true) || m_pScene->GeometryCount() == 0)
        Raise(QStringLiteral("%1 holds no mesh that could be imported").arg(sFile));
    auto *pGeometry = dynamic_cast<XGeometry *>(m_pScene->Geometry(0));
    if (!pGeometry)
        Raise(QStringLiteral("%1 holds no mesh").arg(sFile));
    return pGeometry;
}

void Raise(const QString &sText)
{
    throw new Error(sText, Error::ecGeneral, nullptr, nullptr, 0);
}

bool ParseThreadCount(const QString &sCount, int &outThreads, QString &outError)
{
    // Never handed to the run time unless it is a count it can start.
    bool bNumber = false;
    // The output is written even on failure: "abc" leaves 0 and "2000" leaves 2000, so callers may
    // use it only after true.
    outThreads = sCount.toInt(&bNumber);
    if (bNumber && outThreads >= 1 && outThreads <= 1024)
        return true;
    outError = QStringLiteral("--threads takes a number of threads from 1 to 1024, not \"%1\"").arg(sCount);
    return false;
}

} // namespace kalvex::test
