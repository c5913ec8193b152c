#pragma once
// The SDK node of an application transformation.

#include "NodeExporter.h"

namespace pqxsdk_2012_0 {
class KPqxNode;
}

namespace kalvex {

class Matrix;
class Transformation;

/// Turns a `Transformation` into an SDK node with its local translation, rotation (the
/// application's Euler angles negated: its rotation matrices turn the other way) and scale, hung
/// under the SDK node of its application parent, or under the scene's root node when that
/// parent is the scene or gives no SDK node. With "Process Sendlink Data" on, a transformation
/// whose geometry carries Sendlink data is placed relative to the parent recorded there.
class TransformExporter : public NodeExporter
{
public:
    pqxsdk_2012_0::KPqxObject *DoExport(Node *pNode, PqxExportOptions *pContext) override;

    /// Writes the local values of the placement onto the SDK node.
    static void SetLocalValues(pqxsdk_2012_0::KPqxNode &cNode, const Matrix &cPlacement);
};

} // namespace kalvex
