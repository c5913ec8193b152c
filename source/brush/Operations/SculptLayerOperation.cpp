#include "brush/Operations/SculptLayerOperation.h"

#include "mesh/Layer3D.h"
#include "mesh/XGeometry.h"

namespace Operations {

SculptLayerOperation::SculptLayerOperation() : SculptLayerOperation(nullptr, kindDeleteLayer, nullptr, 1.0f) {}

SculptLayerOperation::SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer, float fTransparency)
    : m_pGeometry(pGeometry), m_iKind(iKind), m_pLayer(pLayer), m_fTransparency(fTransparency)
{
}

SculptLayerOperation::~SculptLayerOperation() = default;

bool SculptLayerOperation::ExecuteAndInvert()
{
    if (Operation::ExecuteAndInvert())
        return true;
    if (!m_pGeometry)
        return false;
    switch (m_iKind)
    {
    case kindInsertLayer:
    {
        Layer3D *pNew = m_pGeometry->CreateSculptLayer(m_pLayer, nullptr);
        if (!pNew)
            return false;
        m_iKind = kindDeleteLayer;
        m_pLayer = pNew;
        return true;
    }
    case kindDeleteLayer:
    {
        if (!m_pLayer)
            return false;
        auto *pBefore = dynamic_cast<Layer3D *>(m_pLayer->m_pPrevious);
        const unsigned iCount = m_pGeometry->LayerCount();
        m_pGeometry->DeleteSculptLayer(m_pLayer);
        if (m_pGeometry->LayerCount() == iCount)
            return false; // refused: the layer is locked to another level
        m_iKind = kindInsertLayer;
        m_pLayer = pBefore;
        return true;
    }
    case kindSelectLayer:
    {
        auto *pPrevious = dynamic_cast<Layer3D *>(m_pGeometry->ActiveLayer());
        m_pGeometry->SetActiveSculptLayer(m_pLayer);
        m_pLayer = pPrevious;
        return true;
    }
    default:
        return false;
    }
}

} // namespace Operations
