#pragma once
// One joint of a posing skeleton.

#include "Color.h"
#include "DualQuaternion.h"
#include "Matrix.h"
#include "TreeNode.h"
#include "Vector.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVector>

#include <cstdint>

namespace kalvex {

class Geometry;
class MeshBoneData;
class Skeleton;

/// A joint: a scene tree node with a pivot, the live transformation of the current pose, the
/// product of every transformation already made permanent, and the geometries it may move.
/// Joints form a tree under their `Skeleton` (itself the root joint, slot 0); each also holds
/// one slot of the skeleton's joint table, whose index the per-vertex weights store in a byte.
/// The live transformation is rigid (a dual quaternion, mode 1) as long as every composed
/// transformation was, and a general matrix (mode 2) from the first one that was not.
///
/// The members are public: the interchange translator constructs joints without a skeleton,
/// and after an import sets the live matrix and the mode directly.
/// Thread-safety: GUI thread only.
class Bone : public virtual TreeNode
{
    Q_DECLARE_TR_FUNCTIONS(Bone)
    KALVEX_DECLARE_CLASS(Bone)

public:
    /// The modes of the live transformation.
    enum TransformationMode : int32_t
    {
        tmNone = 0,  ///< no live transformation
        tmRigid = 1, ///< the dual quaternion holds it
        tmMatrix = 2 ///< the live matrix holds it
    };

    /// Without a skeleton the joint is in no table and keeps the index as given.
    explicit Bone(Skeleton *pSkeleton = nullptr, int iIndex = -1);
    /// Copies every member; the geometry list names the same geometries. The copy is a node of
    /// its own and takes no slot of the table.
    Bone(const Bone &cOther);
    Bone &operator=(const Bone &cOther);
    /// Child joints belong to the scene tree and are not deleted here.
    ~Bone() override;

    /// Joins the skeleton's table: slot iIndex when it lies above 0, inside the table and is
    /// free; else the first free slot; else a new slot at the end. An unnamed joint is then
    /// named "Joint <index>". Raises "A skeleton can have at most 255 joints" and changes
    /// nothing when the joint would need slot 256: weights store the index in one byte, and
    /// the skeleton itself holds slot 0. Without a skeleton the joint only forgets its skeleton.
    void SetSkeleton(Skeleton *pSkeleton, int iIndex);

    /// Appends to the geometry list (duplicates allowed).
    void AddGeometry(Geometry *pGeometry);
    /// Removes the first entry equal to the geometry.
    void RemoveGeometry(Geometry *pGeometry);
    bool IsGeometryContained(const Geometry *pGeometry) const;
    bool IsEmpty() const { return m_bEmpty; }
    /// Recomputes the empty flag: set when no vertex of any geometry's active level gives this
    /// joint's subtree a weight above 1e-4. The skeleton (slot 0) is never empty.
    void CheckEmpty();

    /// The weight tests, with w one weight per vertex of the weights' level and s(v) this
    /// joint's clamped subtree weight; all false when w's length differs from the vertex count.
    /// Parent: wherever |w| > 1e-6, |s| ≥ 1e-6 (this joint's region covers w's).
    bool IsParentOf(const QVector<float> &aWeights, MeshBoneData *pData) const;
    /// Child: wherever |w| < 1e-6, |s| ≤ 1e-6 (this joint's region lies inside w's).
    bool IsChildOf(const QVector<float> &aWeights, MeshBoneData *pData) const;
    /// Neither parent nor child, not the root, and both weighted on some vertex.
    bool IsOverlappedOf(const QVector<float> &aWeights, MeshBoneData *pData) const;
    /// Creates a joint for the painted region w under the deepest joint from here down whose
    /// region holds it, in slot iIndex when free; moves the joints w holds under it and shares
    /// the parent's weights with it (only when w has one value per vertex). Null, and nothing
    /// changed, when the weights do not hang under a level of a geometry.
    kalvex::Bone *CreateChildBone(const QVector<float> &aWeights, const Vector &cPivot, MeshBoneData *pData, int iIndex);

