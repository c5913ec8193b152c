#pragma once
// The undoable changes of the posing plug-in, chosen by kind.

#include "AttributePointer.h"
#include "Operation.h"
#include "Skeleton.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

class Geometry;

/// One change to a skeleton, its joints or the joint data of its meshes, executed with
/// `Kernel::DoOperation`. The kinds performed so far: selecting a joint, making the live pose
/// permanent, deleting a skeleton, detaching a geometry from its skeleton and committing the
/// painted weights. None of them
/// stores its inverse yet, so executing answers false and the undo history records nothing.
/// Thread-safety: GUI thread only.
class PosingOperation : public Operation
{
    KALVEX_DECLARE_CLASS(PosingOperation)

public:
    enum Type : int32_t
    {
        typeNone = 0,
        typeSelectJoint = 4,    ///< m_iJoint (−1: none), with its mirror joint when m_bPartnerColoring
        typeBakePose = 6,       ///< the skeleton's live pose made permanent
        typeDeleteSkeleton = 8, ///< the skeleton leaves the scene; m_sReferenceID names a reference going anyway
        typeDetachMesh = 10,    ///< the geometry m_sMeshID leaves the skeleton; m_sReferenceID its reference
        typeCommitWeights = 12  ///< the weights painted so far, on every level of the skeleton's geometries
    };

    PosingOperation();
    ~PosingOperation() override;

    /// The kind, the joint, the mirror switch, the two identifiers and the skeleton.
    void Serialize(Stream &cStream) override;
    /// Performs the kind; raises "Wrong posing operation type." for a kind it cannot perform.
    /// Answers false: nothing is recorded.
    bool ExecuteAndInvert() override;

    /// The skeleton's transformation node leaves the scene and is deleted with the skeleton and
    /// its joints; every geometry loses its skeleton reference (except the one named, which is
    /// going already) and the joint weights of its levels.
    static void DeleteSkeleton(Skeleton *pSkeleton, const QString &sReferenceID);
    /// The geometry leaves the skeleton's list and its joints' lists, and its levels lose their
    /// joint weights.
    static void DetachMesh(Skeleton &cSkeleton, Geometry *pGeometry);

    AttributePointer<Skeleton> m_pSkeleton;
    int32_t m_eType = typeNone;
    int32_t m_iJoint = -1;
    bool m_bPartnerColoring = false;
    QString m_sReferenceID;
    QString m_sMeshID;

private:
    /// The listed geometry of that identifier, else the first listed one that has no skeleton
    /// reference any more (the one whose reference is going).
    Geometry *DetachedGeometry() const;
};

} // namespace kalvex
