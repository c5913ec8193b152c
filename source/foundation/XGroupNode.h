#pragma once
// The framework's group node: the part that cameras, lights and geometries share, and the
// rule by which they name themselves below their transformation node.

#include "GroupNode.h"

namespace kalvex {

/// Stores only its tree-node part. Its name is kept unique among the objects of the scene:
/// below a placed transformation node it is made unique among the transformation's
/// siblings, since the transformation shows it as its own. GUI thread only.
class XGroupNode : public virtual GroupNode
{
    KALVEX_DECLARE_CLASS(XGroupNode)

public:
    XGroupNode();
    ~XGroupNode() override;

    void Serialize(Stream &cStream) override;
    void SetName(const QString &sName) override;
};

} // namespace kalvex
