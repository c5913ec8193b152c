// The controller's commands that write data out: saving the scene (also under a new name,
// with a backup and packed as a zip archive when the preferences ask), exporting the selected
// faces and exporting levels for texture baking.
#include "interaction/GUIInterface.h"

#include "ScriptWriter.h"

#include "ApplicationResources.h"
#include "Error.h"
#include "Exporter.h"
#include "FileEventNotifier.h"
#include "FileExtension.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "TexturePool.h"
#include "Preferences.h"
#include "Topology.h"
#include "app/KernelFolders.h"
#include "gui/dialogs/ExportOptions.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "image/ArchiveFile.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/functions/FileWindowRoutes.h"
#include "interaction/functions/TargetGeometries.h"
#include "mesh/XGeometry.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/XSubdivisionLevel.h"
#include "objectmodel/ApplicationServices.h"
#include "scene/SceneCopyScope.h"
#include "scene/XScene.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <memory>

namespace GUI {
namespace {

QString SaveTr(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

// The script line of this file.
void RecordExportFile(const QString &sFileName)
{
    kalvex::ScriptWriter::ExportFile(sFileName);
}

/// The file beside the name with its final extension replaced (the folder keeps its dots).
QString WithExtension(const QString &sName, const QString &sExtension)
{
    const QFileInfo cFile(sName);
    QString sBase = cFile.fileName();
    const qsizetype iDot = sBase.lastIndexOf(QLatin1Char('.'));
    if (iDot >= 0)
        sBase.truncate(iDot);
    return QDir(cFile.path()).filePath(sBase + QLatin1Char('.') + sExtension);
}

/// Every registered exporter class but the base itself, in registry order.
template <typename Visit> void ForEachExporter(Visit fVisit)
{
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == kalvex::Exporter::StaticClass() || !pClass->IsDerivedFrom(kalvex::Exporter::StaticClass()))
            continue;
        std::unique_ptr<kalvex::Node> pNode(pClass->CreateInstances(1));
        auto *pExporter = dynamic_cast<kalvex::Exporter *>(pNode.get());
        if (pExporter && fVisit(*pExporter))
            return;
    }
}

/// The levels with selected faces: geometries in scene order, each from its lowest level up.
QList<kalvex::SubdivisionLevel *> LevelsWithSelectedFaces()
{
    QList<kalvex::SubdivisionLevel *> aLevels;
    kalvex::XScene *pScene = kalvex::XScene::Current();
    if (!pScene)
        return aLevels;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
        if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pScene->Geometry(g)))
            ForEachLevel(*pGeometry, [&](XSubdivisionLevel &cLevel) {
                if (cLevel.SelectedFaceCount() > 0)
                    aLevels.append(&cLevel);
            });
    return aLevels;
}

