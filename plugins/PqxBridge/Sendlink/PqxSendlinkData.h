#pragma once
// What a scene sent over from another program recorded about a geometry's original placement.

#include "Matrix.h"
#include "TreeNode.h"

namespace kalvex {

/// A child of a geometry, named "PqxSendlinkData": the global matrix of the geometry's parent
/// in the program that sent it, whether that scene was Z-up, and whether that parent was the
/// scene's root. A new one holds the identity, not Z-up, root parent.
/// Thread-safety: GUI thread only.
class PqxSendlinkData : public TreeNode
{
    KALVEX_DECLARE_CLASS(PqxSendlinkData)

public:
    PqxSendlinkData();
    ~PqxSendlinkData() override;

    Matrix m_cParentMatrix;
    bool m_bZUp = false;
    bool m_bRootParent = true;
};

} // namespace kalvex
