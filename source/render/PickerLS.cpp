/*
 * Collects pick hits in an owned list sorted by distance, nearest first. AddHit filters a
 * candidate, fills a record and inserts it in order; with m_bNearestPerLockState set, a nearer hit
 * replaces the one with the same lock state. PrimaryHit then chooses by pass first and by distance
 * second.
 */
#include "PickerLS.h"

#include "Geometry.h"
#include "Transformation.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/XMesh.h"

#include <algorithm>

namespace kalvex {

PickerLS::PickerLS()
{
    Clear();
}

PickerLS::~PickerLS()
{
    Clear();
}

void PickerLS::Clear()
{
    m_aHits.clear();
    m_bHasHits = false;
}

void PickerLS::AddHit(XMesh *pMesh, unsigned iFace, const Vector &cLocalPosition, const Vector &cLocalNormal,
                      float fDistance, int iTrianglePart)
{
    if (!pMesh || iFace >= pMesh->FaceCount() || (m_bVisibleFacesOnly && !pMesh->IsFaceVisible(iFace)))
        return;
    const kalvex::Geometry *pGeometry = pMesh->Geometry();
    const bool bLocked = pGeometry && pGeometry->Locked();
    // Rejects early without allocating: if the nearest hit is unlocked at 2.0, an unlocked one at
    // 3.0 cannot win.
    if (m_bNearestPerLockState && !bLocked && !m_aHits.empty() && m_aHits.front()->m_fDistance <= fDistance &&
        !m_aHits.front()->m_bLocked)
        return;

    auto pHit = std::make_unique<PickHit>();
    pHit->m_pMesh = pMesh;
    pHit->m_iPass = m_iPass;
    pHit->m_iFace = iFace;
    pHit->m_fDistance = fDistance;
    const Transformation *pTransformation = detail::OwnerTransformation(pMesh);
    pHit->m_cPosition = pTransformation ? pTransformation->TransformToWorld(cLocalPosition, 1.0f) : cLocalPosition;
    // Unlike the position, the normal stays in the mesh's local space.
    pHit->m_cNormal = cLocalNormal;
    pHit->m_bLocked = bLocked;
    pHit->m_iTrianglePart = iTrianglePart;
    m_bHasHits = true;

    if (m_bNearestPerLockState)
    {
        const auto itSame = std::find_if(m_aHits.begin(), m_aHits.end(),
                                         [&](const std::unique_ptr<PickHit> &p) { return p->m_bLocked == bLocked; });
        if (itSame != m_aHits.end())
        {
            if (fDistance > (*itSame)->m_fDistance)
                return;
            // The farther hit of the same lock state goes, record and all.
            m_aHits.erase(itSame);
        }
    }
    // Finds the first hit that is not nearer, so at equal distance the newer hit goes in front.
    const auto itBefore = std::find_if(m_aHits.begin(), m_aHits.end(),
                                       [&](const std::unique_ptr<PickHit> &p) { return !(p->m_fDistance < fDistance); });
    m_aHits.insert(itBefore, std::move(pHit));
}

// The strict comparison keeps the nearest hit of the lowest pass: pass 0 at 5.0 beats pass 1 at
// 2.0. Null means no hit has a pass below 2; the list keeps ownership of the result.
PickHit *PickerLS::PrimaryHit() const
{
    PickHit *pPrimary = nullptr;
    for (const std::unique_ptr<PickHit> &pHit : m_aHits)
        if (pHit->m_iPass < 2 && (!pPrimary || pHit->m_iPass < pPrimary->m_iPass))
            pPrimary = pHit.get();
    return pPrimary;
}

} // namespace kalvex
