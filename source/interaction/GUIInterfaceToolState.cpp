// The controller's current operation and the tool-state queries: a built-in brush answers
// from its record, a plug-in brush with a current operation through the operation. Scripts
// and plug-ins may ask while no tool is current: the queries then answer neutrally.
#include "interaction/GUIInterface.h"

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "brush/Brush.h"
#include "brush/Operations/BrushOperation.h"

#include <algorithm>

namespace GUI {

void Interface::SetBrushOperation(kalvex::BrushOperation *pOperation)
{
    if (m_pCurrentOperation && m_pCurrentOperation != pOperation)
    {
        // The operation's settings outlive it in its active configuration.
        m_pCurrentOperation->StoreConfiguration(m_pCurrentOperation->ActiveConfiguration());
        delete m_pCurrentOperation;
    }
    m_pCurrentOperation = pOperation;
}

bool Interface::IsBuiltInBrush() const
{
    return m_pCurrentBrush && !(m_pCurrentBrush->m_iOperationType == Brush::s_iClassBrushType && m_pCurrentOperation);
}

float Interface::BrushSize() const
{
    if (IsBuiltInBrush())
        return std::max(m_pCurrentBrush->Size(), 0.0f);
    return m_pCurrentOperation ? m_pCurrentOperation->BrushSize() : 0.0f;
}

void Interface::SetBrushSize(float fSize)
{
    if (IsBuiltInBrush())
        m_pCurrentBrush->SetSize(fSize);
    else if (m_pCurrentOperation)
        m_pCurrentOperation->SetBrushSize(fSize);
}

void Interface::SetCurrentToolSize(float fSize)
{
    SetBrushSize(fSize);
}

float Interface::BrushStrength() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->Strength();
    return m_pCurrentOperation ? m_pCurrentOperation->BrushStrength() : 0.0f;
}

float Interface::BrushSizeBias() const
{
    if (IsBuiltInBrush())
        return float(m_pCurrentBrush->m_iSizeBias);
    return m_pCurrentOperation ? m_pCurrentOperation->BrushSizeBias() : 0.0f;
}

float Interface::BrushStrengthBias() const
{
    if (IsBuiltInBrush())
        return float(m_pCurrentBrush->m_iStrengthBias);
    return m_pCurrentOperation ? m_pCurrentOperation->BrushStrengthBias() : 0.0f;
}

QString Interface::BrushName() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->StringID();
    return m_pCurrentOperation ? static_cast<const kalvex::Node *>(m_pCurrentOperation)->Name() : QString();
}

bool Interface::IsScreenSpace() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bScreenSpace;
    return m_pCurrentOperation && m_pCurrentOperation->IsScreenSpace();
}

bool Interface::PatchesAtRelease() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bPatchesAtRelease;
    return m_pCurrentOperation && m_pCurrentOperation->PatchesAtRelease();
}

bool Interface::IsInverted() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bInverted;
    return m_pCurrentOperation && m_pCurrentOperation->IsInverted();
}

float Interface::StrokeSmoothingDistance() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_fStrokeQuality;
    return m_pCurrentOperation ? m_pCurrentOperation->StrokeSmoothingDistance() : 0.0f;
}

bool Interface::UsesStrokeSmoothing() const
{
    if (IsSnappingToCurve())
        return false;
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bCurvedStroke;
    return m_pCurrentOperation && m_pCurrentOperation->UsesStrokeSmoothing();
}

bool Interface::UsesSteadyStroke() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bLazyMouse;
    return m_pCurrentOperation && m_pCurrentOperation->UsesSteadyStroke();
}

float Interface::SteadyStrokeDistance() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_fLazyMouseDistance;
    return m_pCurrentOperation ? m_pCurrentOperation->SteadyStrokeDistance() : 0.0f;
}

bool Interface::UsesFalloffBasedOnFacingAngle() const
{
    return !IsBuiltInBrush() && m_pCurrentOperation && m_pCurrentOperation->UsesFalloffBasedOnFacingAngle();
}

bool Interface::UsesStampRandomize() const
{
    return !IsBuiltInBrush() && m_pCurrentOperation && m_pCurrentOperation->UsesStampRandomize();
}

bool Interface::PressureControlsBrushSize() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bPressureControlsSize;
    return m_pCurrentOperation && m_pCurrentOperation->PressureControlsBrushSize();
}

bool Interface::PressureControlsBrushStrength() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bPressureControlsStrength;
    return m_pCurrentOperation && m_pCurrentOperation->PressureControlsBrushStrength();
}

bool Interface::IsOrientedToSurface() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bOrientToSurface;
    return m_pCurrentOperation && m_pCurrentOperation->IsOrientedToSurface();
}

bool Interface::StampWidthLocked() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_bStampOption;
    return m_pCurrentOperation && m_pCurrentOperation->StampConfig().m_bThirdFlag;
}

kalvex::StampConfiguration Interface::StampConfig() const
{
    if (IsBuiltInBrush())
        return m_pCurrentBrush->m_aStampConfiguration.Value();
    return m_pCurrentOperation ? m_pCurrentOperation->StampConfig() : kalvex::StampConfiguration();
}

bool Interface::CanLockLayer() const
{
    if (IsBuiltInBrush())
        return m_pStrokeOperation && m_pStrokeOperation->m_bCanLockLayer;
    return m_pCurrentOperation && m_pCurrentOperation->CanLockLayer();
}

void Interface::SetSnapToCurve(bool bSnap, int iDistance)
{
    m_bSnapToCurve = bSnap;
    m_iSnapDistance = iDistance;
}

} // namespace GUI
