// Importing mesh files into the scene: through a registered importer or the built-in readers,
// prepared, validated, framed and merged, or handed back detached.
#include "scene/XScene.h"

#include "ScriptWriter.h"
#include "ApplicationResources.h"
#include "Error.h"
#include "FileExtension.h"
#include "sdk/Importer.h"
#include "Kernel.h"
#include "Preferences.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"
#include "render/XCamera.h"
#include "scene/BioImporter.h"
#include "scene/FittedToolSize.h"
#include "scene/ObjImporter.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace kalvex {
namespace {

// Only one high-resolution warning per import and none for meshes with subdivisions.
constexpr unsigned s_iHighResolutionFaces = 150000;
// Validators reject one geometry, stop validating, or reject the whole import.
constexpr int32_t s_iRejectGeometry = 5;
constexpr int32_t s_iStopValidating = 6;
constexpr int32_t s_iRejectAll = 7;

// Validation is on unless something turns it off: without preferences, or without the attribute,
// the answer is true, and only the exact text "false" disables it. Benchmark mode skips it
// whatever the preference says.
bool ValidationWanted()
{
    if (detail::ApplicationServices::Current().IsModeOn(detail::RunMode::Benchmark))
        return false;
    const Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return true;
    const Attribute *pAttribute = pPreferences->AttributeByID(QStringLiteral("Validate meshes on import"));
    return !pAttribute || pAttribute->AsString() != QLatin1String("false");
}

// Every registered importer class but the base itself, newest first.
std::vector<const ClassDesc *> ImporterClasses()
{
    std::vector<const ClassDesc *> aClasses;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != Importer::StaticClass() && pClass->IsDerivedFrom(Importer::StaticClass()))
            aClasses.push_back(pClass);
    return aClasses;
}

// Gives null when the class makes no Importer. The node is released only after the cast succeeded;
// until then pNode owns it and deletes an object of the wrong type.
std::unique_ptr<Importer> NewImporter(const ClassDesc &cClass)
{
    std::unique_ptr<Node> pNode(cClass.CreateInstances(1));
    auto *pImporter = dynamic_cast<Importer *>(pNode.get());
    if (pImporter)
        pNode.release();
    return std::unique_ptr<Importer>(pImporter);
}

// Builds the filter in two strings at once: sAll collects the patterns for the first entry, sList
// gets one entry per extension. An importer for "foo" described as "Foo" yields "All Formats
// (*.kvx *.obj *.bio *.foo);;Foo (*.foo);;".
QString ImportDialogFilter()
{
    QString sAll = XScene::tr("All Formats") + QStringLiteral(" (*.kvx *.obj *.bio");
    QString sList;
    for (const ClassDesc *pClass : ImporterClasses())
    {
        std::unique_ptr<Importer> pImporter = NewImporter(*pClass);
        if (!pImporter)
            continue;
        for (const FileExtension &cExtension : pImporter->SupportedExtensions())
        {
            sList += QStringLiteral("%1 (*.%2);;").arg(cExtension.Description(), cExtension.Extension());
            sAll += QStringLiteral(" *.%1").arg(cExtension.Extension());
        }
    }
    return sAll + QStringLiteral(");;") + sList;
}

// The first registered importer that takes the suffix, after it read the file; null when none.
std::unique_ptr<Importer> ImportThroughPlugin(const QString &sFileName, Scene::LoadData &cData)
{
    const QString sSuffix = QFileInfo(sFileName).suffix().toLower();
    for (const ClassDesc *pClass : ImporterClasses())
    {
        std::unique_ptr<Importer> pImporter = NewImporter(*pClass);
        if (!pImporter || !pImporter->IsSupported(sSuffix))
            continue;
        // The listeners of the open event may answer with another name. The importer reads that
        // one, and the closing event reports the same name.
        const QString sName = Kernel()->TriggerFileEvent(FileEventNotifier::ftReadOpen, sFileName);
        pImporter->Import(sName, cData);
        Kernel()->TriggerFileEvent(FileEventNotifier::ftReadClosed, sName);
        return pImporter;
    }
    return nullptr;
}

// Errors are thrown as pointers to heap objects, so a handler has to catch Error * and call
// Discard when it is done with it, as Validate does.
[[noreturn]] void RefuseImport(const QString &sText)
{
    throw new Error(sText, Error::ecGeneral, "XScene::Import", __FILE__, __LINE__);
}

