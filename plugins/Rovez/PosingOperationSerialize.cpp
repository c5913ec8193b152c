// The undo record of a posing operation: 26 fields in a fixed order, written and read by the
// same code. Every count read back is checked against the bytes left before anything is
// sized for it, so that a damaged record is reported as corrupt instead of executed.
#include "PosingOperation.h"

#include "Kernel.h"
#include "Mesh.h"
#include "Pose.h"
#include "Stream.h"
#include "StreamCounts.h"

#include <type_traits>

namespace kalvex {

namespace {

static_assert(std::is_trivially_copyable_v<MeshBoneData::VertexData> && sizeof(MeshBoneData::VertexData) == 20);
static_assert(std::is_trivially_copyable_v<MeshBoneData::PaintedChange> && sizeof(MeshBoneData::PaintedChange) == 8);
static_assert(std::is_trivially_copyable_v<MeshBoneData::SavedRecord> && sizeof(MeshBoneData::SavedRecord) == 24);

/// Bytes of one stored joint state: dual quaternion, pending and accumulated matrices, rest
/// pivot, transform kind, then reserved zero bytes.
constexpr uint64_t s_iJointStateBytes = 208;
constexpr uint64_t s_iReservedBytes = 32;
static_assert(sizeof(DualQuaternion) + 2 * sizeof(Matrix) + sizeof(Vector) + 4 + s_iReservedBytes == s_iJointStateBytes);

/// The least bytes of one entry of each list, for the checks before a list is sized.
constexpr uint64_t s_iMeshShapeBytes = 4 + 4 + 4;        // reference, two counts
constexpr uint64_t s_iMeshWeightsBytes = 4 + 4 + 1;      // reference, count, flag
constexpr uint64_t s_iMeshRecordBytes = 4 + 8 + 2 * 64 + 2 * 32 + 4; // name length, ints, matrices, level count
constexpr uint64_t s_iLevelRecordBytes = 4 + 4 + 4 + 4;  // level, two counts, entry count
constexpr uint64_t s_iParentEntryBytes = 1 + 4;          // joint, count
constexpr uint64_t s_iJointRecordBytes = 8 + 2 * 64 + 4 + 12 + 32 + 1 + 4 + 1 + 4;
constexpr uint64_t s_iPaintedBytes = 3 * 4;              // three counts
constexpr uint64_t s_iTextBytes = 4;                     // a text's length

/// Each field in turn, written or read.
template <class... T>
void Fields(Stream &cStream, T &...aFields)
{
    ((void)(cStream == aFields), ...);
}

/// A count followed by that many entries of at least iEntryBytes each; the entries are then
/// read by the caller.
int32_t ReadEntryCount(Stream &cStream, uint64_t iEntryBytes)
{
    const int32_t iCount = detail::ReadCount(cStream);
    cStream.RequireBytes(uint64_t(iCount) * iEntryBytes);
    return iCount;
}

/// A mesh reference; one read back as null (deleted since, or damaged) is logged once here,
/// and the kinds skip it.
void MeshReference(Stream &cStream, Mesh *&pMesh, const char *pList)
{
    cStream == pMesh;
    if (!cStream.IsStoring() && !pMesh)
        Kernel()->Log(QStringLiteral("PosingOperation: a mesh of the %1 list is gone; its entry is skipped\n")
                          .arg(QLatin1String(pList)));
}

void SerializeJointState(Stream &cStream, JointState &cState)
{
    Fields(cStream, cState.m_qTransformation, cState.m_mTransformation, cState.m_mAccumulated, cState.m_vPivot,
        cState.m_iTransformKind);
    if (cStream.IsStoring())
    {
        const char aZeros[s_iReservedBytes] = {};
        cStream.Write(aZeros, s_iReservedBytes);
    }
    else
        detail::SkipBytes(cStream, s_iReservedBytes);
}

/// A list whose entries each serialise themselves, behind a checked count.
template <class T, class F>
void SerializeList(Stream &cStream, QVector<T> &aList, uint64_t iEntryBytes, F fEntry)
{
    if (cStream.IsStoring())
    {
        cStream << int32_t(aList.size());
        for (T &cEntry : aList)
            fEntry(cEntry);
        return;
    }
    QVector<T> aRead(ReadEntryCount(cStream, iEntryBytes));
    for (T &cEntry : aRead)
        fEntry(cEntry);
    aList = std::move(aRead);
}

void SerializeTexts(Stream &cStream, QVector<QString> &aTexts)
{
    SerializeList(cStream, aTexts, s_iTextBytes, [&](QString &s) { cStream == s; });
}

void SerializeLevel(Stream &cStream, LevelRecord &cLevel)
{
    cStream == cLevel.m_iLevel;
    detail::SerializeArray(cStream, cLevel.m_aColors);
    detail::SerializeArray(cStream, cLevel.m_aJointSlots);
    SerializeList(cStream, cLevel.m_aParentWeightEntries, s_iParentEntryBytes, [&](MeshBoneData::ParentWeights &e) {
        cStream == e.m_iBone;
        detail::SerializeArray(cStream, e.m_aWeights);
    });
}

void SerializeMeshRecord(Stream &cStream, MeshRecord &cMesh)
{
    Fields(cStream, cMesh.m_sName, cMesh.m_iLastModifiedLevel, cMesh.m_iReferenceKind, cMesh.m_mReference,
        cMesh.m_mReferenceInverse, cMesh.m_qReference, cMesh.m_qReferenceInverse);
    SerializeList(cStream, cMesh.m_aLevels, s_iLevelRecordBytes, [&](LevelRecord &l) { SerializeLevel(cStream, l); });
}

void SerializeJointRecord(Stream &cStream, JointRecord &cJoint)
{
    Fields(cStream, cJoint.m_iTransformKind, cJoint.m_iParent, cJoint.m_mTransformation, cJoint.m_mAccumulated,
        cJoint.m_sName, cJoint.m_vPivot, cJoint.m_qTransformation, cJoint.m_bVacant, cJoint.m_iPartner,
        cJoint.m_bEmpty);
    SerializeTexts(cStream, cJoint.m_aGeometries);
}

void SerializePainted(Stream &cStream, MeshBoneData::PaintedWeights &cPainted)
{
    detail::SerializeArray(cStream, cPainted.m_aChanges[0]);
    detail::SerializeArray(cStream, cPainted.m_aChanges[1]);
    detail::SerializeArray(cStream, cPainted.m_aSaved);
}

} // namespace

void PosingOperation::Serialize(Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    // 1 to 7: the skeleton, the kind, the joint and the single-joint values.
    Skeleton *pSkeleton = m_pSkeleton.Value();
    cStream == pSkeleton;
    if (!bStoring)
        m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
    Fields(cStream, m_eType, m_iJoint, m_vPivot, m_mTransformation, m_bApplied, m_vOldPivot);

    // 8: the joint states of a baked pose.
    SerializeList(cStream, m_aJointStates, s_iJointStateBytes, [&](JointState &s) { SerializeJointState(cStream, s); });

    // 9 to 11: both counts first, then the shapes and the joint weights.
    int32_t iShapes = int32_t(m_aMeshShapes.size());
    int32_t iWeights = int32_t(m_aJointWeights.size());
    Fields(cStream, iShapes, iWeights);
    if (!bStoring)
    {
        if (iShapes < 0 || iWeights < 0)
            cStream.ReportCorruption();
        cStream.RequireBytes(uint64_t(iShapes) * s_iMeshShapeBytes + uint64_t(iWeights) * s_iMeshWeightsBytes);
        m_aMeshShapes = QVector<MeshShape>(iShapes);
        m_aJointWeights = QVector<MeshWeights>(iWeights);
    }
    for (MeshShape &cShape : m_aMeshShapes)
    {
        MeshReference(cStream, cShape.m_pMesh, "shape");
        detail::SerializeArray(cStream, cShape.m_aValues);
        detail::SerializeArray(cStream, cShape.m_aIndices);
    }
    for (MeshWeights &cWeights : m_aJointWeights)
    {
        MeshReference(cStream, cWeights.m_pMesh, "joint-weight");
        detail::SerializeArray(cStream, cWeights.m_aWeights);
        cStream == cWeights.m_bPrimary;
    }

    // 12 to 17: the skeleton snapshot.
    Fields(cStream, m_cSnapshot.m_sName, m_cSnapshot.m_bFlagA, m_cSnapshot.m_bFlagB, m_cSnapshot.m_mPlacement,
        m_cSnapshot.m_iSelectedJoint);
    SerializeList(cStream, m_cSnapshot.m_aMeshes, s_iMeshRecordBytes, [&](MeshRecord &m) { SerializeMeshRecord(cStream, m); });
    SerializeList(cStream, m_cSnapshot.m_aJoints, s_iJointRecordBytes, [&](JointRecord &j) { SerializeJointRecord(cStream, j); });

    // 18 to 20: the partner, the parent weights and the painted weights.
    cStream == m_iPartner;
    SerializeList(cStream, m_aParentWeights, 4 + 4, [&](MeshWeights &w) {
        MeshReference(cStream, w.m_pMesh, "parent-weight");
        detail::SerializeArray(cStream, w.m_aWeights);
        if (!cStream.IsStoring())
            w.m_bPrimary = false;
    });
    SerializeList(cStream, m_aPaintedWeights, s_iPaintedBytes, [&](MeshBoneData::PaintedWeights &p) { SerializePainted(cStream, p); });

    // 21 to 23: the pose taken out.
    Fields(cStream, m_iPose, m_sPoseName);
    bool bPose = m_pPose != nullptr;
    cStream == bPose;
    if (bPose)
    {
        if (!m_pPose)
            m_pPose = new Pose();
        m_pPose->Serialize(cStream);
    }
    else if (!bStoring)
    {
        delete m_pPose;
        m_pPose = nullptr;
    }

    // 24 to 26.
    Fields(cStream, m_bPartnerColoring, m_sReferenceID, m_sMeshID);
}

} // namespace kalvex
