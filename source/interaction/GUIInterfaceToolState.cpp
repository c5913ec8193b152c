// The controller's current operation and the tool-state queries: a built-in brush answers
// from its record, a plug-in brush with a current operation through the operation. Scripts
// and plug-ins may ask while no tool is current: the queries then answer neutrally.
#include "interaction/GUIInterface.h"

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "brush/Brush.h"
#include "brush/Operations/BrushOperation.h"

#include <algorithm>

namespace GUI {

void Interface::SetBrushOperation(kalvex::BrushOperation *pOperation)
{
    if (m_pOperation && m_pOperation.get() != pOperation)
    {
        // The operation's settings outlive it in its active configuration.
        m_pOperation->StoreConfiguration(m_pOperation->ActiveConfiguration());
        // The kernel's active brush lets the old operation go before it is deleted, straight
        // to the new one: between two tools its followers see no moment without a tool (the
        // posing display would take that moment for leaving posing and drop the selection).
        kalvex::Kernel()->m_pActiveBrush.SetValue(pOperation, 0);
        m_pOperation.reset();
    }
    m_pOperation.reset(pOperation);
    kalvex::Kernel()->m_pActiveBrush.SetValue(pOperation, 0);
}

bool Interface::IsBuiltInBrush() const
{
    return m_pBrush && !(m_pBrush->m_iOperationType == Brush::s_iClassBrushType && m_pOperation);
}

float Interface::BrushSize() const
{
    if (IsBuiltInBrush())
        return std::max(m_pBrush->Size(), 0.0f);
    return m_pOperation ? m_pOperation->BrushSize() : 0.0f;
}

void Interface::SetBrushSize(float fSize)
{
    if (IsBuiltInBrush())
        m_pBrush->SetSize(fSize);
    else if (m_pOperation)
        m_pOperation->SetBrushSize(fSize);
}

void Interface::SetCurrentToolSize(float fSize)
{
    // Before any tool is chosen (a first import at start) the size becomes the controller's
    // shared brush size, which the first brush chosen takes, instead of being dropped for
    // the brushes' built-in default.
    if (!m_pBrush)
    {
        if (fSize > 0.0f)
            m_fGlobalBrushSize = fSize;
        return;
    }
    SetBrushSize(fSize);
}

float Interface::BrushStrength() const
{
    if (IsBuiltInBrush())
        return m_pBrush->Strength();
    return m_pOperation ? m_pOperation->BrushStrength() : 0.0f;
}

float Interface::BrushSizeBias() const
{
    if (IsBuiltInBrush())
        return float(m_pBrush->m_iSizeBias);
    return m_pOperation ? m_pOperation->BrushSizeBias() : 0.0f;
}

float Interface::BrushStrengthBias() const
{
    if (IsBuiltInBrush())
        return float(m_pBrush->m_iStrengthBias);
    return m_pOperation ? m_pOperation->BrushStrengthBias() : 0.0f;
}

QString Interface::BrushName() const
{
    if (IsBuiltInBrush())
        return m_pBrush->StringID();
    return m_pOperation ? static_cast<const kalvex::Node *>(m_pOperation.get())->Name() : QString();
}

bool Interface::IsScreenSpace() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_bScreenSpace;
    return m_pOperation && m_pOperation->IsScreenSpace();
}

bool Interface::IsInverted() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_bInverted;
    return m_pOperation && m_pOperation->IsInverted();
}

float Interface::StrokeSmoothingDistance() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_fStrokeQuality;
    return m_pOperation ? m_pOperation->StrokeSmoothingDistance() : 0.0f;
}

bool Interface::UsesStrokeSmoothing() const
{
    if (IsSnappingToCurve())
        return false;
    if (IsBuiltInBrush())
        return m_pBrush->m_bCurvedStroke;
    return m_pOperation && m_pOperation->UsesStrokeSmoothing();
}

bool Interface::UsesSteadyStroke() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_bLazyMouse;
    return m_pOperation && m_pOperation->UsesSteadyStroke();
}

float Interface::SteadyStrokeDistance() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_fLazyMouseDistance;
    return m_pOperation ? m_pOperation->SteadyStrokeDistance() : 0.0f;
}

bool Interface::UsesFalloffBasedOnFacingAngle() const
{
    return !IsBuiltInBrush() && m_pOperation && m_pOperation->UsesFalloffBasedOnFacingAngle();
}

bool Interface::UsesStampRandomize() const
{
    return !IsBuiltInBrush() && m_pOperation && m_pOperation->UsesStampRandomize();
}

bool Interface::PressureControlsBrushSize() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_bPressureControlsSize;
    return m_pOperation && m_pOperation->PressureControlsBrushSize();
}

bool Interface::PressureControlsBrushStrength() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_bPressureControlsStrength;
    return m_pOperation && m_pOperation->PressureControlsBrushStrength();
}

bool Interface::IsOrientedToSurface() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_bOrientToSurface;
    return m_pOperation && m_pOperation->IsOrientedToSurface();
}

bool Interface::StampWidthLocked() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_bStampOption;
    return m_pOperation && m_pOperation->StampConfig().m_bThirdFlag;
}

kalvex::StampConfiguration Interface::StampConfig() const
{
    if (IsBuiltInBrush())
        return m_pBrush->m_aStampConfiguration.Value();
    return m_pOperation ? m_pOperation->StampConfig() : kalvex::StampConfiguration();
}

bool Interface::CanLockLayer() const
{
    if (IsBuiltInBrush())
        return m_pStrokeOperation && m_pStrokeOperation->m_bCanLockLayer;
    return m_pOperation && m_pOperation->CanLockLayer();
}

void Interface::SetSnapToCurve(bool bSnap, int iDistance)
{
    m_bSnapToCurve = bSnap;
    m_iSnapDistance = iDistance;
}

} // namespace GUI