// Why a built-in reader gave nothing, in words the user can act on: the OBJ reader says why it
// made no level; a level file that gives none is short of memory.
[[noreturn]] void RefuseEmptyRead(const QString &sFileName, const ObjImporter *pObjReader)
{
    if (pObjReader)
    {
        // No case needs a break after RefuseImport, since that never returns. Other failures leave
        // the switch and end in the memory message, as does a call without an OBJ reader.
        switch (pObjReader->LastFailure())
        {
        case ObjImporter::Failure::NotObj:
            RefuseImport(XScene::tr("%1 is not an OBJ file: line %2").arg(sFileName).arg(pObjReader->FailureLine()));
        case ObjImporter::Failure::None:
        case ObjImporter::Failure::Empty:
            RefuseImport(XScene::tr("%1 holds no faces to import").arg(sFileName));
        default:
            break;
        }
    }
    RefuseImport(XScene::tr("Not enough memory to import %1").arg(sFileName));
}

// The built-in readers' levels, each in a geometry of a plain importer's scene.
std::unique_ptr<Importer> ImportThroughReader(const QString &sFileName, bool bLevelFile)
{
    const QFileInfo cInfo(sFileName);
    // These tests come before the readers so that a missing or empty file gets its own message,
    // not the one for a read that produced no levels. The size counts only for a regular file.
    if (!cInfo.exists())
        RefuseImport(XScene::tr("%1 does not exist").arg(sFileName));
    if (cInfo.isFile() && cInfo.size() == 0)
        RefuseImport(XScene::tr("%1 is empty").arg(sFileName));
    QList<XSubdivisionLevel *> aLevels;
    if (bLevelFile)
    {
        aLevels = BioImporter(sFileName).Import(0);
        if (aLevels.isEmpty())
            RefuseEmptyRead(sFileName, nullptr);
    }
    else
    {
        ObjImporter cReader(sFileName);
        aLevels = cReader.Import(0);
        if (aLevels.isEmpty())
            RefuseEmptyRead(sFileName, &cReader);
        // Skipped faces do not fail the import; the user is only told. The first line number is
        // read only when the count is not zero, since front() needs a non-empty list.
        if (const uint64_t iSkipped = cReader.SkippedFaceCount())
            detail::ApplicationServices::Current().MessageBox(
                Kernel::mtWarning, ApplicationTitle(),
                XScene::tr("%1: %2 faces were skipped, since a word on their lines is no vertex index (the first on line %3); "
                           "the rest of the file was imported.")
                    .arg(sFileName)
                    .arg(iSkipped)
                    .arg(cReader.SkippedFaceLines().front()));
    }
    std::unique_ptr<Importer> pImporter(dynamic_cast<Importer *>(Kernel()->CreateClassInstance(Importer::StaticClass())));
    // The index lives outside the try block so that the handler knows how far the handover got.
    qsizetype i = 0;
    try
    {
        for (; i < aLevels.size(); ++i)
            pImporter->AddMesh(aLevels[i]);
    }
    catch (...)
    {
        // The level whose AddMesh threw counts as handed over, so deletion starts after it. With
        // four levels and a throw at index 1, levels 2 and 3 are deleted here and 0 and 1 are left
        // to the importer.
        for (++i; i < aLevels.size(); ++i)
            delete aLevels[i];
        throw;
    }
    return pImporter;
}

// Names the geometry after its level (the level's own name, not the index and face count it
// shows), builds what drawing and sculpting need and lets the
// transformation's listeners refresh.
void Prepare(XGeometry &cGeometry, XSubdivisionLevel &cLevel)
{
    cGeometry.SetName(cLevel.Name(Node::StaticClass()));
    cLevel.BuildAdjacency(false);
    cLevel.RecalculateNormals(true);
}

// Kept apart from Prepare because MergeImport reads the level's bounding box between the two. The
// pivot event fires only for a geometry whose parent is an XTransformation.
void FinishPreparing(XGeometry &cGeometry, XSubdivisionLevel &cLevel)
{
    cLevel.CalculateTCBounds();
    if (auto *pTransformation = dynamic_cast<XTransformation *>(cGeometry.Parent()))
        pTransformation->m_eCenterPivot.Trigger();
}