/// The levels a geometry writes for texture baking: from its last complete level (every
/// recorded face present) up to the highest.
QList<kalvex::SubdivisionLevel *> BakingLevels(kalvex::XGeometry &cGeometry)
{
    XSubdivisionLevel *pFirst = nullptr;
    for (XSubdivisionLevel *pLevel = cGeometry.GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        if (pLevel->FaceCount() == pLevel->m_iRecordedFaceCount)
            pFirst = pLevel;
    if (!pFirst)
        pFirst = cGeometry.GetHighestLevel();
    QList<kalvex::SubdivisionLevel *> aLevels;
    for (XSubdivisionLevel *pLevel = pFirst; pLevel; pLevel = pLevel->NextLevel(false))
        aLevels.append(pLevel);
    return aLevels;
}

/// Where the save dialog starts: the scene's own file, else the last file opened or saved with
/// its extension made ".kvx", so that accepting the proposal saves a scene file beside it
/// instead of offering to replace the mesh file the scene was imported from.
QString ProposedSceneName(const QString &sSceneFile, const QString &sLastFile)
{
    const QString sFrom = sSceneFile.isEmpty() ? sLastFile : sSceneFile;
    const QFileInfo cFrom(sFrom);
    if (sFrom.isEmpty() || cFrom.isDir() || cFrom.suffix().isEmpty() || cFrom.suffix() == QLatin1String("kvx"))
        return sFrom;
    return WithExtension(sFrom, QStringLiteral("kvx"));
}

/// Without a face selected anywhere, the active geometry's active level stands in for the
/// selection of the export command: its faces are selected while the export runs and
/// deselected after, so that the mesh being worked on is exported at the level shown. The
/// selection export itself (script lines, context menus) writes only selected faces.
class ActiveLevelSelection
{
public:
    explicit ActiveLevelSelection(kalvex::Geometry *pActive)
    {
        if (!pActive || kalvex::XScene::HasSelectedFaces())
            return;
        m_pLevel = dynamic_cast<XSubdivisionLevel *>(pActive->ActiveLevel());
        if (m_pLevel)
            SelectAll(true);
    }
    ~ActiveLevelSelection()
    {
        if (m_pLevel)
            SelectAll(false);
    }
    ActiveLevelSelection(const ActiveLevelSelection &) = delete;
    ActiveLevelSelection &operator=(const ActiveLevelSelection &) = delete;

private:
    void SelectAll(bool bSelected)
    {
        for (unsigned f = 0; f < m_pLevel->FaceCount(); ++f)
            m_pLevel->SetFaceSelected(f, bSelected, false, false);
    }

    XSubdivisionLevel *m_pLevel = nullptr;
};

bool HasSelectedFaces(kalvex::XGeometry &cGeometry)
{
    bool bSelected = false;
    ForEachLevel(cGeometry, [&](XSubdivisionLevel &cLevel) { bSelected = bSelected || cLevel.SelectedFaceCount() > 0; });
    return bSelected;
}

} // namespace

bool Interface::AskSaveFileName(QString &outName, const QString &sTitle, const QString &sFolder, const QString &sFilter,
                                QString *pSelectedFilter)
{
    outName = kalvex::Kernel()->SaveFileDialog(sTitle, sFolder, sFilter, true, pSelectedFilter);
    return !outName.isEmpty();
}

