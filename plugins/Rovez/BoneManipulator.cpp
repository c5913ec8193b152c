// The pose tool's set-up, events, strokes and hints; the moves themselves are in
// BoneManipulatorMoves.cpp.
#include "BoneManipulator.h"

#include "Bone.h"
#include "BrushConfiguration.h"
#include "Camera.h"
#include "DeleteKeyJoint.h"
#include "Displayer.h"
#include "FollowAttribute.h"
#include "Geometry.h"
#include "Interface.h"
#include "Kernel.h"
#include "MirrorConfiguration.h"
#include "PosingOperation.h"
#include "Scene.h"
#include "Skeleton.h"
#include "SkeletonReference.h"
#include "Stream.h"
#include "SubdivisionLevel.h"

#include <cmath>

namespace kalvex {
namespace {

// Poses the selected joint of the active skeleton by dragging. BeginStroke may refuse the stroke
// or first select the joint under the cursor, and ChooseMode then derives the move from trigger
// and cursor position and stores the starting transformations. MouseMove changes the live
// transformations through the move for that mode, and EndStroke has RecordStroke turn the
// difference from the start into recorded operations. A refusal is kept in m_bRefused, which makes
// the moves do nothing and EndStroke leave early. Control and Shift are cached from keyboard
// events, so strokes read the members and not the keyboard.
void ShowMessage(const QString &sText)
{
    Kernel()->HUDMessageShow(sText, Kernel::hmMessage);
}

// A skeleton is itself a bone and owns itself; any other bone names its owner, and null gives
// null.
Skeleton *OwnerOf(Bone *pBone)
{
    if (auto *pSkeleton = dynamic_cast<Skeleton *>(pBone))
        return pSkeleton;
    return pBone ? pBone->m_pSkeleton : nullptr;
}

/// The inverse, or false when the matrix has none (its inverse would hold infinities or NaN).
bool Inverse(const Matrix &cM, Matrix &outInverse)
{
    // The output is written even when the result is false, so callers must test the result before
    // using it.
    outInverse = cM;
    outInverse.Invert();
    const float *p = outInverse;
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(p[i]))
            return false;
    return true;
}

} // namespace

BoneManipulator::BoneManipulator()
    : m_bNormalize(this, QStringLiteral("Normalize"), false), m_pKeyboard(this, QString())
{
    SetName(QStringLiteral("Pose"));
    m_bNormalize.SetName(tr("Normalize"));
    // Only the tool's own switch, the mirror and the inversion are the artist's to set.
    for (unsigned i = 0; i + 1 < AttributeCount(); ++i)
        if (Attribute *pAttribute = AttributeByIndex(int(i)))
            pAttribute->SetVisible(pAttribute == &m_bNormalize || pAttribute == &m_cMirrorConfig ||
                                   pAttribute == &m_bInverted);
    m_mJointStart.SetIdentity();
    m_mRootStart.SetIdentity();
    // Key changes thereby arrive in OnNodeEvent as value changes of m_pKeyboard.
    detail::FollowAttribute(m_pKeyboard, Kernel()->m_pKeyboardEvent);
}

BoneManipulator::~BoneManipulator() = default;

void BoneManipulator::Serialize(Stream &cStream)
{
    BrushOperation::Serialize(cStream);
    // Data of class version 0 has no such value, and reading one would shift everything after it;
    // the switch then keeps its present state.
    if (cStream.ClassVersion(StaticClass()) > 0)
        m_bNormalize.Serialize(cStream);
}

BrushOperation &BoneManipulator::operator=(const BrushOperation &cOther)
{
    BrushOperation::operator=(cOther);
    // The source may be another kind of brush, in which case only the base part is copied.
    if (const auto *pOther = dynamic_cast<const BoneManipulator *>(&cOther))
        m_bNormalize.SetValue(pOther->m_bNormalize.Value(), Attribute::tfSilent);
    return *this;
}

void BoneManipulator::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    BrushOperation::SetActiveConfiguration(pConfiguration);
    if (kalvex::Interface *pInterface = Kernel()->Interface())
        pInterface->ActivateLayerSystem(0);
    ShowHint();
}

bool BoneManipulator::MirrorOn() const
{
    return MirrorConfig().MirrorMode() != 0;
}

