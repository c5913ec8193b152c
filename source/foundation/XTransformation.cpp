/*
 * Turns the translate, rotate and scale attributes into matrices and takes matrices apart into
 * attributes again. The position, rotation and scale setters store their attribute silently, clear
 * the explicit flag and finish in Update; edits that raise an event reach the same Update through
 * OnNodeEvent. Update also drops both cached inverses, which the two inverse getters refill on
 * demand. Rotation is held twice, as degrees in m_cRotate and as m_cRotation, and code that
 * changes one must bring the other along. Naming is passed on to the first child when that is a
 * group node.
 */
#include "foundation/XTransformation.h"

#include "ScriptWriter.h"
#include "Kernel.h"
#include "Stream.h"
#include "foundation/TransformationHooks.h"

#include <QtCore/QCoreApplication>

namespace kalvex {
namespace {

// The conversions in the order and precision the stored angles were always made with.
Vector DegreesToRadians(const Vector &cDegrees)
{
    // Two separate multiplications: 180 becomes about 565.487 and then about 3.14159. Folding the
    // factors into one constant could change the last bits of the result.
    return cDegrees * 3.1415927f * 0.0055555557f;
}

Vector RadiansToDegrees(const Vector &cRadians)
{
    return cRadians * 57.295776f;
}

// Measures columns 0 to 2 only. For a row (3, 4, 0) the result is 5, which the callers take as the
// scale of that axis.
float RowLength(const Matrix &cM, int iRow)
{
    return Vector(cM(iRow, 0), cM(iRow, 1), cM(iRow, 2)).Length();
}

// Stores a value without announcing it and without passing it to the targets.
void WriteDirectly(const AttributeInstance<Vector> &cAttribute, const Vector &cValue)
{
    const_cast<Vector &>(cAttribute.Value()) = cValue;
}

} // namespace

XTransformation::XTransformation()
    : m_cTranslate(this, QStringLiteral("Translate"), Vector(0.0f, 0.0f, 0.0f)),
      m_cRotate(this, QStringLiteral("Rotate"), Vector(0.0f, 0.0f, 0.0f)),
      m_cScale(this, QStringLiteral("Scale"), Vector(1.0f, 1.0f, 1.0f)),
      m_cPivot(this, QStringLiteral("Pivot"), Vector(0.0f, 0.0f, 0.0f)),
      m_eCenterPivot(this, QStringLiteral("Center Pivot"))
{
    m_cTranslate.SetName(QCoreApplication::translate("XTransformation", "Translate"));
    m_cRotate.SetName(QCoreApplication::translate("XTransformation", "Rotate"));
    m_cScale.SetName(QCoreApplication::translate("XTransformation", "Scale"));
    m_cPivot.SetName(QCoreApplication::translate("XTransformation", "Pivot"));
    m_eCenterPivot.SetName(QCoreApplication::translate("XTransformation", "Center Pivot"));
    LoadTemplate(QString(), false);

    // The identity matters most for m_cPreTransform: Update only reads it, and just CopyPlacement
    // and Serialize replace it, so in a new node local-to-world equals the placement.
    for (Matrix *pMatrix : {&m_cLocalToWorld, &m_cWorldInverse, &m_cPlacement, &m_cPlacementInverse, &m_cPreTransform,
                            &m_cRotation, &m_cTransposedRotation, &m_cExplicit})
        pMatrix->SetIdentity();
    m_cScale = Vector(1.0f, 1.0f, 1.0f);
    m_cRotate = Vector(0.0f, 0.0f, 0.0f);
    m_bCreated = true;
    Update(true, true, true);
}

XTransformation::~XTransformation() = default;

Vector XTransformation::TransformToWorld(const Vector &cV, float fW) const
{
    return m_cLocalToWorld.Transform(cV, fW);
}

Vector XTransformation::TransformToLocal(const Vector &cV, float fW) const
{
    return InverseWorldMatrix().Transform(cV, fW);
}

Matrix XTransformation::LocalToWorldMatrix() const
{
    return m_cLocalToWorld;
}

Matrix XTransformation::WorldToLocalMatrix() const
{
    return InverseWorldMatrix();
}

// Row 3 becomes the translation, the lengths of rows 0 to 2 the scale, and the rows divided by
// those lengths the angles. The final Update then builds m_cRotation and the placement from these
// attributes.
void XTransformation::SetLocalToWorldMatrix(const Matrix &cM)
{
    m_cExplicit = cM;
    m_bExplicit = true;

    const Vector cScale(RowLength(cM, 0), RowLength(cM, 1), RowLength(cM, 2));
    WriteDirectly(m_cTranslate, Vector(cM(3, 0), cM(3, 1), cM(3, 2)));
    WriteDirectly(m_cScale, cScale);

    Matrix cRotation = cM;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            cRotation(iRow, iColumn) /= cScale[iRow];
    cRotation(3, 0) = cRotation(3, 1) = cRotation(3, 2) = 0.0f;
    m_cRotate.SetValue(RadiansToDegrees(cRotation.ToEuler()), Attribute::tfSilent);

    // The placement is rebuilt from the decomposed attributes: shear in the matrix is lost.
    m_bExplicit = false;
    Update(true, true, true);
}

Vector XTransformation::Rotation() const
{
    return m_cRotate.Value();
}

void XTransformation::SetRotation(const Matrix &cRotation)
{
    // The given matrix is kept as it is and the angles are only derived from it. Update therefore
    // gets false for bRotation, as true would rebuild m_cRotation from the rounded angles.
    m_cRotation = cRotation;
    m_cRotate.SetValue(RadiansToDegrees(m_cRotation.ToEuler()), Attribute::tfSilent);
    m_bExplicit = false;
    Update(false, false, false);
}

void XTransformation::SetRotation(const Vector &cDegrees)
{
    m_cRotate.SetValue(cDegrees, Attribute::tfSilent);
    m_cRotation.FromEuler(DegreesToRadians(cDegrees));
    m_bExplicit = false;
    Update(false, false, false);
}

void XTransformation::AddRotation(const Vector &cAxis, float fAngle)
{
    Matrix cTurn;
    cTurn.FromAxisAngle(cAxis, fAngle);
    // Translation sits in row 3, so the left factor acts on a point first: the turn happens about
    // the object's own axes, before its present rotation.
    SetRotation(cTurn * m_cRotation);
}

// The angles go to FromEuler unconverted and are thus radians, unlike the degrees that SetRotation
// takes. With bAfter the turn is applied after the present rotation, otherwise before it.
void XTransformation::AddRotation(const Vector &cAngles, bool bAfter)
{
    Matrix cTurn;
    cTurn.FromEuler(cAngles);
    SetRotation(bAfter ? m_cRotation * cTurn : cTurn * m_cRotation);
}

Vector XTransformation::Position() const
{
    return m_cTranslate.Value();
}

void XTransformation::SetPosition(const Vector &cPosition)
{
    m_cTranslate.SetValue(cPosition, Attribute::tfSilent);
    // The flag can still be set after Serialize or CopyPlacement. If it stayed set, Update would
    // take m_cExplicit and the new position would not show in the matrices.
    m_bExplicit = false;
    Update(true, false, false);
}

Vector XTransformation::Scale() const
{
    return m_cScale.Value();
}

void XTransformation::SetScale(const Vector &cScale)
{
    m_cScale.SetValue(cScale, Attribute::tfSilent);
    m_bExplicit = false;
    Update(false, false, true);
}

Vector XTransformation::Pivot() const
{
    return m_cPivot.Value();
}

void XTransformation::SetPivot(const Vector &cPivot)
{
    // No Update is needed, since no matrix is built from the pivot.
    m_cPivot.SetValue(cPivot, Attribute::tfSilent);
}

void XTransformation::Update(bool, bool bRotation, bool)
{
    // Only a caller that changed the angles without setting m_cRotation passes true; the others
    // keep the matrix they have.
    if (bRotation)
        m_cRotation.FromEuler(DegreesToRadians(m_cRotate.Value()));
    if (m_bExplicit)
        m_cPlacement = m_cExplicit;
    else
    {
        m_cPlacement = m_cRotation;
        const Vector &cScale = m_cScale.Value();
        // Scales whole rows, so a scale of (2, 1, 1) doubles row 0 and leaves the others.
        // m_cRotation itself stays unscaled for the next rebuild.
        for (int iRow = 0; iRow < 3; ++iRow)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                m_cPlacement(iRow, iColumn) *= cScale[iRow];
        const Vector &cTranslate = m_cTranslate.Value();
        m_cPlacement(3, 0) = cTranslate.x;
        m_cPlacement(3, 1) = cTranslate.y;
        m_cPlacement(3, 2) = cTranslate.z;
        m_cExplicit = m_cPlacement;
    }
    m_cTransposedRotation = m_cRotation;
    m_cTransposedRotation.Transpose();
    m_cLocalToWorld = m_cPreTransform * m_cPlacement;
    m_bSeen = false;
    // Both inverses depend on the matrices just written. Any new code that changes m_cPlacement or
    // m_cLocalToWorld must clear these flags too, or the getters return old inverses.
    m_bPlacementInverseValid = false;
    m_bWorldInverseValid = false;
}

bool XTransformation::MarkSeen()
{
    // Stays set until the next Update clears it.
    m_bSeen = true;
    return m_bCreated;
}

const Matrix &XTransformation::InversePlacementMatrix() const
{
    // Inverts at most once per Update. The returned reference points to the cache, whose contents
    // change when it is refilled, so copy the matrix to keep it.
    if (!m_bPlacementInverseValid)
    {
        m_cPlacementInverse = m_cPlacement;
        m_cPlacementInverse.Invert();
        m_bPlacementInverseValid = true;
    }
    return m_cPlacementInverse;
}

const Matrix &XTransformation::InverseWorldMatrix() const
{
    if (!m_bWorldInverseValid)
    {
        m_cWorldInverse = m_cLocalToWorld;
        m_cWorldInverse.Invert();
        m_bWorldInverseValid = true;
    }
    return m_cWorldInverse;
}

Vector XTransformation::WorldPosition() const
{
    return Vector(m_cPlacement(3, 0), m_cPlacement(3, 1), m_cPlacement(3, 2));
}

void XTransformation::MoveBy(const Vector &cOffset)
{
    SetPosition(Position() + cOffset);
}

void XTransformation::SetAttributesFromMatrix()
{
    const Matrix &cW = m_cLocalToWorld;
    const Vector cScale(RowLength(cW, 0), RowLength(cW, 1), RowLength(cW, 2));
    m_cScale.SetValue(cScale, Attribute::tfSilent);
    // The angles come from the rows with the scale divided out; a row of length 0 has no
    // direction and is left as it is.
    Matrix cRotation = cW;
    // A row (0, 3, 0) has length 3, so it gives a scale of 3 and is reduced to (0, 1, 0) before
    // the angles are read.
    for (int iRow = 0; iRow < 3; ++iRow)
        if (cScale[iRow] > 0.0f)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                cRotation(iRow, iColumn) /= cScale[iRow];
    m_cRotate.SetValue(RadiansToDegrees(cRotation.ToEuler()), Attribute::tfSilent);
    m_cTranslate.SetValue(Vector(cW(3, 0), cW(3, 1), cW(3, 2)), Attribute::tfSilent);
}

void XTransformation::CopyPlacement(const XTransformation &cOther)
{
    m_bCreated = cOther.m_bCreated;
    m_bSeen = cOther.m_bSeen;
    // The valid flags travel together with the cached inverses copied below; copying one without
    // the other could mark a wrong inverse as valid.
    m_bPlacementInverseValid = cOther.m_bPlacementInverseValid;
    m_bWorldInverseValid = cOther.m_bWorldInverseValid;
    m_bExplicit = cOther.m_bExplicit;
    m_cLocalToWorld = cOther.m_cLocalToWorld;
    m_cWorldInverse = cOther.m_cWorldInverse;
    m_cPlacement = cOther.m_cPlacement;
    m_cPlacementInverse = cOther.m_cPlacementInverse;
    m_cPreTransform = cOther.m_cPreTransform;
    m_cRotation = cOther.m_cRotation;
    m_cTransposedRotation = cOther.m_cTransposedRotation;
    m_cExplicit = cOther.m_cExplicit;
    // Silent, so that no event leads to OnNodeEvent and rebuilds the matrices just copied.
    m_cTranslate.SetValue(cOther.m_cTranslate.Value(), Attribute::tfSilent);
    m_cScale.SetValue(cOther.m_cScale.Value(), Attribute::tfSilent);
}

void XTransformation::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;

