#pragma once
// What a scene sent over from another program recorded about a geometry's original placement.

#include "Matrix.h"
#include "TreeNode.h"

namespace kalvex {

class Stream;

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

    /// After the tree node's data: the matrix as its 16 floats in memory order, then, from
    /// class version 1 on, the two flags as one byte each. A flag byte other than 0 counts as
    /// set. Data too short for what the version holds is reported as corrupt and leaves the
    /// fields as they were.
    void Serialize(Stream &cStream) override;

    Matrix m_cParentMatrix;
    bool m_bZUp = false;
    bool m_bRootParent = true;
};

} // namespace kalvex
