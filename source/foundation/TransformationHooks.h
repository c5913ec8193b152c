#pragma once
// The services a transformation node uses that belong to later parts of the application:
// whether a script is being recorded, the redraw of the view through the scene's active
// camera, and the bounding box of a geometry for "Center Pivot". Each is a plain function
// pointer that its owner sets once it exists; while unset, no script line is written, nothing
// is redrawn and no node counts as a geometry.
// Thread-safety: set during start-up, read on the GUI thread.

#include "AxisAlignedBoundingBox.h"

namespace kalvex {
class TreeNode;
}

namespace kalvex::detail {

struct TransformationHooks
{
    /// True while the kernel records a script, so that changed attributes are written to it.
    bool (*m_pIsCommandRecording)() = nullptr;
    /// Marks the whole view of the current scene's active camera for redraw (mode as the
    /// camera's redraw request takes it); does nothing without scene or active camera.
    void (*m_pRedrawActiveCamera)(int iMode) = nullptr;
    /// When the node is a geometry: stores the box of its lowest level in outBox and returns
    /// true (a geometry without levels throws its Error); otherwise returns false.
    bool (*m_pGeometryBox)(const TreeNode &cNode, AxisAlignedBoundingBox &outBox) = nullptr;
};

extern constinit TransformationHooks s_cTransformationHooks;

bool TransformationsRecordCommands();
void RedrawActiveCamera(int iMode);
bool GeometryBox(const TreeNode &cNode, AxisAlignedBoundingBox &outBox);

} // namespace kalvex::detail
