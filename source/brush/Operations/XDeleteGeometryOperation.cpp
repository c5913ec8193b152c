/*
 * Removes marked geometries from the scene and brings them back, one call undoing the other. In
 * memory the removed geometries hang below their parent nodes, which the operation owns; when it
 * is stored, each goes into a temporary file of its own and the nodes are deleted. Reading the
 * operation puts the geometries straight back into the scene, so the execution that follows only
 * has to find them by identifier and mark them again. The list of removed identifiers decides the
 * direction, and its order must match the parents and the file names.
 */
#include "brush/Operations/XDeleteGeometryOperation.h"

#include "Error.h"
#include "Kernel.h"
#include "Material.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "StoreStream.h"
#include "Stream.h"
#include "Transformation.h"
#include "foundation/TempFileName.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "objectmodel/XStream.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace Operations {

namespace {

void Log(const QString &sText)
{
    kalvex::detail::ApplicationServices::Current().Log(sText);
}

/// The scene geometry that carries exactly this identifier (the scene's look-up answers its
/// first geometry for 0, whatever that one's identifier).
kalvex::XGeometry *GeometryWithID(int64_t iID)
{
    // The look-up takes an int, so the range is checked before the cast: 2147483648 is refused
    // here instead of turning into a different identifier.
    if (iID <= 0 || iID > INT32_MAX)
        return nullptr;
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(kalvex::XScene::GeometryByID(int(iID)));
    return pGeometry && pGeometry->GeometryID() == iID ? pGeometry : nullptr;
}

/// Removes and deletes the node's first child of the registered class name.
void DeleteFirstChildNamed(const kalvex::TreeNode &cParent, const QString &sClassName)
{
    for (kalvex::TreeNode *pChild = cParent.FirstChild(); pChild; pChild = pChild->NextSibling())
        if (pChild->RuntimeClass()->Name() == sClassName)
        {
            cParent.RemoveChild(pChild);
            delete pChild;
            // Leaving at once matters: the loop would otherwise read the next sibling from the
            // deleted node.
            return;
        }
}

QString TemporaryFolder()
{
    // Both the writing of files and the check on reading ask here, so a file is recognised only
    // while the setting still leads to the same folder.
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const QString sFolder = pPreferences ? pPreferences->temppath.Value() : QString();
    return sFolder.isEmpty() ? QDir::tempPath() : sFolder;
}

/// Only files this record makes are read back and deleted: "tmp…​.tmp" directly in the
/// temporary folder. A name from a damaged record never reaches another file.
bool IsOwnTemporaryFile(const QString &sFileName)
{
    const QFileInfo cFile(sFileName);
    // Canonical paths are compared so that two spellings of one folder, for instance through a
    // symbolic link, count as equal.
    return cFile.fileName().startsWith(QStringLiteral("tmp")) && cFile.fileName().endsWith(QStringLiteral(".tmp")) &&
           QFileInfo(cFile.absolutePath()).canonicalFilePath() == QFileInfo(TemporaryFolder()).canonicalFilePath();
}

std::unique_ptr<kalvex::Stream> NewFileStream()
{
    std::unique_ptr<kalvex::Node> pNode(kalvex::Kernel()->CreateClassInstance(kalvex::Stream::StaticClass()));
    auto *pStream = dynamic_cast<kalvex::Stream *>(pNode.get());
    if (!pStream)
        throw new kalvex::Error(QStringLiteral("No stream class registered"), kalvex::Error::ecGeneral,
                                "Operations::XDeleteGeometryOperation::Serialize", __FILE__, __LINE__);
    // Ownership moves to the typed pointer only after the cast succeeded; on the throw above, the
    // first pointer still frees the node.
    pNode.release();
    return std::unique_ptr<kalvex::Stream>(pStream);
}

/// Mesh renderers come back from a file without the mesh they draw.
void RelinkRenderers(const kalvex::XGeometry &cGeometry)
{
    // Covers the direct children of each level; a renderer nested deeper is not reached.
    for (unsigned l = 0; l < cGeometry.LevelCount(); ++l)
        if (XSubdivisionLevel *pLevel = cGeometry.GetLevel(l))
            for (kalvex::TreeNode *pChild = pLevel->FirstChild(); pChild; pChild = pChild->NextSibling())
                if (auto *pRenderer = dynamic_cast<kalvex::MeshRenderer *>(pChild))
                    pRenderer->SetMesh(pLevel);
}

/// Writes the geometry below the transformation into its own new stream file: the material's
/// name, then the geometry. The geometry keeps its material. False when the file is not
/// complete.
bool WriteGeometryFile(const QString &sFileName, kalvex::TreeNode &cParent)
{
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(cParent.ChildByClass(kalvex::Geometry::StaticClass(), 0u));
    std::unique_ptr<kalvex::Stream> pFile = NewFileStream();
    pFile->Open(sFileName, true, 0, true);
    kalvex::Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
    if (pGeometry)
    {
        // The material stays in the scene: the file names it and only the geometry goes in.
        pGeometry->SetMaterial(nullptr);
        *pFile << (pMaterial ? pMaterial->Name() : QString());
        pFile->WritePointer(pGeometry);
    }
    bool bDone = false;
    try
    {
        // Closing can itself throw, so it runs inside the try block and the material is given back
        // on both ways out.
        bDone = pFile->Close();
        // A write that fell short (a full disk) marks the file stream.
        if (const auto *pFileStream = dynamic_cast<const kalvex::XStream *>(pFile.get()))
            bDone = bDone && !pFileStream->m_bError;
    }
    catch (kalvex::Error *)
    {
        if (pGeometry)
            pGeometry->SetMaterial(pMaterial);
        // Passes the same error object on; StoreRemoved takes its message and discards it.
        throw;
    }
    if (pGeometry)
        pGeometry->SetMaterial(pMaterial);
    // The size is asked after closing, from a new QFileInfo, so it describes the finished file.
    return bDone && QFileInfo(sFileName).size() > 0;
}

/// Reads a geometry file back; null (logged) when it is missing or unreadable. The file is
/// deleted once it was read.
kalvex::XGeometry *ReadGeometryFile(const QString &sFileName)
{
    // A refused name is logged like a missing file, and the file it names is neither opened nor
    // deleted.
    if (!IsOwnTemporaryFile(sFileName) || !QFileInfo::exists(sFileName))
    {
        Log(QStringLiteral("Removed geometry file %1 not found\n").arg(sFileName));
        return nullptr;
    }
    kalvex::XGeometry *pGeometry = nullptr;
    try
    {
        // The stream belongs to the try block, so it is destroyed, also after an error, before the
        // file is removed below.
        std::unique_ptr<kalvex::Stream> pFile = NewFileStream();
        pFile->Open(sFileName, false, 0, true);
        // Same order as in WriteGeometryFile: material name first, then the geometry.
        QString sMaterial;
        *pFile >> sMaterial;
        kalvex::Node *pNode = pFile->ReadPointer();
        pGeometry = dynamic_cast<kalvex::XGeometry *>(pNode);
        // The material is looked up by name in the current scene; when the name is empty or no
        // longer known, the geometry stays as it was read.
        if (pGeometry && !sMaterial.isEmpty())
            if (kalvex::Material *pMaterial = kalvex::XScene::MaterialByName(sMaterial))
                pGeometry->SetMaterial(pMaterial);
        pFile->Close();
    }
    catch (kalvex::Error *pError)
    {
        Log(QStringLiteral("Removed geometry file %1 could not be read: %2\n").arg(sFileName, pError->Message()));
        pError->Discard();
        pGeometry = nullptr;
    }
    if (!pGeometry)
        Log(QStringLiteral("Removed geometry file %1 holds no geometry\n").arg(sFileName));
    // Reached after a failed read too, so a file serves for one attempt; storing the operation
    // again makes new files.
    QFile::remove(sFileName);
    return pGeometry;
}

} // namespace

