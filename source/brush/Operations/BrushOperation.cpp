#include "brush/Operations/BrushOperation.h"

namespace Operations {

BrushOperation::BrushOperation() = default;

BrushOperation::~BrushOperation() = default;

BrushOperation::TargetInfo &BrushOperation::AddTarget(kalvex::Mesh *pMesh, LayerLevel *pLayerLevel)
{
    m_aTargets.push_back(std::make_unique<TargetInfo>(pMesh, pLayerLevel));
    return *m_aTargets.back();
}

void BrushOperation::DeleteTargets()
{
    m_aTargets.clear();
}

} // namespace Operations
