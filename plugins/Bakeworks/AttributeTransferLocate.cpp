#include "AttributeTransfer.h"

#include "RayCaster.h"
#include "TargetLocation.h"

#include "Error.h"
#include "Mesh.h"
#include "Picker.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"

#include <cmath>

namespace kalvex {

namespace {

/// The ray origins around the target vertex: the vertex itself and two jittered copies, so
/// that a ray through an edge or a corner of the source still meets a face.
constexpr float s_fJitter = 1e-5f;
const Vector s_aRayOffsets[] = {Vector(0.0f, 0.0f, 0.0f), Vector(s_fJitter, s_fJitter, -s_fJitter),
                                Vector(-s_fJitter, s_fJitter, -s_fJitter)};

} // namespace

bool AttributeTransfer::LocateSource(Mesh *pTargetMesh, const Vector &P, const Vector &N, Mesh *pWorkingMesh,
                                     SurfacePoint &outFound)
{
    switch (m_iMethod.Value())
    {
    case 0:
    {
        if (!pWorkingMesh || pWorkingMesh->FaceCount() == 0)
            return false;
        float fDistance = 0.0f;
        // The limit is compared with the squared distance.
        return NearestPicker(pWorkingMesh)->PickNearest(P, m_fSearchDistance.Value(), outFound, fDistance);
    }
    case 1:
    {
        TargetLocation cTarget;
        cTarget.m_pMesh = pTargetMesh;
        cTarget.m_cLocalNormal = N;
        const float fCentre = m_pRayCaster->m_fCentre;
        bool bFound = false;
        float fTaken = 0.0f;
        for (const Vector &cOffset : s_aRayOffsets)
        {
            cTarget.m_cLocalPosition = P + cOffset;
            SurfacePoint cHit;
            if (!m_pRayCaster->LocateSurfacePoint(cHit, cTarget))
                continue;
            const float fFraction = cHit.m_fSegmentFraction;
            if (bFound && !(std::fabs(fFraction - fCentre) < std::fabs(fTaken - fCentre)))
                continue;
            outFound = cHit;
            fTaken = fFraction;
            bFound = true;
        }
        if (bFound)
            outFound.Fill(outFound.Mesh(), outFound.FaceIndex(), outFound.LocalPosition(), false);
        return bFound;
    }
    default:
        return false;
    }
}

Picker *AttributeTransfer::NearestPicker(Mesh *pMesh)
{
    Picker *pPicker = m_pNearestPicker.load(std::memory_order_acquire);
    if (pPicker && m_pNearestPickerMesh.load(std::memory_order_acquire) == pMesh)
        return pPicker;
    std::lock_guard<std::mutex> cLock(m_cPickerLock);
    pPicker = m_pNearestPicker.load(std::memory_order_relaxed);
    if (pPicker && m_pNearestPickerMesh.load(std::memory_order_relaxed) == pMesh)
        return pPicker;
    m_pNearestPicker.store(nullptr, std::memory_order_release);
    // The registry's preferred picker, linked under the mesh, builds its search structure
    // over the mesh's positions of now.
    pPicker = dynamic_cast<Picker *>(pMesh->ChildByClass(Picker::StaticClass(), true));
    if (!pPicker)
        throw &Error::s_cBadAlloc;
    m_pNearestPickerMesh.store(pMesh, std::memory_order_release);
    m_pNearestPicker.store(pPicker, std::memory_order_release);
    return pPicker;
}

void AttributeTransfer::DropWorkingPicker(SubdivisionLevel *pLevel)
{
    std::lock_guard<std::mutex> cLock(m_cPickerLock);
    m_pNearestPicker.store(nullptr, std::memory_order_release);
    m_pNearestPickerMesh.store(nullptr, std::memory_order_release);
    if (pLevel)
        pLevel->DeleteChildByClass(Picker::StaticClass());
}

} // namespace kalvex