void BoneManipulator::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    BrushOperation::OnNodeEvent(cAttribute, eType);
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_pKeyboard)
    {
        const KeyboardEventNotifier *pKeys = m_pKeyboard.Value();
        if (!pKeys)
            return;
        // The modifiers are stored before the key is looked at, so they are up to date for a
        // stroke that follows, whichever key caused the event.
        m_bControlKey = (pKeys->m_iModifiers & Qt::ControlModifier) != 0;
        m_bShiftKey = (pKeys->m_iModifiers & Qt::ShiftModifier) != 0;
        if (pKeys->m_iKey == s_iDeleteKey)
            DeleteSelectedJoint();
        return;
    }
    if (&cAttribute == &m_bNormalize)
    {
        if (Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton)
            pSkeleton->SetNormalization(m_bNormalize.Value());
        return;
    }
    if (&cAttribute == &m_cMirrorConfig)
        if (Displayer *pDisplay = Skeleton::s_pDisplayer)
            pDisplay->m_bMirror = MirrorOn();
}

// One locked geometry is enough to refuse the whole skeleton. With a skeleton given, the refusal
// of an earlier stroke is cleared first; without one nothing is touched.
bool BoneManipulator::RefuseLockedModel(const Skeleton *pSkeleton)
{
    if (!pSkeleton)
        return false;
    m_bRefused = false;
    for (const Geometry *pGeometry : pSkeleton->m_aSkeletonGeometries)
        if (pGeometry && pGeometry->Locked())
        {
            m_bRefused = true;
            ShowMessage(tr("Kalvex can not pose a locked model"));
            return true;
        }
    return false;
}

// Refuses only if all the conditions hold: a level above 0 is active, the lowest level has more or
// fewer than one face, and the mesh has a skeleton reference whose last modified level is 0. With
// level 2 active on such a mesh the stroke is refused; at level 0 it goes ahead.
bool BoneManipulator::RefuseHigherLevel(const Mesh *pMesh)
{
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    const SubdivisionLevel *pActive = pGeometry ? pGeometry->ActiveLevel() : nullptr;
    const SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
    const auto *pReference =
        pGeometry ? dynamic_cast<const SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u))
                  : nullptr;
    if (!pActive || !pLowest || !pReference || pActive->Index() == 0 || pLowest->FaceCount() == 1 ||
        pReference->LastModifiedLevelIndex() != 0)
        return false;
    ShowMessage(tr("Please step down to level 0 to pose this mesh."));
    m_bRefused = true;
    return true;
}

// The order matters: the lock test clears an old refusal, so it has to come before the level test,
// which may set a new one. After that a joint under the cursor is selected, and the same stroke
// goes on to pose it.
void BoneManipulator::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    if (RefuseLockedModel(Skeleton::s_pActiveSkeleton))
        return;
    m_bSelectedInStroke = false;
    if (RefuseHigherLevel(pMesh))
        return;
    m_bMoved = false;
    if (const Displayer *pDisplay = Skeleton::s_pDisplayer)
    {
        const Skeleton *pActive = Skeleton::s_pActiveSkeleton;
        Bone *pUnder = pDisplay->BoneUnderCursor(true);
        // A press on the joint already selected skips the selection, so no needless operation is
        // made.
        if (pUnder && pUnder != (pActive ? pActive->m_pSelectedBone : nullptr))
        {
            m_bRefused = false;
            Skeleton *pOwner = OwnerOf(pUnder);
            if (!pOwner)
                return;
            // Index 0 is the root, which cannot be selected for posing here.
            if (pUnder->m_iIndex > 0)
            {
                const bool bNoneBefore = !pActive || !pActive->m_pSelectedBone;
                PosingOperation::DoSelectJoint(pOwner, pUnder->m_iIndex, false, MirrorOn());
                // Tells the later operations of this stroke that one has already been made; the
                // bake and the recording pass it on.
                m_bSelectedInStroke = true;
                if (bNoneBefore)
                    ShowHint();
            }
        }
    }
    // A joint still held belongs to a stroke that was not ended. It is finished and recorded
    // before its start matrices are overwritten.
    if (m_pJoint)
        EndStroke();
    m_vLastPosition = Vector();
    // Read anew, since the selection above may have changed the active skeleton.
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    if (pSkeleton && pSkeleton->m_pSelectedBone && pSkeleton->m_pSelectedBone->m_iIndex > 0)
    {
        // Posing a joint without influence would move nothing visible, so the stroke is refused
        // and the hint explains why.
        if (pSkeleton->m_pSelectedBone->IsEmpty())
        {
            m_bRefused = true;
            ShowHint();
            return;
        }
        // Must precede ChooseMode, which reads the joint's transformation through this pointer.
        m_pJoint = pSkeleton->m_pSelectedBone;
        ChooseMode(*pSkeleton, eTrigger);
    }
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
}

