/*
 * Holds the single hook table and wraps each pointer in a null test, so callers need no check of
 * their own.
 */
#include "foundation/TransformationHooks.h"

namespace kalvex::detail {

// Initialised at compile time, so static initialisers in other files can already use it.
constinit TransformationHooks s_cTransformationHooks;

bool TransformationsRecordCommands()
{
    return s_cTransformationHooks.m_pIsCommandRecording && s_cTransformationHooks.m_pIsCommandRecording();
}

void RedrawActiveCamera(int iMode)
{
    if (s_cTransformationHooks.m_pRedrawActiveCamera)
        s_cTransformationHooks.m_pRedrawActiveCamera(iMode);
}

bool GeometryBox(const TreeNode &cNode, AxisAlignedBoundingBox &outBox)
{
    return s_cTransformationHooks.m_pGeometryBox && s_cTransformationHooks.m_pGeometryBox(cNode, outBox);
}

} // namespace kalvex::detail