    /// The live transformation as a matrix: the live matrix in mode 2, the dual quaternion in
    /// mode 1, the identity in mode 0.
    Matrix Transformation() const;
    /// The live position of a rest-space point. Inline: posing and weight painting call it
    /// once per vertex.
    Vector TransformToLive(const Vector &cPoint) const;
    /// The rest-space position of a live point (the inverse of `TransformToLive`).
    Vector TransformToStatic(const Vector &cPoint) const;
    /// The point moved by a unit dual quaternion: turned by the real part r = (w, u), then
    /// moved by t = 2·(w·d − d_w·u + u × d), d = (d_w, d) the dual part; the same as
    /// `DualQuaternion::Transform` without forming quaternion products.
    static Vector MoveRigidly(const DualQuaternion &cQ, const Vector &cPoint);
    /// The live position of the pivot.
    Vector Pivot() const;
    /// Stores the rest-space position of the live point as the pivot.
    void SetPivot(const Vector &cPoint);

    /// Applies M after the live transformation of this joint and of every joint below it.
    void AddTransformation(const Matrix &cM);
    /// Applies D after the live transformation of this joint and of every joint below it; a
    /// joint in mode 2 composes it as a matrix.
    void AddRigidTransformation(const DualQuaternion &cD);
    /// The rotation by fAngle (radians) about the axis through the centre, as a rigid composition.
    void AddRotation(const Vector &cCenter, const Vector &cAxis, float fAngle);
    /// Makes the live transformation permanent: pivot and second point move to their live
    /// positions, the accumulated matrix takes the live transformation, the mode returns to 0.
    /// This joint only.
    void Finalize();

    void Serialize(Stream &cStream) override;

    /// The colour joint weights are shown in: the colour preference "Joint Weight" of the
    /// category "Color", registered on first use when the plug-in loaded before the preferences.
    static kalvex::Color BoneColor();
    /// Registers the preference when the preferences exist and it is not there yet.
    static void RegisterPreferences();

    int32_t m_iIndex;                   ///< slot in the skeleton's table; the skeleton holds 0
    DualQuaternion m_cRigidTransformation; ///< the live transformation in mode 1
    Matrix m_mAccumulated;              ///< product of every transformation made permanent
    Matrix m_mLive;                     ///< the live transformation in mode 2
    int32_t m_iTransformationMode = tmNone;
    Vector m_vPivot;                    ///< rest space
    Vector m_vSecondPoint;              ///< rest space; carried through finalisation and files
    Skeleton *m_pSkeleton = nullptr;
    int32_t m_iReserved1 = 0;           ///< stored and copied only
    int32_t m_iReserved2 = 0;           ///< stored and copied only
    int32_t m_iMirrorIndex = -1;        ///< the joint made as this one's mirror image, or -1
    QVector<Geometry *> m_aGeometries;  ///< the geometries the joint may move; not owned
    bool m_bEmpty = false;              ///< no vertex of its geometries carries its weight

private:
    /// Calls the function on every direct child that is a joint.
    template <class F>
    void ForEachChildBone(F fCall) const
    {
        for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
            if (Bone *pBone = dynamic_cast<Bone *>(pChild))
                fCall(*pBone);
    }
};

inline Vector Bone::MoveRigidly(const DualQuaternion &cQ, const Vector &p)
{
    const Quaternion &r = cQ.real, &d = cQ.dual;
    // u × p, then u × (u × p): p' = p + 2·(w·(u × p) + u × (u × p)).
    const float ax = r.y * p.z - r.z * p.y, ay = r.z * p.x - r.x * p.z, az = r.x * p.y - r.y * p.x;
    const float bx = r.y * az - r.z * ay, by = r.z * ax - r.x * az, bz = r.x * ay - r.y * ax;
    // The translation: 2·(w·d − d_w·u + u × d).
    const float tx = r.w * d.x - d.w * r.x + (r.y * d.z - r.z * d.y);
    const float ty = r.w * d.y - d.w * r.y + (r.z * d.x - r.x * d.z);
    const float tz = r.w * d.z - d.w * r.z + (r.x * d.y - r.y * d.x);
    return Vector(p.x + 2.0f * (r.w * ax + bx + tx), p.y + 2.0f * (r.w * ay + by + ty), p.z + 2.0f * (r.w * az + bz + tz));
}

inline Vector Bone::TransformToLive(const Vector &p) const
{
    if (m_iTransformationMode == tmMatrix)
    {
        const Matrix &m = m_mLive;
        return Vector(p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
                      p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
                      p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2));
    }
    if (m_iTransformationMode == tmRigid)
        return MoveRigidly(m_cRigidTransformation, p);
    return p;
}

} // namespace kalvex
