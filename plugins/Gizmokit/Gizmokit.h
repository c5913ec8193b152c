#pragma once
// The move, rotate and scale tools: one brush that places whole objects through the handles
// of a transformation manipulator, each stroke one undo step.

#include "AttributePointer.h"
#include "BrushOperation.h"
#include "EventGate.h"
#include "Transformation.h"
#include "Vector.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

class TransformationManipulator;

/// The brush of the tools "Translate" (0), "Rotate" (1) and "Scale" (2). While a tool is
/// active the brush keeps one manipulator on the transformation of the active geometry and
/// draws it in every frame through the kernel's overlay gate. A stroke that starts on a handle
/// drags it; its end hands the brush to `Kernel::DoOperation`, and the stored brush is the
/// undo record: it swaps the target's position, rotation, scale and pivot with the saved ones.
/// The tool never calls `AddPatch`: stamps, falloff and strength have no effect on it.
/// Thread-safety: GUI thread only.
class Gizmokit : public BrushOperation
{
    Q_DECLARE_TR_FUNCTIONS(Gizmokit)
    KALVEX_DECLARE_CLASS(Gizmokit)

public:
    enum Tool : unsigned
    {
        toolTranslate = 0,
        toolRotate = 1,
        toolScale = 2,
        toolCount = 3
    };

    Gizmokit();
    ~Gizmokit() override;
    Gizmokit(const Gizmokit &) = delete;

    /// Registers the three tools.
    static void RegisterTools();

    /// The render gate: attaches the manipulator to the active geometry's transformation and
    /// draws it.
    void OnEvent(const EventGate &cGate) override;
    /// The base part, then the target's node ID (0 without) and the saved position, scale,
    /// rotation and pivot (three floats each). Reading re-points the target to the node with
    /// that ID; an ID of 0 leaves it.
    void Serialize(Stream &cStream) override;
    /// Swaps the target's placement with the saved one (nothing while the stroke hands the
    /// brush to the undo system); always true. Without a target it touches nothing.
    bool ExecuteAndInvert() override;
    /// Attaches the manipulator to the active geometry and saves its placement.
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    /// Ends the drag and records the stroke as one undo step (none without a target).
    void EndStroke() override;
    /// Hands the cursor position (fractions of the view, from the top left) to the
    /// manipulator's drag, with its change since the last move of the stroke. The third and
    /// fourth values (the pen) and the box are not read.
    void MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty) override;
    using BrushOperation::SetActiveConfiguration;
    /// Takes the tool's mode and replaces the manipulator with one of that mode on the active
    /// geometry's transformation.
    void SetActiveConfiguration(BrushConfiguration *pConfiguration) override;
    /// The tools never mirror.
    void SetMirrorConfig(const MirrorConfiguration &cConfiguration) override;
    /// The base part and the four saved vectors.
    BrushOperation &operator=(const BrushOperation &cOther) override;
    /// Picks a handle under the cursor; true when one is active, so that the click keeps the
    /// active geometry.
    bool CustomPicker() override;
    /// The target transformation, whose attributes the properties panel shows (null without).
    Node *AttributeHolderNode() override;

    unsigned Mode() const { return m_iMode; }
    TransformationManipulator *Manipulator() const { return m_pManipulator; }
    Transformation *Target() const { return m_pTarget.Value(); }
    const Vector &SavedPosition() const { return m_vSavedPosition; }
    const Vector &SavedScale() const { return m_vSavedScale; }
    const Vector &SavedRotation() const { return m_vSavedRotation; }
    const Vector &SavedPivot() const { return m_vSavedPivot; }

private:
    /// The transformation of the active geometry, or null.
    static Transformation *ActiveTransformation();

    unsigned m_iMode = toolTranslate;
    bool m_bApply = true;
    Vector m_vSavedPosition;
    Vector m_vSavedScale;
    Vector m_vSavedRotation;
    Vector m_vSavedPivot;
    TransformationManipulator *m_pManipulator = nullptr;
    EventGate m_eRender;
    AttributePointer<Transformation> m_pTarget;
    // The cursor at the last move of the stroke, for the change the drag needs. The stroke's
    // first move comes at the press, so it changes nothing by itself.
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
    bool m_bFirstMove = true;
};

} // namespace kalvex