// Over a joint the left button rotates freely and the middle one scales; elsewhere they rotate
// about the view and translate. Triggers 1 and 2 both count as the middle button. The cursor
// position is judged once, at the press, so the mode stays the same when the cursor leaves the
// joint.
void BoneManipulator::ChooseMode(Skeleton &cSkeleton, TriggerType eTrigger)
{
    Displayer *pDisplay = Skeleton::s_pDisplayer;
    m_bWholeSkeleton = m_bControlKey;
    const bool bMiddle = eTrigger == 1 || eTrigger == 2;
    if (pDisplay && pDisplay->BoneUnderCursor(false))
    {
        m_eMode = bMiddle ? mScale : mRotateFreely;
        if (m_eMode == mScale)
        {
            // The totals are factors and so begin at 1.
            for (float &f : m_aScaleTotals)
                f = 1.0f;
            m_bUniformLatch = m_bShiftKey;
        }
    }
    else
        m_eMode = bMiddle ? mTranslate : mRotateAboutView;
    // The inversion swaps the meaning of Control: with it on, a plain drag moves the whole
    // skeleton and Control limits the move to the joint.
    if (m_bInverted.Value())
        m_bWholeSkeleton = !m_bWholeSkeleton;
    // Indexed by the mode's value, so the entries must stay in the order of the mode enumeration.
    // State 3 is also what the bake below tests for.
    static const int s_aCursorStates[] = {0, 4, 1, 2, 3};
    const int iCursorState = s_aCursorStates[m_eMode];
    if (pDisplay)
        pDisplay->m_iCursorMode = iCursorState;
    // A scale makes the palette general: an all-rigid pose is made permanent first.
    if (cSkeleton.Type() == TransformationPalette::ttDualQuaternion && iCursorState == 3)
    {
        PosingOperation::DoBakePose(&cSkeleton, m_bSelectedInStroke);
        // Set after the call, which still needs to know whether a selection came before it. What
        // is recorded at the end then counts as a continuation.
        m_bSelectedInStroke = true;
    }
    // The start is taken after the bake, which resets every live transformation: the stroke
    // records its change from there.
    m_mJointStart = m_pJoint->Transformation();
    m_mRootStart = cSkeleton.Transformation();
    if (m_eMode == mScale)
        ShowHint();
}

// The cursor is tracked even when nothing is posed, so the next step is measured from the latest
// position. The first move of a stroke has no earlier position and gives steps of 0; later, going
// from 0.40 to 0.43 gives a dx of 0.03.
void BoneManipulator::MouseMove(float fX, float fY, float, float, AxisAlignedBoundingBox &)
{
    const float dx = m_bCursorKnown ? fX - m_fCursorX : 0.0f, dy = m_bCursorKnown ? fY - m_fCursorY : 0.0f;
    m_fCursorX = fX;
    m_fCursorY = fY;
    m_bCursorKnown = true;
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    if (!m_pJoint || m_bRefused || !pSkeleton)
        return;
    const Scene *pScene = Kernel()->Scene();
    const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    const Transformation *pPlacement = pSkeleton->TransformationNode();
    if (pCamera && pPlacement)
        switch (m_eMode)
        {
        case mTranslate:
            Translate(*pSkeleton, *pCamera, *pPlacement, fX, fY);
            break;
        case mRotateAboutView:
            RotateAboutView(*pSkeleton, *pCamera, *pPlacement, fX, fY);
            break;
        case mRotateFreely:
            RotateFreely(*pSkeleton, *pCamera, *pPlacement, fX, fY, dx, dy);
            break;
        case mScale:
            // Scaling works on the steps alone, while the other moves are given the cursor's
            // position.
            Scale(*pSkeleton, *pCamera, *pPlacement, dx, dy);
            break;
        case mIdle:
            break;
        }
    Kernel()->Redraw();
    // Without this flag EndStroke records nothing, so a mere click adds no transformation.
    m_bMoved = true;
}