XDeleteGeometryOperation::XDeleteGeometryOperation() = default;

XDeleteGeometryOperation::~XDeleteGeometryOperation()
{
    // Still filled when the operation goes away while it holds removed geometries. Slots already
    // handed over are null, which delete accepts.
    for (kalvex::TreeNode *pParent : m_aRemovedParents)
        delete pParent;
}

void XDeleteGeometryOperation::MarkForDeletion(kalvex::Geometry *pGeometry)
{
    if (!dynamic_cast<kalvex::XGeometry *>(pGeometry))
        return;
    const int64_t iID = pGeometry->GeometryID();
    // Add appends, so the list is sorted again before each binary search. Marking 7, 3 and 7 again
    // leaves two entries: the third call sorts to 3, 7 and finds the 7.
    std::sort(m_aMarked.begin(), m_aMarked.end());
    if (!std::binary_search(m_aMarked.begin(), m_aMarked.end(), iID))
        m_aMarked.Add(iID);
}

bool XDeleteGeometryOperation::ExecuteAndInvert()
{
    // With 3 and 7 marked, the first call removes them and lists their identifiers, the second
    // restores and marks them again, the third removes them once more.
    if (m_aRemovedIDs.ItemCount() == 0)
        Remove();
    else
        Restore();
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    return true;
}

