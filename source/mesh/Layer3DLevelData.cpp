// A sculpt layer's list of level data: one entry per level of its geometry, finest first.
#include "mesh/Layer3D.h"

#include "Error.h"
#include "mesh/LayerLevel.h"
#include "subdivision/XSubdivisionLevel.h"

LayerLevel *Layer3D::FindLayerLevel(const XSubdivisionLevel *pLevel) const
{
    for (LayerLevel *pEntry = m_pLevelData; pEntry; pEntry = pEntry->m_pNext)
        if (pEntry->m_pLevel == pLevel)
            return pEntry;
    return nullptr;
}

bool Layer3D::CreateLevelData(XSubdivisionLevel *pLevel)
{
    LayerLevel *pEntry = nullptr;
    try
    {
        pEntry = new LayerLevel();
    }
    catch (kalvex::Error *pError)
    {
        if (pError->Code() != kalvex::Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    pEntry->m_fTransparency = m_fTransparency;
    pEntry->m_pLevel = pLevel;
    pEntry->m_pLayer = this;
    // Levels are made from the coarsest up, so the finest level's entry ends up first.
    pEntry->m_pNext = m_pLevelData;
    m_pLevelData = pEntry;
    return true;
}

void Layer3D::RemoveLevelData(XSubdivisionLevel *pLevel)
{
    if (m_pLock.Value() == pLevel)
        m_pLock.SetValue(nullptr, kalvex::Attribute::tfSilent);
    // The whole list: no entry may keep pointing at a level that goes away.
    for (LayerLevel **ppEntry = &m_pLevelData; *ppEntry;)
    {
        LayerLevel *pEntry = *ppEntry;
        if (pEntry->m_pLevel != pLevel)
        {
            ppEntry = &pEntry->m_pNext;
            continue;
        }
        *ppEntry = pEntry->m_pNext;
        pEntry->m_pNext = nullptr;
        delete pEntry;
    }
}