// Hands the geometry to the validators; their error code says what becomes of the import.
int32_t Validate(XGeometry &cGeometry)
{
    int32_t iCode = 0;
    try
    {
        // Setting the attribute is what runs the validators, and a validator objects by throwing
        // an Error. Its code is the result; 0 means nobody objected. An exception of another type
        // is only logged and leaves the code at 0, so the geometry is kept.
        Kernel()->m_pImportedGeometry.SetValue(&cGeometry, 0);
    }
    catch (Error *pError)
    {
        iCode = pError->Code();
        pError->Discard();
    }
    catch (...)
    {
        Kernel()->Log(QStringLiteral("Exception Error"));
    }
    try
    {
        // The attribute must not go on pointing at a geometry that may be deleted soon. An error
        // thrown during this reset is dropped and does not change the verdict.
        Kernel()->m_pImportedGeometry.SetValue(nullptr, 0);
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    return iCode;
}

// Copies the pointers into a separate list, so that a caller can remove geometries from the scene
// without disturbing its own loop.
std::vector<XGeometry *> GeometriesOf(const Scene &cScene)
{
    std::vector<XGeometry *> aGeometries;
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
        if (auto *pGeometry = dynamic_cast<XGeometry *>(cScene.Geometry(i)))
            aGeometries.push_back(pGeometry);
    return aGeometries;
}

} // namespace

// An empty name asks the user, and a cancelled dialog gives null. Names ending in "kvx" are loaded
// as scenes; all others go to the mesh import below, which takes them as OBJ unless an importer
// claims the suffix.
kalvex::Geometry *XScene::Import(LoadData &cData, const QString &sFileName)
{
    QString sFile = sFileName;
    Preferences *pPreferences = Kernel()->Preferences();
    if (sFile.isEmpty())
    {
        const QString sFolder = pPreferences ? pPreferences->defaultkvxdir.Value() : QString();
        sFile = Kernel()->LoadFileDialog(QStringLiteral("SelectFile"), sFolder, ImportDialogFilter());
        if (sFile.isEmpty())
            return nullptr;
    }
    if (pPreferences)
        pPreferences->defaultkvxdir.SetValue(QFileInfo(sFile).absoluteFilePath(), Attribute::tfSilent);
    if (!sFile.endsWith(QLatin1String("kvx"), Qt::CaseInsensitive))
        return Import(sFile, cData, false, false);

    if (cData.Merge())
    {
        // The old count is the index of the first geometry added: with 3 geometries open, the
        // first merged one is number 3. If the count did not grow, the result is null.
        const unsigned iBefore = GeometryCount();
        if (!LoadFile(sFile, cData, QString(), false))
            return nullptr;
        // The scene this was called on stays current after a merge.
        return GeometryCount() > iBefore ? Geometry(iBefore) : nullptr;
    }

    // A scene file without merging: its first geometry, detached; the open scene is untouched.
    std::unique_ptr<Node> pMade(Kernel()->CreateClassInstance(Scene::StaticClass()));
    std::unique_ptr<XScene> pTemporary(dynamic_cast<XScene *>(pMade.get()));
    if (!pTemporary)
        return nullptr;
    // From here pTemporary alone owns the scene. Without this release both pointers would delete
    // it.
    pMade.release();
    const bool bMerge = cData.Merge();
    // Merging is switched on just for this load. The flag belongs to the caller, so it is put back
    // both after a normal return and before an exception travels on.
    cData.Merge() = true;
    bool bLoaded = false;
    try
    {
        bLoaded = pTemporary->Load(sFile, cData);
    }
    catch (...)
    {
        cData.Merge() = bMerge;
        throw;
    }
    cData.Merge() = bMerge;
    if (!bLoaded || pTemporary->GeometryCount() == 0)
        return nullptr;
    kalvex::Geometry *pGeometry = pTemporary->Geometry(0);
    // The temporary scene is destroyed on return, so the geometry is taken out first and passes to
    // the caller.
    pTemporary->RemoveGeometry(pGeometry);
    return pGeometry;
}

