#include "mesh/Layer3D.h"

#include "Error.h"
#include "objectmodel/ApplicationServices.h"
#include "app/ApplicationVersion.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <vector>

using kalvex::detail::ApplicationServices;
using kalvex::detail::InterfaceServices;

Layer3D::Layer3D() : Layer3D(nullptr, nullptr) {}

Layer3D::Layer3D(kalvex::XGeometry *pGeometry, Layer3D *pSource)
{
    m_pGeometry = pGeometry;
    SetName(QString());
    m_fAppliedTransparency = 0.0f;
    m_fTransparency = 0.0f;
    if (pGeometry)
        for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
            if (!CreateLevelData(pLevel))
            {
                ApplicationServices::Current().MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(),
                                                          QCoreApplication::translate("Layer3D", "Cannot create level data for the new layer!"));
                InterfaceServices::Current().SetMouseButtonHeld(false);
                delete m_pLevelData;
                m_pLevelData = nullptr;
                return;
            }
    // Never equal to what follows, so the first change always counts.
    m_fTransparency = -1.0f;
    if (!pSource)
    {
        ChangeTransparency(1.0f, true, false);
        return;
    }
    SetVisible(false);
    m_pLock.SetValue(pSource->m_pLock.Value(), kalvex::Attribute::tfSilent);
    ChangeTransparency(pSource->m_fTransparency, true, false);
    LayerLevel *pTarget = m_pLevelData;
    for (const LayerLevel *pFrom = pSource->m_pLevelData; pTarget && pFrom; pFrom = pFrom->m_pNext, pTarget = pTarget->m_pNext)
    {
        pTarget->SetVertexCount(pFrom->m_iRecordCount);
        for (uint32_t i = 0; i < pFrom->m_iRecordCount; ++i)
            pTarget->m_aRecords[i] = pFrom->m_aRecords[i];
    }
    SetVisible(true);
}

Layer3D::~Layer3D()
{
    // The children and the following siblings go with this layer. They are gathered first
    // and unlinked, so that each deletes only itself: a deep stack needs no deep recursion.
    std::vector<XLayer *> aDoomed;
    std::vector<XLayer *> aWork;
    if (m_pFirstChild)
        aWork.push_back(m_pFirstChild);
    if (m_pNext)
        aWork.push_back(m_pNext);
    m_pFirstChild = nullptr;
    m_pNext = nullptr;
    while (!aWork.empty())
    {
        XLayer *pLayer = aWork.back();
        aWork.pop_back();
        aDoomed.push_back(pLayer);
        if (pLayer->m_pFirstChild)
            aWork.push_back(pLayer->m_pFirstChild);
        if (pLayer->m_pNext)
            aWork.push_back(pLayer->m_pNext);
        pLayer->m_pFirstChild = nullptr;
        pLayer->m_pNext = nullptr;
        pLayer->m_pPrevious = nullptr;
        pLayer->m_pParent = nullptr;
    }
    delete m_pLevelData;
    m_pLevelData = nullptr;
    for (XLayer *pLayer : aDoomed)
        delete pLayer;
}