// Resets the state of the move first, because this is needed for refused strokes as well.
void BoneManipulator::EndStroke()
{
    m_pRotation.reset();
    m_eMode = mIdle;
    m_bCursorKnown = false;
    if (Displayer *pDisplay = Skeleton::s_pDisplayer)
        pDisplay->m_iCursorMode = 0;
    // The refusals in BeginStroke return before the base stroke is begun, so the base stroke is
    // not ended here either. Clearing the flag lets the next stroke start afresh.
    if (m_bRefused)
    {
        m_bRefused = false;
        return;
    }
    if (Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton)
    {
        // Recorded before the joint pointer is dropped, since RecordStroke reads the joint's
        // present transformation through it.
        if (pSkeleton->m_pSelectedBone && m_bMoved && m_pJoint)
            RecordStroke(*pSkeleton);
        m_pJoint = nullptr;
    }
    const Scene *pScene = Kernel()->Scene();
    if (Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr)
        pCamera->ContentChanged();
    Kernel()->Redraw();
    BrushOperation::EndStroke();
}

// Works out every inverse before the first operation is made, so a matrix without an inverse
// cannot leave the root's change recorded without the joint's.
void BoneManipulator::RecordStroke(Skeleton &cSkeleton)
{
    // D takes the root from its start to now, E the joint, less the root's part. A start
    // that cannot be inverted (a joint scaled to nothing, damaged file data) records nothing.
    Matrix cRootStartInverse, cJointStartInverse, cRootChange, cRootChangeInverse;
    bool bInvertible = Inverse(m_mRootStart, cRootStartInverse) && Inverse(m_mJointStart, cJointStartInverse);
    if (bInvertible)
    {
        cRootChange = cRootStartInverse * cSkeleton.Transformation();
        bInvertible = Inverse(cRootChange, cRootChangeInverse);
    }
    if (!bInvertible)
    {
        Kernel()->Log(QStringLiteral("Pose: the stroke is not recorded: a joint's transformation cannot be inverted\n"));
        return;
    }
    // The root comes first and is told whether the stroke already has an operation. The joint's
    // operation below passes true in any case, as this one precedes it.
    PosingOperation::DoTransformJoint(&cSkeleton, 0, cRootChange, true, m_bSelectedInStroke);
    // Built so that start times E times D gives the joint's present transformation. With plain
    // shifts, a root moved by 2 and a joint moved by 5 in all give D = 2 and E = 3. If the root
    // did not move, D is the identity and E is the joint's full change.
    const Matrix cJointChange = cJointStartInverse * m_pJoint->Transformation() * cRootChangeInverse;
    PosingOperation::DoTransformJoint(&cSkeleton, m_pJoint->m_iIndex, cJointChange, true, true);
}

// While translating or rotating, the text stays empty and no message is shown. In the idle state
// the tests run from the most basic lack, no skeleton, to the finer cases, so the first that fits
// is the next thing the artist has to do.
void BoneManipulator::ShowHint() const
{
    QString sHint;
    if (m_eMode == mScale)
        sHint = tr("Use <b>Shift</b> key to constrain");
    else if (m_eMode == mIdle)
    {
        const Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
        const Bone *pSelected = pSkeleton ? pSkeleton->m_pSelectedBone : nullptr;
        const Displayer *pDisplay = Skeleton::s_pDisplayer;
        if (!pSkeleton)
            sHint = tr("You must create a joint before<br>using the <b>Pose</b> tool.");
        else if (!pSelected)
            sHint = tr("To start posing, select a joint.");
        else if (pSelected->IsEmpty())
            sHint = tr("The selected joint does not affect any part of the model. Use the <b>Weights</b> tool to "
                       "indicate what parts of the surface should be affected by this joint.");
        else if (pDisplay && pDisplay->BoneUnderCursor(false) == pSelected)
            sHint = tr("<b>Left button</b> to rotate<br>vertically and horizontally<p><b>Middle button</b> to scale");
        else
            sHint = tr("<b>Left button</b> to rotate<p><b>Middle button</b> to translate<p>Hover over joint for more "
                       "options");
    }
    if (!sHint.isEmpty())
        ShowMessage(sHint);
}

} // namespace kalvex