bool Interface::SaveScene(bool bSaveAs)
{
    kalvex::XScene *pScene = kalvex::XScene::Current();
    if (!pScene)
        return false;
    // A stroke still open (its release not come yet, or missing from a script) ends here, so
    // that what it drew is in the file and in the undo history.
    EndStroke(false);
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    QString sName = bSaveAs ? QString() : pScene->FileName();
    while (sName.isEmpty())
    {
        if (auto *pApplication = qobject_cast<QApplication *>(QCoreApplication::instance()); pApplication && !QApplication::activeWindow())
            if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
                pWindow->activateWindow();
        const QString sProposed = ProposedSceneName(pScene->FileName(), pPreferences ? pPreferences->defaultkvxdir.Value() : QString());
        if (!AskSaveFileName(sName, SaveTr("Choose a file"), sProposed, SaveTr("Kalvex files") + QStringLiteral(" (*.kvx)")))
            return false;
        if (QFileInfo(sName).completeSuffix().isEmpty())
            sName += QStringLiteral(".kvx");
        if (QFileInfo(sName).suffix() != QLatin1String("kvx"))
        {
            kalvex::detail::ApplicationServices::Current().MessageBox(kalvex::Kernel::mtWarning, SaveTr("Error"),
                                                                      SaveTr("File extension must be kvx"));
            sName.clear();
        }
    }

    ClearHeldHotkey();
    m_iHeldKey = 0;
    m_iModifiers = 0;
    if (!sName.contains(QLatin1Char('.')))
        sName += QStringLiteral(".kvx");
    if (pPreferences)
        pPreferences->defaultkvxdir = sName;

    if (pPreferences && pPreferences->createbackup.Value())
    {
        const QString sBackup = WithExtension(sName, QStringLiteral("bak"));
        QFile::remove(sBackup);
        if (QFileInfo(sName).isFile())
            QFile::copy(sName, sBackup);
    }
    // Every save writes a sibling first and renames it over the name, which replaces the old
    // file in one step: a save that fails at any point leaves the old file as it was.
    const QString sTarget = WithExtension(sName, QStringLiteral("tmp"));

    const QString sPreviousName = pScene->FileName();
    const QString sPreviousFolder = kalvex::Kernel()->ProjectFilesDirectory();
    kalvex::detail::SetProjectFilesDirectory(sName);
    // The textures go under the new name: a scene never saved has no name of its own yet, and
    // one saved under another name must write every tile, not only the changed ones.
    FileWindowRoutes::SetSavingFileName(sName);
    ExecuteFunction(QStringLiteral("Save textures"));
    FileWindowRoutes::SetSavingFileName(QString());
    // The texture save may have replaced nothing, but take the scene anew all the same.
    pScene = kalvex::XScene::Current();

    bool bSaved = false;
    try
    {
        if (!pPreferences || !pPreferences->compressfiles.Value())
            bSaved = pScene && pScene->SaveFile(sName, true, sTarget);
        else
        {
            const QString sTemp = pPreferences->temppath.Value();
            QTemporaryDir cFolder(sTemp + QStringLiteral("/kvx-XXXXXX"));
            const QString sEntry = QFileInfo(sName).fileName();
            const QString sWritten = cFolder.isValid() ? cFolder.filePath(sEntry) : QString();
            if (!sWritten.isEmpty() && pScene && pScene->SaveFile(sName, true, sWritten))
            {
                QFile::remove(sTarget);
                kalvex::ArchiveFile cArchive;
                const bool bCreated = cArchive.Create(sTarget);
                const bool bAdded = bCreated && cArchive.AddFile(sWritten, sEntry);
                const bool bClosed = cArchive.Close();
                bSaved = bCreated && bAdded && bClosed;
            }
            if (pScene && !sWritten.isEmpty())
                pScene->SetFileName(sName);
        }
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
        bSaved = false;
    }

    if (bSaved && std::rename(QFile::encodeName(sTarget).constData(), QFile::encodeName(sName).constData()) != 0)
    {
        kalvex::detail::ApplicationServices::Current().MessageBox(
            kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(), SaveTr("Could not overwrite file. The scene is saved as a .tmp file."));
        bSaved = false;
    }
    ClearHeldButtons();

    InterfaceWidgets &cWidgets = Widgets();
    if (!bSaved)
    {
        // The scene keeps the name and folder it had: nothing was saved under the new one.
        if (pScene)
            pScene->SetFileName(sPreviousName);
        kalvex::detail::SetProjectFilesDirectory(sPreviousName);
        if (sPreviousName.isEmpty() && !sPreviousFolder.isEmpty())
            kalvex::detail::SetProjectFilesDirectory(QString());
        return false;
    }
    // Undoing steps recorded before the save leads away from what was saved.
    const kalvex::OperationBuffer *pUndo = UndoBuffer();
    SetSceneChanged(pUndo && !pUndo->IsEmpty());
    AddRecentFile(sName);
    cWidgets.UpdateTitle();
    cWidgets.RestartSaveReminder();
    cWidgets.RedrawView();
    if (pScene)
        if (kalvex::Layer *pLayer = pScene->ActivePaintLayer())
            if (auto *pContainer = dynamic_cast<kalvex::TexturePool *>(pLayer->Container()))
                pContainer->SetDirty(true);
    cWidgets.RedrawView();
    return true;
}

