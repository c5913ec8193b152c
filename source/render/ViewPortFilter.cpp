/*
 * Gives a view port filter its behaviour as a layer: it has no children or siblings, reports full
 * transparency value 1 and takes its names from its runtime class. Requirement and Process throw
 * until a subclass overrides them.
 */
#include "ViewPortFilter.h"

#include "ScriptWriter.h"
#include "Kernel.h"

namespace kalvex {

ViewPortFilter::ViewPortFilter() = default;

ViewPortFilter::~ViewPortFilter() = default;

void ViewPortFilter::Initialize()
{
    m_pContainer = nullptr;
    m_bCalibrationLocked = false;
}

QString ViewPortFilter::StringID(const ClassDesc *) const
{
    // Asking the runtime class gives a subclass its own name without an override; the argument
    // plays no part.
    return RuntimeClass()->Name();
}

QString ViewPortFilter::DisplayName() const
{
    return RuntimeClass()->DisplayName();
}

void ViewPortFilter::SetVisible(bool bVisible)
{
    // The new state is set before the script call, which follows even when the value has not
    // changed.
    TreeNode::SetVisible(bVisible);
    // The name is quoted, so that no filter name can end the script argument or line early.
    ScriptWriter::SetViewportFilterVisibility(Name(nullptr), bVisible);
}

float ViewPortFilter::Transparency() const
{
    return 1.0f;
}

// Ignored, so Transparency stays at 1.
void ViewPortFilter::SetTransparency(float)
{
}

Layer *ViewPortFilter::Children() const
{
    return nullptr;
}

Layer *ViewPortFilter::Next() const
{
    return nullptr;
}

Layer *ViewPortFilter::Prev() const
{
    return nullptr;
}

LayerContainer *ViewPortFilter::Container() const
{
    return m_pContainer;
}

int ViewPortFilter::Requirement() const
{
    ThrowNotOverridden("kalvex::ViewPortFilter::Requirement");
}

void ViewPortFilter::Process(ViewPortState &)
{
    ThrowNotOverridden("kalvex::ViewPortFilter::Process");
}

void ViewPortFilter::LockCalibration(bool bLock)
{
    m_bCalibrationLocked = bLock;
}

} // namespace kalvex
