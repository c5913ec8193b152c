#pragma once
// The framework's transformation node: the placement of the group node below it, kept as
// attributes that the user edits and scripts record, with the matrices built from them.

#include "EventGate.h"
#include "Transformation.h"
#include "foundation/XGroupNode.h"

namespace kalvex {

/// Position ("Translate"), rotation ("Rotate", Euler degrees), "Scale" and "Pivot" as
/// attributes, and the matrices made from them:
///   placement      = rotation with rows 0–2 scaled by x, y, z and row 3 the translation,
///   local-to-world = pre-transform × placement,
/// kept current by `Update` after every change. The inverses are caches, computed on first
/// use after a change. While a given matrix is being decomposed, or when a file stored it
/// so, the placement is the explicit matrix instead of being built; any position, rotation
/// or scale change clears that. The pivot takes no part in the matrices.
///
/// Editing an attribute (not silently) updates the matrices, marks the node changed, asks
/// the view for a redraw and records the change while a script is being recorded. The
/// setters of the interface set the attributes silently: no attribute event follows.
/// Thread-safety: GUI thread only; the inverse caches are filled without a lock.
class XTransformation : public kalvex::Transformation, public virtual XGroupNode
{
    KALVEX_DECLARE_CLASS(XTransformation)

public:
    XTransformation();
    ~XTransformation() override;

    Vector TransformToWorld(const Vector &cV, float fW) const override;
    Vector TransformToLocal(const Vector &cV, float fW) const override;
    Matrix LocalToWorldMatrix() const override;
    Matrix WorldToLocalMatrix() const override;
    void SetLocalToWorldMatrix(const Matrix &cM) override;
    Vector Rotation() const override;
    void SetRotation(const Matrix &cRotation) override;
    void SetRotation(const Vector &cDegrees) override;
    void AddRotation(const Vector &cAxis, float fAngle) override;
    void AddRotation(const Vector &cAngles, bool bAfter) override;
    Vector Position() const override;
    void SetPosition(const Vector &cPosition) override;
    Vector Scale() const override;
    void SetScale(const Vector &cScale) override;
    Vector Pivot() const override;
    void SetPivot(const Vector &cPivot) override;

    /// Rebuilds the matrices from the attributes; only bRotation changes what is computed
    /// (the rotation matrix is rebuilt from "Rotate").
    virtual void Update(bool bPosition, bool bRotation, bool bScale); // slot 16
    /// Returns the creation flag and sets the seen flag.
    virtual bool MarkSeen();                                           // slot 17
    /// The inverse of the placement (the camera's view matrix).
    virtual const Matrix &InversePlacementMatrix() const;              // slot 18
    /// The inverse of the local-to-world matrix.
    virtual const Matrix &InverseWorldMatrix() const;                  // slot 19

    /// The translation of the placement (rotation, scale and position, without the
    /// pre-transform): where the object stands.
    Vector WorldPosition() const;
    /// Adds the offset to the position and rebuilds the matrices, silently.
    void MoveBy(const Vector &cOffset);
    /// Sets "Scale", "Rotate" and "Translate" silently from the local-to-world matrix,
    /// without rebuilding the matrices.
    void SetAttributesFromMatrix();
    /// Copies the flags and matrices of the other, and its "Translate" and "Scale" silently;
    /// "Rotate" stays as it is.
    void CopyPlacement(const XTransformation &cOther);

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    QString Name(const ClassDesc *pClass = nullptr) const override;
    void SetName(const QString &sName) override;
    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;
    void AddChild(TreeNode *pChild, bool bAsFirst = false) const override;
    /// Empty: a transformation describes itself through its group node.
    QString Info() const override;

private:
    /// The first child when it is a group node, which lends the transformation its name.
    GroupNode *NamedChild() const;

    bool m_bCreated = false;
    bool m_bSeen = false;
    mutable bool m_bPlacementInverseValid = false;
    mutable bool m_bWorldInverseValid = false;
    bool m_bExplicit = false;
    Matrix m_cLocalToWorld;
    mutable Matrix m_cWorldInverse;
    Matrix m_cPlacement;
    mutable Matrix m_cPlacementInverse;
    Matrix m_cPreTransform;
    Matrix m_cRotation;
    Matrix m_cTransposedRotation;
    Matrix m_cExplicit;

public:
    AttributeInstance<Vector> m_cTranslate;
    AttributeInstance<Vector> m_cRotate;
    AttributeInstance<Vector> m_cScale;
    AttributeInstance<Vector> m_cPivot;
    EventGate m_eCenterPivot;
};

} // namespace kalvex
