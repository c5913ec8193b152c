#pragma once
// The node that transfers detail, sculpt layers and joint weights from one mesh onto another.

#include "TreeNode.h"

namespace kalvex {

/// Thread-safety: GUI thread only.
class AttributeTransfer : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(AttributeTransfer)

public:
    /// The menu set-up of detail transfer, run by the plug-in's initialisation: hides the
    /// remembered transfer settings from the preferences window.
    static void AddMenuItem();
};

} // namespace kalvex