void XDeleteGeometryOperation::Remove()
{
    kalvex::XScene *pScene = kalvex::XScene::Current();
    for (const int64_t iID : m_aMarked)
    {
        // Without a scene every mark ends up logged as not found, and the marks are still cleared
        // at the end.
        kalvex::XGeometry *pGeometry = pScene ? GeometryWithID(iID) : nullptr;
        if (!pGeometry)
        {
            Log(QStringLiteral("Geometry %1 to remove not found\n").arg(iID));
            continue;
        }
        DeleteFirstChildNamed(*pGeometry, QStringLiteral("SkeletonReference"));
        for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
            if (kalvex::SubdivisionLevel *pLevel = pGeometry->Level(l))
                DeleteFirstChildNamed(*pLevel, QStringLiteral("MeshBoneData"));
        // The identifier is listed before the geometry leaves the scene; if the list cannot take
        // it, the geometry stays where it is.
        if (m_aRemovedIDs.Add(pGeometry->GeometryID()) == ~uint32_t(0))
            continue;
        // Comes before RemoveGeometry, while the geometry still belongs to the scene.
        kalvex::detail::InterfaceServices::Current().SelectGeometry(pGeometry, false, true);
        // The geometry has to survive this call, since its parent is read next and kept as the
        // owner for a later restore.
        pScene->RemoveGeometry(pGeometry, false);
        if (m_aRemovedParents.Add(pGeometry->Parent()) == ~uint32_t(0))
            m_aRemovedIDs.SetItemCount(m_aRemovedIDs.ItemCount() - 1);
    }
    // Restore rebuilds the marks from the removed identifiers.
    m_aMarked.Clear();
}

void XDeleteGeometryOperation::Restore()
{
    // The geometries were put back into the scene when the record was read; a record
    // executed again without being stored still holds them.
    PutBackHeld();
    m_aMarked.Clear();
    bool bFirst = true;
    for (const int iID : m_aRemovedIDs)
    {
        kalvex::XGeometry *pGeometry = GeometryWithID(iID);
        if (!pGeometry)
        {
            Log(QStringLiteral("Removed geometry %1 did not come back\n").arg(iID));
            continue;
        }
        // Only geometries that really came back are marked, so the next removal does not look for
        // the lost ones.
        m_aMarked.Add(iID);
        // The first geometry found becomes active, not simply the first listed: if 3 is missing
        // and 7 came back, 7 is chosen.
        if (bFirst)
            kalvex::detail::InterfaceServices::Current().SetActiveGeometry(pGeometry);
        bFirst = false;
    }
    // Emptying this list is what makes the next ExecuteAndInvert remove again.
    m_aRemovedIDs.Clear();
}

void XDeleteGeometryOperation::PutBackHeld()
{
    kalvex::XScene *pScene = kalvex::XScene::Current();
    if (!pScene)
        return;
    for (uint32_t i = 0; i < m_aRemovedParents.ItemCount(); ++i)
        if (kalvex::TreeNode *pParent = m_aRemovedParents[i])
        {
            auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pParent->ChildByClass(kalvex::Geometry::StaticClass(), 0u));
            auto *pTransformation = dynamic_cast<kalvex::Transformation *>(pParent);
            // An entry lacking either part is passed over and stays in the list, so the operation
            // goes on owning it.
            if (!pGeometry || !pTransformation)
                continue;
            // Detached first, because the scene receives geometry and transformation as two
            // separate arguments.
            pParent->RemoveChild(pGeometry);
            pScene->AddGeometry(pGeometry, pTransformation);
            // Gives up ownership, so the destructor does not delete a node the scene now uses. The
            // slot is only nulled here, which keeps the indices valid during the loop.
            m_aRemovedParents[i] = nullptr;
        }
    m_aRemovedParents.Remove(static_cast<kalvex::TreeNode *>(nullptr));
}

