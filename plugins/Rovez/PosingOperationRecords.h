#pragma once
// What a posing operation keeps of the joints and meshes it changes, so that its inverse can
// put them back.

#include "DualQuaternion.h"
#include "Matrix.h"
#include "MeshBoneData.h"
#include "Vector.h"

#include <QtCore/QString>
#include <QtCore/QVector>

#include <cstdint>

namespace kalvex {

class Mesh;

/// One value per vertex of a mesh: a new joint's weights, a parent's weights before the new
/// joint took its share, or the factors by which weights were normalised.
struct MeshWeights
{
    Mesh *m_pMesh = nullptr; ///< not owned
    QVector<float> m_aWeights;
    bool m_bPrimary = false; ///< the mesh the joint was created on
};

/// A mesh before a pose was made permanent on it: every vertex position (no indices), or the
/// active sculpt layer's offsets with the layer vertex each belongs to.
struct MeshShape
{
    Mesh *m_pMesh = nullptr; ///< not owned
    QVector<Vector> m_aValues;
    QVector<uint32_t> m_aIndices;
};

/// A joint's transformation state.
struct JointState
{
    DualQuaternion m_qTransformation;
    Matrix m_mTransformation = Matrix().SetIdentity();
    Matrix m_mAccumulated = Matrix().SetIdentity();
    Vector m_vPivot;
    int32_t m_iTransformKind = 0; ///< 0 nothing pending, 1 rigid, 2 general matrix
    bool m_bVacant = false;       ///< no joint at this index
    int32_t m_iPartner = -1;
    QVector<QString> m_aGeometries; ///< identifiers of the geometries the joint moves
    bool m_bEmpty = false;
};

struct JointRecord : JointState
{
    int32_t m_iParent = 0; ///< 0 when the parent is not a joint
    QString m_sName;
};

/// The joint data of one level.
struct LevelRecord
{
    QVector<MeshBoneData::VertexData> m_aJointSlots;
    QVector<uint8_t> m_aColors; ///< 4 bytes (RGBA) per vertex
    QVector<MeshBoneData::ParentWeights> m_aParentWeightEntries;
    int32_t m_iLevel = 0;
};

/// A posed geometry: its skeleton reference's matrices and status, and its levels' joint data.
struct MeshRecord
{
    QString m_sName; ///< the geometry's identifier
    int32_t m_iLastModifiedLevel = -1;
    int32_t m_iReferenceKind = 0; ///< 1 rigid, 2 general
    Matrix m_mReference = Matrix().SetIdentity();
    Matrix m_mReferenceInverse = Matrix().SetIdentity();
    DualQuaternion m_qReference;
    DualQuaternion m_qReferenceInverse;
    QVector<LevelRecord> m_aLevels;
};

/// Everything needed to build a skeleton and its bindings again.
struct SkeletonSnapshot
{
    QVector<MeshRecord> m_aMeshes;
    QVector<JointRecord> m_aJoints; ///< index = joint index
    int32_t m_iSelectedJoint = -1;
    Matrix m_mPlacement = Matrix().SetIdentity(); ///< the transformation node's local-to-world matrix
    bool m_bFlagA = false; ///< the skeleton's posing-active flag
    bool m_bFlagB = false; ///< the skeleton's partner-colouring flag
    QString m_sName;       ///< the skeleton's identifier
};

} // namespace kalvex
