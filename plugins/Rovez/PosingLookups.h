#pragma once
// The look-ups the posing operation's kinds share: a joint of the table, a geometry's joint
// data and skeleton reference, and a geometry named by its identifier.

#include "Geometry.h"
#include "MeshBoneData.h"
#include "PosingOperationRecords.h"
#include "Skeleton.h"
#include "SkeletonReference.h"
#include "SubdivisionLevel.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

/// The joint of the index; null outside the table (an index from a damaged record must not
/// wrap to another slot) and for a free slot.
inline kalvex::Bone *JointAt(const Skeleton &cSkeleton, int32_t iJoint)
{
    return iJoint >= 0 && iJoint < cSkeleton.BoneCount() ? cSkeleton.m_aBones[iJoint] : nullptr;
}

/// The joint data of a level, or null.
inline MeshBoneData *LevelWeights(const TreeNode *pLevel)
{
    return pLevel ? dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u)) : nullptr;
}

/// The joint data of the geometry's active level, or null.
inline MeshBoneData *ActiveWeights(const Geometry *pGeometry)
{
    return pGeometry ? LevelWeights(pGeometry->ActiveLevel()) : nullptr;
}

inline SkeletonReference *ReferenceChild(const Geometry &cGeometry)
{
    return dynamic_cast<SkeletonReference *>(cGeometry.ChildByClass(SkeletonReference::StaticClass(), 0u));
}

/// The geometry's skeleton reference; when it has none, the live reference of that identifier
/// (one already taken out of its geometry), or null.
SkeletonReference *FindReference(const Geometry &cGeometry, const QString &sReferenceID);

/// The first geometry of the current scene with that identifier, or null.
Geometry *SceneGeometry(const QString &sID);

/// New joint data on the level from the record, for the skeleton; false, and nothing done,
/// when the level's vertex count differs from the record's (the level was rebuilt since).
/// The reference's last modified level is kept.
bool PutLevelWeights(SubdivisionLevel &cLevel, const LevelRecord &cRecord, Skeleton &cSkeleton,
                     SkeletonReference *pReference);

} // namespace kalvex::detail
