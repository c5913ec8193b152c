#pragma once
// The joint display of the posing tools: whether posing is on, and the state the tools share.

#include "AttributePointer.h"
#include "BrushOperation.h"
#include "Mesh.h"
#include "Node.h"

namespace kalvex {

/// The one joint display of the process (`Skeleton::s_pDisplayer`), made by the plug-in's
/// initialisation. It switches posing on and off for every skeleton of the scene and holds
/// what the posing tools share: the mesh joints are being created on, the active brush and
/// the mirror setting.
/// Thread-safety: GUI thread only.
class Displayer : public Node
{
    KALVEX_DECLARE_CLASS(Displayer)

public:
    /// Off, no mesh, following the kernel's active brush.
    Displayer();
    ~Displayer() override;

    /// Switches posing on or off: every skeleton of the scene's geometries takes the flag.
    /// Switching off a skeleton that was on and is posed, or while the active skeleton has a
    /// selected joint, commits its painted weights (unless painting is interactive), clears
    /// its selection and makes its live pose permanent (through posing operations, each
    /// grouped with the step before), and marks its weights changed. Redraws.
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive; }

    bool m_bActive = false;
    /// The meshes of the face lists of joint creation; the first is stored with skeletons.
    AttributePointer<Mesh> m_pLoopMesh[2];
    /// Follows the kernel's active brush.
    AttributePointer<BrushOperation> m_pActiveBrush;
    /// The most recently set up posing tool mirrors.
    bool m_bMirror = false;

    /// The weight brush paints interactively: painted weights are then not committed when
    /// posing is left.
    static bool s_bInteractive;
};

} // namespace kalvex