namespace {

// Reads the mesh file through the first registered importer that accepts its suffix, else
// through the built-in level-file or OBJ reader; the importer holds the scene it made.
std::unique_ptr<Importer> ReadMeshFile(const QString &sFileName, Scene::LoadData &cData, bool bLevelFile, bool bDontRecord)
{
    Kernel()->Log(QStringLiteral("Importing file %1\n").arg(sFileName));
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    cServices.SetStatus(QStringLiteral("importing..."), 0);
    // The command is recorded before the file is read, so an import that fails later is in the
    // script too.
    if (detail::IsCommandRecording() && !bDontRecord)
        ScriptWriter::ImportObj(sFileName, cData.Merge());
    try
    {
        // Registered importers come first, even for suffixes the built-in readers know. The
        // level-file flag therefore matters only when no importer accepts the suffix.
        std::unique_ptr<Importer> pImporter = ImportThroughPlugin(sFileName, cData);
        if (!pImporter)
            pImporter = ImportThroughReader(sFileName, bLevelFile);
        return pImporter;
    }
    catch (...)
    {
        // The failure is reported by whoever catches it; "importing..." must not stay.
        cServices.SetStatus(QStringLiteral("ERROR: %1 could not be imported.").arg(QFileInfo(sFileName).fileName()), 2);
        throw;
    }
}

} // namespace

// When merging, the result is the last geometry merged into this scene; otherwise it is the first
// imported one, detached. The importer holds the source scene, so pImporter has to live until the
// merge or detach is over. A null result still ends with the status "done.", while a failed read
// throws.
kalvex::Geometry *XScene::Import(const QString &sFileName, LoadData &cData, bool bLevelFile, bool bDontRecord)
{
    std::unique_ptr<Importer> pImporter = ReadMeshFile(sFileName, cData, bLevelFile, bDontRecord);
    XScene *pSource = dynamic_cast<XScene *>(pImporter->SceneCreatedByImporter());
    kalvex::Geometry *pResult = nullptr;
    if (cData.Merge())
        pResult = pSource ? MergeImport(*pSource, cData, bLevelFile) : nullptr;
    else if (pSource && pSource->GeometryCount() > 0)
        pResult = DetachFirstImport(*pSource);
    detail::ApplicationServices::Current().SetStatus(QStringLiteral("done."), 0);
    return pResult;
}

// The file is read completely before CreateScene is called, so a read that throws, or gives no
// geometry, leaves the open scene in place.
kalvex::Geometry *XScene::ImportAsNewScene(const QString &sFileName, LoadData &cData, bool bDontRecord)
{
    std::unique_ptr<Importer> pImporter = ReadMeshFile(sFileName, cData, false, bDontRecord);
    XScene *pSource = dynamic_cast<XScene *>(pImporter->SceneCreatedByImporter());
    kalvex::Geometry *pResult = nullptr;
    // The open scene goes only once the file gave geometry to take its place.
    if (pSource && pSource->GeometryCount() > 0)
        pResult = CreateScene(true)->MergeImport(*pSource, cData, false);
    detail::ApplicationServices::Current().SetStatus(QStringLiteral("done."), 0);
    return pResult;
}

void XScene::FitToolSize(const AxisAlignedBoundingBox &cBox)
{
    // An empty box has no size to derive a tool size from, so the current one stays.
    if (!cBox.IsEmpty())
        detail::InterfaceServices::Current().SetCurrentToolSize(detail::FittedToolSize(cBox));
}

kalvex::Geometry *XScene::DetachFirstImport(XScene &cSource)
{
    auto *pGeometry = dynamic_cast<XGeometry *>(cSource.Geometry(0));
    if (!pGeometry)
        return nullptr;
    // Units are applied before the level is prepared, so that normals and bounds are computed from
    // the converted geometry.
    ApplyImportUnits(pGeometry);
    XSubdivisionLevel *pLevel = pGeometry->GetActiveLevel();
    if (!pLevel)
        return nullptr;
    Prepare(*pGeometry, *pLevel);
    FinishPreparing(*pGeometry, *pLevel);
    // Once removed, the geometry is no longer reached through the source scene and belongs to the
    // caller. On the early returns above it stays with the source.
    cSource.RemoveGeometry(pGeometry, true);
    return pGeometry;
}

