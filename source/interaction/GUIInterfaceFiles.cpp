// The controller's commands that bring data in: the save question before a scene is
// replaced, the new scene, and opening and importing files (whole scenes and meshes, meshes
// as sculpt layers, texture coordinates).
#include "interaction/GUIInterface.h"

#include "ScriptWriter.h"

#include "ApplicationResources.h"
#include "Error.h"
#include "Exporter.h"
#include "FileExtension.h"
#include "Importer.h"
#include "Kernel.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Preferences.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "TexturePool.h"
#include "app/Interactivity.h"
#include "app/KernelFolders.h"
#include "foundation/StartupSwitches.h"
#include "gui/dialogs/ImportOptions.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "image/ArchiveFile.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/SceneFileFault.h"
#include "interaction/functions/TargetGeometries.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/XScene.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <memory>

namespace GUI {
namespace {

QString FilesTr(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

/// The variable and folder under which recorded texture-coordinate imports find their file
/// when the script is played back.
constexpr const char *s_pTestDataVariable = "KALVEX_TEST_DATA_PATH";
constexpr const char *s_pTestDataFolder = "TestData";

// The script lines of this file, one function per keyword.
void RecordNewScene()
{
    kalvex::ScriptWriter::NewScene();
}

void RecordImportAsLayer(const QString &sPath)
{
    kalvex::ScriptWriter::ImportAsLayer(sPath);
}

void RecordImportUV(const QString &sFileName)
{
    const QString sPath = QStringLiteral("${%1}/%2/%3").arg(QLatin1String(s_pTestDataVariable), QLatin1String(s_pTestDataFolder), sFileName);
    kalvex::ScriptWriter::ImportUV(sPath);
}

bool IsBenchmark()
{
    return kalvex::detail::CurrentStartupSwitches().m_bBenchmark;
}

/// A file another application wrote to hand its scene over: "tavrin2kalvex*.pqx", in any case.
bool IsHandOffFile(const QFileInfo &cFile)
{
    return cFile.suffix().compare(QLatin1String("pqx"), Qt::CaseInsensitive) == 0 &&
           cFile.completeBaseName().startsWith(QLatin1String("tavrin2kalvex"), Qt::CaseInsensitive);
}

QString WithReason(const QString &sText, const QString &sReason)
{
    return sReason.isEmpty() ? sText : sText + QLatin1Char('\n') + sReason;
}

void CriticalBox(const QString &sText)
{
    kalvex::detail::ApplicationServices::Current().MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(), sText);
}

/// The open dialog's filter: every format first, then each importer's formats in registry
/// order (for texture coordinates without those flagged as unfit), then the built-in ones.
QString LoadFilter(Interface::ImportKind eKind)
{
    QString sAll = FilesTr("All Formats") + QStringLiteral(" (*.kvx *.obj *.bio");
    QString sFormats;
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == kalvex::Importer::StaticClass() || !pClass->IsDerivedFrom(kalvex::Importer::StaticClass()))
            continue;
        std::unique_ptr<kalvex::Node> pNode(pClass->CreateInstances(1));
        const auto *pImporter = dynamic_cast<const kalvex::Importer *>(pNode.get());
        if (!pImporter)
            continue;
        for (const kalvex::FileExtension &cExtension : pImporter->SupportedExtensions())
        {
            if (cExtension.Extension().isEmpty())
                continue;
            if (eKind == Interface::ImportKind::UVs && (int(cExtension.Flags()) & 1))
                continue;
            if (cExtension.Description().endsWith(QLatin1Char(')')))
                sFormats += cExtension.Description() + QStringLiteral(";;");
            else
                sFormats += QStringLiteral("%1 (*.%2);;").arg(cExtension.Description(), cExtension.Extension());
            sAll += QStringLiteral(" *.%1").arg(cExtension.Extension());
        }
    }
    return sAll + QStringLiteral(");;") + sFormats + FilesTr("Kalvex Scene") + QStringLiteral(" (*.kvx);;") + FilesTr("OBJ") +
           QStringLiteral(" (*.obj);;") + FilesTr("Binary Objects") + QStringLiteral(" (*.bio)");
}

