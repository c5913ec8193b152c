/*
 * Keeps a selection set's faces per mesh, reads and writes them with the scene, and shows or hides
 * them. Reading resolves each mesh by reference or, in older files, by level identifier, and then
 * drops the face indices that mesh does not have. Showing and hiding leaves the wanted state on
 * the meshes and stores one operation that lists the levels concerned. The active flag is copied
 * between sets but not written to the stream.
 */
#include "scene/SelectionSet.h"

#include "LogFile.h"
#include "Mesh.h"
#include "Stream.h"
#include "StoreStream.h"
#include "SubdivisionLevel.h"
#include "brush/Operations/HideFaceOperation.h"
#include "mesh/XMesh.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "objectmodel/XStream.h"

namespace kalvex {

namespace {

/// Sets with tree node first and meshes as node references from this version on.
constexpr int s_iMeshReferenceVersion = 355;

/// Keeps only the faces that the mesh has; answers how many were dropped.
uint32_t DropFacesBeyond(const Mesh &cMesh, Store<unsigned int> &aFaces)
{
    // Compacts in place, which works because iKept never passes i. With 6 faces, the list 2, 9, 5
    // becomes 2, 5 and the answer is 1.
    const unsigned iFaceCount = cMesh.FaceCount();
    uint32_t iKept = 0;
    for (uint32_t i = 0; i < aFaces.ItemCount(); ++i)
        if (aFaces[i] < iFaceCount)
            aFaces[iKept++] = aFaces[i];
    const uint32_t iDropped = aFaces.ItemCount() - iKept;
    aFaces.SetItemCount(iKept);
    return iDropped;
}

} // namespace

SelectionSet::SelectionSet(const QString &sName)
{
    TreeNode::SetName(sName);
    LoadTemplate(QString(), false);
}

SelectionSet::SelectionSet(const SelectionSet &cOther)
    : Node(), TreeNode(), m_aMeshInfos(cOther.m_aMeshInfos), m_bActive(cOther.m_bActive)
{
    TreeNode::SetName(cOther.Name());
    // The value is assigned directly because SetVisible would store a hide operation just for
    // making a copy.
    m_cVisible = cOther.m_cVisible.Value();
    m_cLocked = cOther.m_cLocked.Value();
}

SelectionSet &SelectionSet::operator=(const SelectionSet &cOther)
{
    if (this == &cOther)
        return *this;
    TreeNode::SetName(cOther.Name());
    m_cVisible = cOther.m_cVisible.Value();
    m_cLocked = cOther.m_cLocked.Value();
    m_aMeshInfos = cOther.m_aMeshInfos;
    m_bActive = cOther.m_bActive;
    return *this;
}

SelectionSet::~SelectionSet() = default;

// There is no search for an existing info, so adding the same mesh twice gives two entries.
SelectionSet::MeshInfo *SelectionSet::AddMesh(Mesh *pMesh)
{
    auto pInfo = std::make_shared<MeshInfo>();
    pInfo->m_pMesh = pMesh;
    m_aMeshInfos.append(pInfo);
    return pInfo.get();
}

void SelectionSet::SetName(const QString &sName)
{
    TreeNode::SetName(sName);
}

void SelectionSet::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
}

void SelectionSet::Serialize(Stream &cStream)
{
    // Version 355 itself already has the new layout; 354 is the last with the old one. The tree
    // node must be handled on the matching side of the infos, or everything after it is read from
    // the wrong place.
    const bool bMeshReferences = !cStream.IsOlderThan(s_iMeshReferenceVersion);
    if (bMeshReferences)
        TreeNode::Serialize(cStream);
    if (cStream.IsStoring())
    {
        cStream << int32_t(m_aMeshInfos.size());
        for (const auto &pInfo : m_aMeshInfos)
        {
            cStream.WritePointer(pInfo->m_pMesh);
            cStream << pInfo->m_aFaces;
        }
    }
    else
        ReadMeshInfos(cStream, !bMeshReferences);
    if (!bMeshReferences)
        TreeNode::Serialize(cStream);
}

void SelectionSet::ReadMeshInfos(Stream &cStream, bool bByLevelID)
{
    int32_t iCount = 0;
    cStream >> iCount;
    // The sign is tested before the cast below, which would turn -1 into a huge unsigned number.
    // The 64-bit product cannot overflow for any count.
    if (iCount < 0)
        cStream.ReportCorruption();
    // Each info takes at least its mesh (4 bytes) and its face count (4 bytes).
    cStream.RequireBytes(uint64_t(iCount) * 8);
    // Level identifiers of a merged file name the file's geometries, not the open scene's.
    const auto *pFileStream = dynamic_cast<const XStream *>(&cStream);
    const bool bMerging = pFileStream && pFileStream->m_bMerging;

    // Only this set's list is emptied; copies that share the infos keep them.
    m_aMeshInfos.clear();
    uint32_t iDropped = 0;
    for (int32_t i = 0; i < iCount; ++i)
    {
        Mesh *pMesh = nullptr;
        if (bByLevelID)
        {
            // The identifier is read even when merging, to keep the stream in step; the mesh then
            // stays null.
            const int32_t iLevelID = cStream.ReadInt();
            if (!bMerging)
                pMesh = detail::SceneServices::Current().LevelByID(iLevelID);
        }
        else
            pMesh = dynamic_cast<Mesh *>(cStream.ReadPointer());
        auto pInfo = std::make_shared<MeshInfo>();
        pInfo->m_pMesh = pMesh;
        // The faces must be read for a null mesh too, since the next info follows them. Such an
        // info is kept with its indices unchecked, as there is no face count to compare with.
        cStream >> pInfo->m_aFaces;
        if (pMesh)
            iDropped += DropFacesBeyond(*pMesh, pInfo->m_aFaces);
        m_aMeshInfos.append(pInfo);
    }
    if (iDropped > 0)
        utils::LogFile::Log(QStringLiteral("Selection set %1: dropped %2 face indices beyond their meshes\n")
                                .arg(Name())
                                .arg(iDropped));
}

void SelectionSet::SetVisible(bool bVisible)
{
    Operations::HideFaceOperation cOperation;
    for (const auto &pInfo : m_aMeshInfos)
    {
        auto *pMesh = dynamic_cast<XMesh *>(pInfo->m_pMesh);
        const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(pInfo->m_pMesh);
        // A null mesh fails both casts, so infos whose mesh was not found are passed over here.
        if (!pMesh || !pLevel)
            continue;
        // The operation is given only the level's identifier; the faces and their new state wait
        // in the mesh's own list, which is emptied first so that no earlier entries remain.
        cOperation.AddLevel(detail::SceneServices::Current().LevelID(pLevel));
        Store<FaceVisibilityInfo> &aPending = pMesh->m_aFaceVisibility;
        aPending.Clear();
        const uint8_t iFlag = bVisible ? 1 : 0;
        for (uint32_t i = 0; i < pInfo->m_aFaces.ItemCount(); ++i)
            aPending.Add(FaceVisibilityInfo{pInfo->m_aFaces[i], iFlag, {0, 0, 0}});
    }
    // Stored once after the loop, so that all levels form a single undo step.
    detail::InterfaceServices::Current().StoreOperation(&cOperation, true, false, true);
    // The base version is called by name, as an unqualified call would come back here.
    TreeNode::SetVisible(bVisible);
}

} // namespace kalvex