    if (cAttribute.Visible() && detail::TransformationsRecordCommands())
    {
        // An attribute without an owner is recorded under this node.
        const Node *pOwner = cAttribute.Owner() ? cAttribute.Owner() : this;
        ScriptWriter::SetAttribute(pOwner->RuntimeClass()->Name(), pOwner->Name(), cAttribute.Name(), cAttribute.AsString(0));
    }

    if (&cAttribute == &m_eCenterPivot)
    {
        AxisAlignedBoundingBox cBox;
        // Without a first child, or when that child is no geometry, the pivot keeps its value. The
        // new value is not set silently, so the pivot's own change event does the marking and the
        // redraw.
        if (const TreeNode *pChild = FirstChild(); pChild && detail::GeometryBox(*pChild, cBox))
            m_cPivot.SetValue(cBox.Center(), 0);
        return;
    }

    if (&cAttribute == &m_cTranslate)
    {
        m_bExplicit = false;
        Update(true, false, false);
    }
    else if (&cAttribute == &m_cScale)
    {
        m_bExplicit = false;
        Update(false, false, true);
    }
    else if (&cAttribute == &m_cRotate)
        SetRotation(m_cRotate.Value());
    else if (&cAttribute != &m_cPivot)
        return;
    ContentChanged();
    detail::RedrawActiveCamera(0);
}