/// Where the name of an archive entry lands inside a folder; empty when it would not stay
/// inside it (absolute, climbing out, or naming a folder).
QString EntryInside(const QString &sFolder, const QString &sEntry)
{
    if (sEntry.isEmpty() || sEntry.endsWith(QLatin1Char('/')) || sEntry.endsWith(QLatin1Char('\\')) ||
        QDir::isAbsolutePath(sEntry) || sEntry.startsWith(QLatin1Char('\\')))
        return QString();
    const QString sClean = QDir::cleanPath(sEntry);
    if (sClean == QLatin1String("..") || sClean.startsWith(QLatin1String("../")) || sClean == QLatin1String("."))
        return QString();
    return sFolder + QLatin1Char('/') + sClean;
}

/// The index of the geometry's active level; −1 without one.
int ActiveLevelIndex(const kalvex::Geometry &cGeometry)
{
    const kalvex::SubdivisionLevel *pActive = cGeometry.ActiveLevel();
    for (unsigned i = 0; i < cGeometry.LevelCount(); ++i)
        if (cGeometry.Level(i) == pActive)
            return int(i);
    return -1;
}

void MarkPaintLayersDirty()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene)
        return;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
    {
        const kalvex::Geometry *pGeometry = pScene->Geometry(g);
        const kalvex::Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
        if (!pMaterial)
            continue;
        for (unsigned t = 0; t < pMaterial->TextureCount(); ++t)
            if (auto *pContainer = dynamic_cast<kalvex::LayerContainer *>(pMaterial->Texture(t)))
                for (unsigned l = 0; l < pContainer->LayerCount(); ++l)
                    if (auto *pPool = dynamic_cast<kalvex::TexturePool *>(pContainer->Layer(l)))
                        pPool->SetDirty(true);
    }
}

bool SceneHolds(const kalvex::Scene &cScene, const kalvex::Geometry *pGeometry)
{
    for (unsigned g = 0; g < cScene.GeometryCount(); ++g)
        if (cScene.Geometry(g) == pGeometry)
            return true;
    return false;
}

} // namespace

bool Interface::AskSaveModified(const QString &sTitle)
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    // A scene never saved that holds a mesh has nothing to fall back on either.
    const bool bUnsaved = pScene && pScene->FileName().isEmpty() && pScene->GeometryCount() > 0;
    if (!pScene || !(pScene->Dirty() || bUnsaved) || IsBenchmark())
        return false;
    // A run without a user cannot answer: it logs the question and goes on without saving.
    kalvex::detail::KernelBox cBox;
    cBox.m_iType = kalvex::Kernel::mtQuestion;
    cBox.m_sTitle = sTitle;
    cBox.m_sText = FilesTr("Scene was modified. Do you wish to save?");
    cBox.m_iButtons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    cBox.m_iDefaultButton = QMessageBox::Save;
    cBox.m_iEscapeButton = QMessageBox::Cancel;
    cBox.m_aButtonTexts = {{QMessageBox::Save, FilesTr("Save")},
                           {QMessageBox::Discard, FilesTr("&Don't save")},
                           {QMessageBox::Cancel, FilesTr("Cancel")}};
    cBox.m_iAnswerWithoutUser = QMessageBox::Discard;
    const int iChosen = kalvex::detail::PresentKernelBox(cBox);
    if (iChosen == QMessageBox::Save)
        return !SaveScene(false);
    return iChosen != QMessageBox::Discard;
}

bool Interface::NewScene()
{
    if (AskSaveModified(FilesTr("New scene")))
        return false;
    RecordNewScene();
    kalvex::Kernel()->Log(QStringLiteral("Clear scene\n"));
    InterfaceWidgets &cWidgets = Widgets();
    SelectGeometry(nullptr, false, false);
    SetActiveGeometry(nullptr);
    cWidgets.RefreshLayerDialogs(1);
    cWidgets.RefreshLayerDialogs(0);

    kalvex::XScene::CreateScene(true);
    cWidgets.UpdateTitle();
    m_cPicker.Clear();
    ShowStatus(QStringLiteral("cleared."));

    if (kalvex::OperationBuffer *pUndo = UndoBuffer())
        pUndo->Clear();
    if (kalvex::OperationBuffer *pRedo = RedoBuffer())
        pRedo->Clear();
    cWidgets.RestartSaveReminder();
    cWidgets.RedrawView();
    cWidgets.ResetSceneWidgets();
    SetSceneChanged(false);
    cWidgets.ClearHUD();
    cWidgets.ResetViewportFilters();
    kalvex::detail::SetProjectFilesDirectory(QString());
    return true;
}

