// The clone source of a dab: Ctrl sets the point to copy from, the first dab after it fixes
// the offset between brush and source, later dabs paint from the capture at that offset.
// Blur shares the records with a zero offset, so it samples the capture under the brush.
#include "Pigmentstroke.h"

#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"

namespace kalvex {

namespace {

/// The stroke modifier of a Ctrl stroke.
constexpr int s_iCtrlModifier = 2;

/// The side's screen projection of a world point through the scene's active camera; the
/// origin without a camera.
Vector ScreenPosition(const Vector &vWorld)
{
    Scene *pScene = Kernel()->Scene();
    const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    return pCamera ? pCamera->Project(vWorld) : Vector(0.0f, 0.0f, 0.0f);
}

/// Each record holds both mirror sides once a source is set.
void HoldBothSides(Store<Vector> &aRecords)
{
    const uint32_t iHeld = aRecords.ItemCount();
    if (iHeld >= 2)
        return;
    aRecords.SetItemCount(2, true);
    for (uint32_t i = iHeld; i < 2; ++i)
        aRecords[i] = Vector(0.0f, 0.0f, 0.0f);
}

} // namespace

void Pigmentstroke::SetCloneSource()
{
    HoldBothSides(s_aCloneScreen);
    HoldBothSides(s_aCloneProjected);
    HoldBothSides(s_aCloneOffset);
    s_aCloneScreen[m_iMirrorSide] = ScreenPosition(m_vWorldCenter);
    s_aCloneProjected[m_iMirrorSide] = m_cProjection.ProjectedTransform(m_vLocalCenter, 1.0f);
    s_aCloneOffset[m_iMirrorSide] = Vector(0.0f, 0.0f, 0.0f);
}

void Pigmentstroke::FixCloneOffset()
{
    s_aCloneScreen[m_iMirrorSide] = ScreenPosition(m_vWorldCenter) - s_aCloneScreen[m_iMirrorSide];
    s_aCloneOffset[m_iMirrorSide] =
        m_cProjection.ProjectedTransform(m_vLocalCenter, 1.0f) - s_aCloneProjected[m_iMirrorSide];
}

bool Pigmentstroke::HandleCloneSource()
{
    const Vector vZero(0.0f, 0.0f, 0.0f);
    if (m_eToolKind == tkBlur)
    {
        // Blur samples under the brush: source and dab are the same point.
        if (s_aCloneProjected.ItemCount() == 0)
        {
            SetCloneSource();
            FixCloneOffset();
        }
        return true;
    }
    if (m_eToolKind != tkClone)
        return true;

    if (int(CurrentModifier()) == s_iCtrlModifier)
    {
        SetCloneSource();
        return false;
    }
    if (s_aCloneProjected.ItemCount() == 0 || s_aCloneProjected[0] == vZero)
    {
        Kernel()->SetStatus(Kernel::stError,
                            tr("To use the Clone Tool, you must first Ctrl-click on the point you want to clone from."));
        return false;
    }
    // A source holds both sides; a side without a Ctrl dab of its own fixes its offset from
    // zeroed records.
    if (s_aCloneOffset[m_iMirrorSide] == vZero)
        FixCloneOffset();
    const Vector &vScreen = s_aCloneScreen[m_iMirrorSide];
    m_sOverlayIcon = QString::fromLatin1(s_pSourcePickerIcon);
    m_cOverlayOffset = QPoint(int(-vScreen.x), int(-vScreen.y));
    return true;
}

} // namespace kalvex