GroupNode *XTransformation::NamedChild() const
{
    // A null first child gives null. A transformation is itself a group node, so a nested one also
    // matches and passes the name request further down.
    return dynamic_cast<GroupNode *>(FirstChild());
}

QString XTransformation::Name(const ClassDesc *pClass) const
{
    if (const GroupNode *pChild = NamedChild())
        return pChild->Name(pClass);
    return Node::Name(pClass);
}

void XTransformation::SetName(const QString &sName)
{
    if (GroupNode *pChild = NamedChild())
        pChild->SetName(sName);
    else
        XGroupNode::SetName(sName);
}

void XTransformation::AddChild(TreeNode *pChild, bool bAsFirst) const
{
    // Must come first, because NamedChild and the sibling test below look at the children as they
    // are after the insertion.
    TreeNode::AddChild(pChild, bAsFirst);
    // A transformation that receives its lone group node takes the node's name, made unique
    // among the transformation's own siblings.
    const TreeNode *pParent = Parent();
    const GroupNode *pNamed = NamedChild();
    if (pParent && pNamed && !pNamed->NextSibling())
        const_cast<XTransformation *>(this)->SetName(pParent->UniqueChildName(this, QString()));
}

QString XTransformation::Info() const
{
    return QString();
}

void XTransformation::Serialize(Stream &cStream)
{
    // The order of flags, matrices and attributes is the stored layout and must not change. The
    // cached inverses are stored with their valid flags, so no Update is needed afterwards.
    for (bool *pFlag : {&m_bCreated, &m_bSeen, &m_bPlacementInverseValid, &m_bWorldInverseValid, &m_bExplicit})
        cStream == *pFlag;
    for (Matrix *pMatrix : {&m_cLocalToWorld, &m_cWorldInverse, &m_cPlacement, &m_cPlacementInverse, &m_cPreTransform,
                            &m_cRotation, &m_cTransposedRotation, &m_cExplicit})
        cStream == *pMatrix;
    m_cTranslate.Serialize(cStream);
    m_cScale.Serialize(cStream);
    // Later additions are tested one by one: a stream at 212 has the rotation, but neither the
    // pivot nor the tree-node part, and those members keep their present values.
    if (!cStream.IsOlderThan(211))
        m_cRotate.Serialize(cStream);
    if (!cStream.IsOlderThan(214))
        m_cPivot.Serialize(cStream);
    if (!cStream.IsOlderThan(300))
        TreeNode::Serialize(cStream);
}

void XTransformation::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
}

} // namespace kalvex
