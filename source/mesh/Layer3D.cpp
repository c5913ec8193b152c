#include "mesh/Layer3D.h"

#include "Error.h"
#include "objectmodel/ApplicationServices.h"
#include "foundation/ApplicationVersion.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

using kalvex::detail::ApplicationServices;
using kalvex::detail::InterfaceServices;

Layer3D::Layer3D()
{
    SetName(QString());
    Build(nullptr, nullptr);
}

Layer3D *Layer3D::Create(kalvex::XGeometry *pGeometry, Layer3D *pSource)
{
    // The layer is whole before anything can fail, so that whatever fails, deleting it frees
    // all it made.
    std::unique_ptr<Layer3D> pLayer;
    try
    {
        pLayer.reset(new Layer3D());
        if (!pLayer->Build(pGeometry, pSource))
        {
            ApplicationServices::Current().MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(),
                                                      QCoreApplication::translate("Layer3D", "Cannot create level data for the new layer!"));
            InterfaceServices::Current().SetMouseButtonHeld(false);
            return nullptr;
        }
    }
    catch (kalvex::Error *pError)
    {
        if (pError->Code() != kalvex::Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return nullptr;
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
    return pLayer.release();
}

bool Layer3D::Build(kalvex::XGeometry *pGeometry, Layer3D *pSource)
{
    m_pGeometry = pGeometry;
    m_fAppliedTransparency = 0.0f;
    m_fTransparency = 0.0f;
    if (pGeometry)
        for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
            if (!CreateLevelData(pLevel))
            {
                delete m_pLevelData;
                m_pLevelData = nullptr;
                return false;
            }
    // Never equal to what follows, so the first change always counts.
    m_fTransparency = -1.0f;
    if (!pSource)
    {
        ChangeTransparency(1.0f, true, false);
        return true;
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
    return true;
}

Layer3D::~Layer3D()
{
    // The children and the following siblings go with this layer. They are gathered first
    // and unlinked, so that each deletes only itself: a deep stack needs no deep recursion.
    // Each layer is gathered once, this one never: links from a damaged file may lead back.
    std::unordered_set<const XLayer *> aSeen{this};
    std::vector<XLayer *> aDoomed;
    std::vector<XLayer *> aWork;
    const auto Gather = [&](XLayer *pLayer) {
        if (pLayer && aSeen.insert(pLayer).second)
            aWork.push_back(pLayer);
    };
    Gather(m_pFirstChild);
    Gather(m_pNext);
    m_pFirstChild = nullptr;
    m_pNext = nullptr;
    while (!aWork.empty())
    {
        XLayer *pLayer = aWork.back();
        aWork.pop_back();
        aDoomed.push_back(pLayer);
        Gather(pLayer->m_pFirstChild);
        Gather(pLayer->m_pNext);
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