void Interface::ExportCommand(bool bTextureBaking)
{
    kalvex::XScene *pScene = kalvex::XScene::Current();
    if (!pScene || pScene->GeometryCount() == 0)
    {
        ShowStatus(SaveTr("ERROR: No objects in the scene."));
        return;
    }
    if (!bTextureBaking && !kalvex::XScene::HasSelectedFaces() && !(m_pActiveGeometry && m_pActiveGeometry->ActiveLevel()))
    {
        ShowStatus(SaveTr("ERROR: Nothing is selected!"), 2);
        return;
    }

    QString sFilter;
    ForEachExporter([&](kalvex::Exporter &cExporter) {
        for (const kalvex::FileExtension &cExtension : cExporter.SupportedExtensions())
        {
            if (cExtension.Extension().isEmpty())
                continue;
            if (cExtension.Description().endsWith(QLatin1Char(')')))
                sFilter += cExtension.Description() + QStringLiteral(";;");
            else
                sFilter += QStringLiteral("%1 (*.%2);;").arg(cExtension.Description(), cExtension.Extension());
        }
        return false;
    });
    sFilter += SaveTr("Object files") + QStringLiteral("(*.obj);;") + SaveTr("Kalvex files") + QStringLiteral("(*.kvx)");
    if (bTextureBaking)
        sFilter = SaveTr("Binary Objects") + QStringLiteral(" (*.bio);;") + sFilter;

    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    QString sSelected = pPreferences ? pPreferences->exportfilter.Value() : QString();
    QString sFile;
    if (!AskSaveFileName(sFile, SaveTr("Choose a file"), pPreferences ? pPreferences->defaultobjdir.Value() : QString(), sFilter,
                         &sSelected))
        return;
    if (pPreferences)
    {
        pPreferences->exportfilter = sSelected;
        pPreferences->defaultobjdir = sFile;
    }
    ClearHeldHotkey();
    m_iHeldKey = 0;

    if (!bTextureBaking)
    {
        RecordExportFile(sFile);
        const bool bSceneFile = QFileInfo(sFile).suffix().toLower() == QLatin1String("kvx");
        const ActiveLevelSelection cActiveLevel(bSceneFile ? nullptr : m_pActiveGeometry);
        ExportSelection(sFile, sSelected);
        return;
    }

    if (QFileInfo(sFile).suffix().toLower() == QLatin1String("kvx"))
    {
        ShowStatus(SaveTr("To export as .kvx please choose Export Selection function"), 2);
        return;
    }
    ExportOptions cOptions(kalvex::Kernel()->MainWindow(), false, true);
    if (RunModalDialog(cOptions) != QDialog::Accepted)
        return;
    cOptions.hide();
    // Every geometry's levels go into the one file together; written one geometry after the
    // other, each would replace the file of the one before.
    QList<kalvex::SubdivisionLevel *> aLevels;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
        if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pScene->Geometry(g)); pGeometry && HasSelectedFaces(*pGeometry))
            aLevels += BakingLevels(*pGeometry);
    try
    {
        if (!aLevels.isEmpty())
            pScene->ExportLevels(sFile, false, true, aLevels);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
    }
}

void Interface::ExportSelection(const QString &sFileName, const QString &sSelectedFilter)
{
    const QString sSuffix = QFileInfo(sFileName).suffix().toLower();
    // A mesh export without selected faces would write an empty file: none is written.
    if (sSuffix != QLatin1String("kvx") && LevelsWithSelectedFaces().isEmpty())
    {
        kalvex::detail::ApplicationServices::Current().MessageBox(
            kalvex::Kernel::mtWarning, kalvex::ApplicationTitle(),
            SaveTr("Nothing to export to %1: no faces are selected.").arg(sFileName));
        return;
    }
    bool bExported = false;
    try
    {
        ForEachExporter([&](kalvex::Exporter &cExporter) {
            if (!cExporter.IsSupported(sSuffix))
                return false;
            const QList<kalvex::SubdivisionLevel *> aLevels = LevelsWithSelectedFaces();
            cExporter.SetMeshCount(unsigned(aLevels.size()));
            for (qsizetype i = 0; i < aLevels.size(); ++i)
                cExporter.SetMesh(unsigned(i), aLevels[i]);
            const QString sName = kalvex::Kernel()->TriggerFileEvent(kalvex::FileEventNotifier::ftWriteOpen, sFileName);
            cExporter.Export(sName, sSelectedFilter);
            kalvex::Kernel()->TriggerFileEvent(kalvex::FileEventNotifier::ftWriteClosed, sName);
            bExported = true;
            return true;
        });
        if (bExported)
            return;
        kalvex::XScene *pScene = kalvex::XScene::Current();
        if (sSuffix == QLatin1String("kvx"))
        {
            const kalvex::SceneCopyScope cCopy(pScene);
            if (pScene)
                pScene->SaveFile(sFileName, false, sFileName);
        }
        else if (sSuffix == QLatin1String("obj"))
        {
            if (pScene)
                pScene->Export(sFileName, true);
        }
        else
            ShowStatus(SaveTr("Incorrect file type for Export Selection"), 2);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
    }
}

} // namespace GUI