// Works in stages on the source scene: prepare and validate each geometry, delete the rejected
// ones, check the rest, frame the camera, then merge. The open scene receives geometry only in the
// last stage, so a return before it adds nothing.
kalvex::Geometry *XScene::MergeImport(XScene &cSource, LoadData &cData, bool bLevelFile)
{
    // Taken before the merge, which changes the count this answer depends on.
    const bool bFirstImport = GeometryCount() == 0;
    AxisAlignedBoundingBox cBox;
    bool bValidate = ValidationWanted();
    std::vector<XGeometry *> aRejected;
    const std::vector<XGeometry *> aImported = GeometriesOf(cSource);
    for (XGeometry *pGeometry : aImported)
    {
        XSubdivisionLevel *pLevel = pGeometry->GetActiveLevel();
        if (!pLevel)
            continue;
        if (!bLevelFile)
            ApplyImportUnits(pGeometry);
        Prepare(*pGeometry, *pLevel);
        // Read after the units are applied, so the framing fits the converted size. Empty boxes
        // are left out of the union.
        const AxisAlignedBoundingBox cLevelBox = pLevel->BoundingBox();
        if (!cLevelBox.IsEmpty())
            cBox.Extend(cLevelBox);
        FinishPreparing(*pGeometry, *pLevel);
        // Stopping validation does not stop preparation. If the second of three geometries answers
        // with the stop code, it is kept, and the third is still prepared but not shown to the
        // validators.
        if (!bValidate)
            continue;
        const int32_t iCode = Validate(*pGeometry);
        if (iCode == s_iRejectGeometry)
            aRejected.push_back(pGeometry);
        else if (iCode == s_iStopValidating)
            bValidate = false;
        else if (iCode == s_iRejectAll)
        {
            // The list is replaced, not extended: a geometry rejected earlier is already in it,
            // and a second entry would delete it twice. Leaving the loop at once is fine, since
            // none of the remaining geometries will be kept.
            aRejected = aImported;
            break;
        }
    }
    for (XGeometry *pGeometry : aRejected)
    {
        // Removed before it is deleted, so the source scene never holds a pointer to a dead
        // geometry when it is walked below.
        cSource.RemoveGeometry(pGeometry, true);
        delete pGeometry;
    }

    kalvex::Geometry *pLast = nullptr;
    const bool bWarn = detail::HighResolutionWarningOn() &&
                       !detail::ApplicationServices::Current().IsModeOn(detail::RunMode::Benchmark);
    for (unsigned i = 0; i < cSource.GeometryCount(); ++i)
    {
        auto *pGeometry = dynamic_cast<XGeometry *>(cSource.Geometry(i));
        // One unusable geometry, of another type or with a single level that is not active, ends
        // the whole import before anything is merged.
        if (!pGeometry || (pGeometry->LevelCount() == 1 && !pGeometry->GetActiveLevel()))
            return nullptr;
        // The limit itself passes: 150000 faces give no warning, 150001 do. A mesh with several
        // levels is exempt, whatever its size.
        if (bWarn && pGeometry->LevelCount() == 1 && pGeometry->GetActiveLevel()->FaceCount() > s_iHighResolutionFaces)
            detail::ApplicationServices::Current().OneTimeMessageBox(
                Kernel::mtWarning, tr("Warning"),
                tr("You are importing a high resolution mesh with no subdivisions into Kalvex, which may not yield optimal "
                   "performance.<p>To improve performance, import a lower resolution version of the mesh and add the detail "
                   "with <b>Add New Subdivision Level</b> in the <b>Mesh</b> menu."));
        pLast = pGeometry;
    }

    // Framing and tool sizing need a box to work on: nothing else was imported.
    if (!cBox.IsEmpty())
    {
        const Preferences *pPreferences = Kernel()->Preferences();
        // Without preferences the camera frames the import only when the scene was empty.
        const bool bFocusEmpty = pPreferences ? pPreferences->focuswhenempty.Value() : true;
        const bool bFocusNotEmpty = pPreferences ? pPreferences->focuswhennotempty.Value() : false;
        auto *pCamera = dynamic_cast<XCamera *>(ActiveCamera());
        // The second preference is not tied to a filled scene: when it is on, a first import is
        // framed too, even with the first preference off.
        if (pCamera && ((bFirstImport && bFocusEmpty) || bFocusNotEmpty))
            pCamera->Focus(cBox.Center(), cBox.Size());
        if (bFirstImport)
            FitToolSize(cBox);
    }
    // Done after the loops above, which still need the geometries in the source scene. The pointer
    // returned at the end was taken from that scene, so it relies on the merge moving geometries,
    // not copying them.
    MergeScene(*this, cSource, cData);
    detail::DialogServices::Current().ShowPropertiesType(QStringLiteral("Brush"));
    // Steps made before the import can no longer be undone, and the import itself adds none here.
    // The scene is marked as changed instead.
    detail::InterfaceServices::Current().ClearUndoHistory();
    SetDirty(true);
    return pLast;
}

} // namespace kalvex