void XDeleteGeometryOperation::Serialize(kalvex::Stream &cStream)
{
    if (cStream.IsStoring())
    {
        // The identifiers must precede the file names: ReadRemoved takes one name from the stream
        // per identifier.
        cStream << m_aRemovedIDs << m_aMarked;
        StoreRemoved(cStream);
        return;
    }
    cStream >> m_aRemovedIDs >> m_aMarked;
    // Puts the geometries into the scene already; the identifiers stay listed, so the next
    // execution takes the Restore branch.
    ReadRemoved(cStream);
}

void XDeleteGeometryOperation::StoreRemoved(kalvex::Stream &cStream)
{
    // Every file is complete before any geometry is deleted: when one cannot be written the
    // record is not stored, the files go and the geometries return to the scene, so nothing
    // the user removed is lost.
    const QString sFolder = TemporaryFolder();
    std::vector<QString> aFiles;
    QString sFailure;
    for (kalvex::TreeNode *pParent : m_aRemovedParents)
    {
        QString sFile = kalvex::TempFileName(sFolder, QStringLiteral("tmp"));
        if (sFile.isEmpty())
        {
            sFailure = tr("No temporary file can be created in %1").arg(sFolder);
            break;
        }
        // Noted before writing starts, so a half-written file is also deleted on failure.
        aFiles.push_back(sFile);
        try
        {
            // An empty slot counts as a failure, since skipping it would shift the file names
            // against the identifiers.
            if (!pParent || !WriteGeometryFile(sFile, *pParent))
                sFailure = tr("The removed geometry could not be written to %1").arg(sFile);
        }
        catch (kalvex::Error *pError)
        {
            sFailure = tr("The removed geometry could not be written to %1: %2").arg(sFile, pError->Message());
            pError->Discard();
        }
        if (!sFailure.isEmpty())
            break;
    }
    if (!sFailure.isEmpty())
    {
        for (const QString &sFile : aFiles)
            QFile::remove(sFile);
        PutBackHeld();
        // The geometries are no longer held as removed, so their identifiers must not steer the
        // next execution into Restore.
        m_aRemovedIDs.Clear();
        // The identifiers are already in the stream without their file names, so the caller has to
        // learn that this record is incomplete.
        throw new kalvex::Error(sFailure, kalvex::Error::ecGeneral, "Operations::XDeleteGeometryOperation::Serialize",
                                __FILE__, __LINE__);
    }
    for (uint32_t i = 0; i < m_aRemovedParents.ItemCount(); ++i)
    {
        // The first loop added one name per parent, so index i means the same geometry in both
        // lists.
        cStream << aFiles[i];
        delete m_aRemovedParents[i];
        m_aRemovedParents[i] = nullptr;
    }
    m_aRemovedParents.Clear();
}

void XDeleteGeometryOperation::ReadRemoved(kalvex::Stream &cStream)
{
    kalvex::XScene *pScene = kalvex::XScene::Current();
    for (const int iID : m_aRemovedIDs)
    {
        QString sFile;
        // Read before anything can fail, so that a lost geometry does not shift the names of those
        // after it.
        cStream >> sFile;
        kalvex::XGeometry *pGeometry = ReadGeometryFile(sFile);
        if (!pGeometry)
            continue;
        // Restore searches by the old identifier, so it is set before the geometry enters the
        // scene.
        pGeometry->RestoreGeometryID(iID);
        // Fetched before the geometry is detached, as the link to its parent is gone afterwards.
        auto *pTransformation = dynamic_cast<kalvex::Transformation *>(pGeometry->Parent());
        if (kalvex::TreeNode *pParent = pGeometry->Parent())
            pParent->RemoveChild(pGeometry);
        RelinkRenderers(*pGeometry);
        if (pScene)
            pScene->AddGeometry(pGeometry, pTransformation);
        else
        {
            // With no scene to take them, both are deleted here, separately because the geometry
            // was already detached.
            delete pTransformation;
            delete pGeometry;
        }
    }
}

} // namespace Operations
