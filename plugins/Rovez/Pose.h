#pragma once
// A saved pose of a skeleton.

#include "Matrix.h"
#include "Node.h"

#include <QtCore/QVector>

namespace kalvex {

/// The total transformation of every slot of a skeleton's joint table at the moment the pose
/// was saved; its name is the node's name. Created and owned by its skeleton; it has no class
/// descriptor of its own. Thread-safety: GUI thread only.
class Skeleton;

class Pose : public Node
{
public:
    Pose();
    ~Pose() override;

    /// Stores, slot by slot, the joint's accumulated matrix × its live transformation, the
    /// identity for a free slot.
    void Capture(const Skeleton *pSkeleton);

    /// The matrix count, the matrices (16 floats each), then the node's own record.
    void Serialize(Stream &cStream) override;

    QVector<Matrix> m_aMatrices; ///< 1 per joint-table slot
};

} // namespace kalvex