bool Interface::OpenFile(const QString &sFile, bool bMerge)
{
    kalvex::Scene::LoadData cData(bMerge, -1, 0);
    LoadFiles(cData, sFile, ImportKind::File);
    return !m_bLastLoadFailed;
}

void Interface::LoadFiles(kalvex::Scene::LoadData &cData, const QString &sFileName, ImportKind eKind)
{
    m_bLastLoadFailed = false;
    ClearHeldHotkey();
    m_iHeldKey = 0;
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    auto *pTarget = dynamic_cast<kalvex::XGeometry *>(m_pActiveGeometry);

    if (eKind != ImportKind::File)
    {
        if (!m_pActiveGeometry)
        {
            ShowStatus(FilesTr("ERROR: An active object is needed for this operation!"), 2);
            return;
        }
        if (eKind == ImportKind::UVs)
        {
            const kalvex::Node *pLowest = m_pActiveGeometry->LowestLevel();
            const kalvex::Attribute *pPtexLayout = pLowest ? pLowest->AttributeByID(QStringLiteral("isptexuvlayout")) : nullptr;
            if (pPtexLayout && pPtexLayout->AsString(0) == QLatin1String("true"))
            {
                kalvex::detail::ApplicationServices::Current().MessageBox(
                    kalvex::Kernel::mtCritical, FilesTr("Import UV Error"),
                    FilesTr("You cannot import UVs onto a PTEX mesh.  Instead, use Transfer Paint Layers to move the paint layers "
                       "from this mesh to a mesh with UVs on it."));
                return;
            }
            if (ActiveLevelIndex(*m_pActiveGeometry) != 0)
            {
                ShowStatus(FilesTr("ERROR: This operation can be used only on level 0 meshes!"), 2);
                return;
            }
        }
    }

    const bool bAsk = sFileName.isEmpty();
    InterfaceWidgets &cWidgets = Widgets();
    QStringList aHandOffDone; // hand-off files whose import succeeded
    kalvex::Geometry *pLastImported = nullptr; // the last mesh an import merged into the scene
    bool bFinish = true;
    for (;;)
    {
        QStringList aFiles;
        if (bAsk)
        {
            const QString sFolder = pPreferences ? pPreferences->defaultkvxdir.Value() : QString();
            const QString sFilter = LoadFilter(eKind);
            if (cData.m_bMerge)
                aFiles = kalvex::Kernel()->LoadFilesDialog(FilesTr("Import file"), sFolder, sFilter);
            else if (const QString sFile = kalvex::Kernel()->LoadFileDialog(FilesTr("Open file"), sFolder, sFilter); !sFile.isEmpty())
                aFiles << sFile;
            if (aFiles.isEmpty())
                return;
        }
        else
            aFiles << sFileName;

        m_iModifiers = 0;
        if (!cData.m_bMerge && AskSaveModified(FilesTr("Load Scene")))
            return;

        // A refused scene file keeps the open scene, and with it the active geometry.
        const kalvex::Scene *pSceneBefore = kalvex::Kernel()->Scene();
        kalvex::Geometry *pActiveBefore = m_pActiveGeometry;
        SelectGeometry(nullptr, false, false);
        // Texture coordinates are matched by position, layers by UV position. A benchmark
        // run takes the dialog's starting values without showing it.
        ImportOptions cOptions(kalvex::Kernel()->MainWindow(), eKind == ImportKind::UVs);
        if (eKind == ImportKind::File)
            SetActiveGeometry(nullptr);
        else if (!IsBenchmark())
        {
            if (RunModalDialog(cOptions) != QDialog::Accepted)
                return;
            cOptions.hide();
        }
        const auto eMatchMode = kalvex::Geometry::MatchMode(cOptions.m_eMatchMode);
        cWidgets.RefreshLayerDialogs(0);
        cWidgets.RefreshLayerDialogs(1);
        cWidgets.SetWaitCursor(true);

        bool bHandOffSeen = false;
        bool bLoadFailed = false; // a scene file's load reported failure: start again
        bool bUnreadable = false; // a scene file could not be opened: the other files wait
        bool bEndCommand = false; // an archive could not be unpacked: the command ends
        for (const QString &sPath : aFiles)
        {
            const QFileInfo cFile(sPath);
            const QString sSuffix = cFile.suffix().toUpper();
            bool bHandOff = false;
            if (eKind == ImportKind::AsLayer)
                RecordImportAsLayer(sPath);
            else if (eKind == ImportKind::UVs)
                RecordImportUV(cFile.fileName());
            else if (IsHandOffFile(cFile))
                bHandOff = bHandOffSeen = true;
            else
            {
                AddRecentFile(sPath);
                kalvex::detail::SetProjectFilesDirectory(sPath);
            }
            if (!bHandOffSeen && pPreferences)
                pPreferences->defaultkvxdir = sPath;

            kalvex::Geometry *pImported = nullptr;
            bool bSucceeded = false;
            bool bSceneLoad = false; // a scene file's load ran: its refusal is a failed load
            QString sSceneRead;      // the scene file that load read
            try
            {
                if (eKind == ImportKind::File && sSuffix == QLatin1String("KVX"))
                {
                    // A zipped scene file is unpacked into a private folder of its own, which
                    // goes with everything in it when this step ends.
                    std::unique_ptr<QTemporaryDir> pUnpacked;
                    QString sRead = sPath;
                    bool bArchive = false;
                    kalvex::ArchiveFile cArchive;
                    try
                    {
                        bArchive = cArchive.Open(sPath);
                    }
                    catch (kalvex::Error *pError)
                    {
                        pError->Discard();
                    }
                    if (bArchive)
                    {
                        const QString sTemp = pPreferences ? pPreferences->temppath.Value() : QDir::tempPath();
                        pUnpacked = std::make_unique<QTemporaryDir>(sTemp + QStringLiteral("/kvx-XXXXXX"));
                        const QString sEntry = cArchive.EntryName(0);
                        sRead = pUnpacked->isValid() ? EntryInside(pUnpacked->path(), sEntry) : QString();
                        if (sRead.isEmpty() || !cArchive.ExtractAll(pUnpacked->path()) || !QFileInfo(sRead).isFile())
                        {
                            const QString sWhy = cArchive.Failure();
                            cArchive.Close();
                            CriticalBox(FilesTr("Error opening file") + (sWhy.isEmpty() ? QString() : QStringLiteral("\n") + sWhy));
                            ClearHeldButtons();
                            bEndCommand = true;
                            break;
                        }
                        cArchive.Close();
                    }

                    std::unique_ptr<kalvex::Node> pNode(kalvex::Kernel()->CreateClassInstance(kalvex::Stream::StaticClass()));
                    auto *pStream = dynamic_cast<kalvex::Stream *>(pNode.get());
                    bool bOpened = pStream != nullptr;
                    try
                    {
                        if (pStream)
                            pStream->Open(sRead, false);
                    }
                    catch (kalvex::Error *pError)
                    {
                        // Said below in the words of this command.
                        pError->Discard();
                        bOpened = false;
                    }
                    if (!bOpened || !pStream->IsValid())
                    {
                        CriticalBox(WithReason(FilesTr("Cannot open file: \n%1").arg(sRead), SceneFileFault(sRead)));
                        ClearHeldButtons();
                        bUnreadable = true;
                        break;
                    }
                    if (pStream->IsOlderThan(300))
                    {
                        // Bytes that only look like an old version number are no old file.
                        const QString sWhy = SceneFileFault(sRead);
                        CriticalBox(sWhy.isEmpty() ? FilesTr("Cannot open .kvx files from Kalvex v1!")
                                                   : WithReason(FilesTr("Cannot open file: \n%1").arg(sRead), sWhy));
                        ClearHeldButtons();
                        bUnreadable = true;
                        break;
                    }
                    pStream->Close();
                    pNode.reset();

                    // The open scene is replaced only once the file has loaded: a refused
                    // file leaves it as it was, camera, view and undo included.
                    if (cData.m_bMerge)
                        cData.m_iIncludeFilter &= ~int32_t(kalvex::Scene::LoadData::incCameras);
                    else if (!kalvex::XScene::Current())
                        kalvex::XScene::CreateScene(true);
                    kalvex::XScene *pScene = kalvex::XScene::Current();
                    sSceneRead = sRead;
                    const unsigned iCountBefore = pScene ? pScene->GeometryCount() : 0;
                    const bool bFirstGeometry = !cData.m_bMerge || iCountBefore == 0;
                    bSceneLoad = true;
                    bSucceeded = pScene && pScene->LoadFile(sPath, cData, sRead == sPath ? QString() : sRead, false);
                    if (!bSucceeded)
                        bLoadFailed = true;
                    // A scene opened, or merged into an empty one, sizes the tool to its
                    // meshes as a first mesh import does: a brush kept from another scene
                    // may be many times the size of this one's meshes.
                    else if (bFirstGeometry)
                        if (kalvex::XScene *pLoaded = kalvex::XScene::Current())
                            kalvex::XScene::FitToolSize(pLoaded->BoundingBox());
                    if (kalvex::Scene *pNow = kalvex::Kernel()->Scene(); pNow && pNow->GeometryCount() > 0)
                    {
                        pImported = pNow->Geometry(0);
                        if (bSucceeded && cData.m_bMerge && pNow->GeometryCount() > iCountBefore)
                            pLastImported = pNow->Geometry(pNow->GeometryCount() - 1);
                    }
                    cWidgets.UpdateTitle();
                }
                else if (sSuffix == QLatin1String("OBJ"))
                {
                    // A settings object of this step alone, so that the caller's stays as given.
                    kalvex::Scene::LoadData cObjData(eKind == ImportKind::File, -1, 0);
                    if (!cData.m_bMerge)
                    {
                        // Opening: the open scene is replaced only once the file has given
                        // geometry; a file that fails leaves it as it was, like a scene file.
                        bSceneLoad = true;
                        pImported = kalvex::XScene::ImportAsNewScene(sPath, cObjData, eKind != ImportKind::File);
                        bLoadFailed = bLoadFailed || pImported == nullptr;
                    }
                    else if (kalvex::XScene *pScene = kalvex::XScene::Current())
                    {
                        pImported = pScene->Import(sPath, cObjData, false, eKind != ImportKind::File);
                        if (eKind == ImportKind::File && pImported)
                            pLastImported = pImported;
                    }
                    for (const QString &sMessage : cObjData.DiagnosticMessages())
                        cData.AddDiagnosticMessage(sMessage);
                    bSucceeded = pImported != nullptr;
                    if (!cData.m_bMerge)
                        cWidgets.UpdateTitle();
                }
                else if (eKind != ImportKind::File && sSuffix == QLatin1String("KVX"))
                {
                    // The scene file's first geometry, read through a scene of its own.
                    kalvex::Scene::LoadData cSceneData(false, -1, 0);
                    if (kalvex::XScene *pScene = kalvex::XScene::Current())
                        pImported = pScene->Import(cSceneData, sPath);
                    bSucceeded = pImported != nullptr;
                }
                else
                {
                    if (!cData.m_bMerge)
                        kalvex::XScene::CreateScene(true);
                    const bool bMerge = cData.m_bMerge;
                    cData.m_bMerge = eKind == ImportKind::File;
                    try
                    {
                        if (kalvex::XScene *pScene = kalvex::XScene::Current())
                            pImported = pScene->Import(sPath, cData, true, false);
                        if (bMerge && eKind == ImportKind::File && pImported)
                            pLastImported = pImported;
                    }
                    catch (...)
                    {
                        cData.m_bMerge = bMerge;
                        throw;
                    }
                    cData.m_bMerge = bMerge;
                    bSucceeded = pImported != nullptr;
                    if (!bMerge)
                        cWidgets.UpdateTitle();
                }
            }
            catch (kalvex::Error *pError)
            {
                if (sSceneRead.isEmpty())
                    pError->Report(QString());
                else
                {
                    // One box for a scene file that failed to load, with the cause read off
                    // the file where its header tells it, else the reader's own words.
                    QString sWhy = SceneFileFault(sSceneRead);
                    if (sWhy.isEmpty())
                        sWhy = pError->Message();
                    pError->Discard();
                    CriticalBox(WithReason(FilesTr("Cannot open file: \n%1").arg(sPath), sWhy));
                    ClearHeldButtons();
                }
                bSucceeded = false;
                bLoadFailed = bLoadFailed || bSceneLoad;
            }

            if (pImported && eKind != ImportKind::File && !pTarget)
                delete pImported; // a geometry of another class takes no layers or coordinates
            else if (pImported && eKind != ImportKind::File)
            {
                if (eKind == ImportKind::AsLayer)
                {
                    pTarget->GeometryToLayer(pImported, eMatchMode, cOptions.m_bDeltaToBase, cOptions.m_fTolerance);
                    delete pImported;
                    SetActiveGeometry(pTarget);
                }
                else
                {
                    pTarget->ImportUVs(pImported, eMatchMode, cOptions.m_fTolerance);
                    delete pImported;
                }
                // The undo history does not hold the new layer or coordinates.
                if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
                    pScene->SetDirty(true);
            }
            if (bHandOff && bSucceeded)
                aHandOffDone << sPath;
            if (bUnreadable || bEndCommand)
                break;
        }

        cWidgets.SetWaitCursor(false);
        m_bLastLoadFailed = bLoadFailed || bUnreadable || bEndCommand;
        // The load's "loading..." must not stay in the status bar once it has failed.
        if (m_bLastLoadFailed && eKind == ImportKind::File)
            ShowStatus(FilesTr("ERROR: The file could not be opened; the scene is as it was."), 2);
        if (m_bLastLoadFailed && eKind == ImportKind::File && kalvex::Kernel()->Scene() == pSceneBefore && pSceneBefore &&
            SceneHolds(*pSceneBefore, pActiveBefore))
            SetActiveGeometry(pActiveBefore);
        if (bLoadFailed && bAsk && !bEndCommand)
            continue;
        bFinish = !bLoadFailed && !bEndCommand;
        break;
    }

    if (bFinish)
    {
        cWidgets.DetachToolProperties();
        SelectGeometry(nullptr, false, false);
        cWidgets.ResetSceneWidgets();
        m_cPicker.Clear();
        cWidgets.RestartSaveReminder();
        cWidgets.RedrawView();
        kalvex::Scene *pScene = kalvex::Kernel()->Scene();
        if (eKind == ImportKind::File && pScene && pScene->GeometryCount() == 1)
            SetActiveGeometry(pScene->Geometry(0));
        // An import into a scene that held meshes already makes the mesh it brought in the
        // active one, so that the layer panel shows it instead of going empty.
        else if (eKind == ImportKind::File && cData.m_bMerge && pScene && pLastImported && SceneHolds(*pScene, pLastImported))
            SetActiveGeometry(pLastImported);
        cWidgets.RepaintToolItems();
        if (eKind == ImportKind::AsLayer)
            cWidgets.SetLayerListGeometry(m_pActiveGeometry);
        cWidgets.RefreshLayerDialogs(0);
        cWidgets.RefreshLayerDialogs(1);
        MarkPaintLayersDirty();
        cWidgets.RedrawView();
        cWidgets.UpdateMenuChecks();
    }

    // A hand-off file goes only once its content is in: a failed import keeps the only copy.
    for (const QString &sPath : aHandOffDone)
        QFile::remove(sPath);
    cData.LogDiagnosticMessages();
}

} // namespace GUI
