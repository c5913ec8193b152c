#include "Displayer.h"

#include "FollowAttribute.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "Skeleton.h"

namespace kalvex {

bool Displayer::s_bInteractive = false;

Displayer::Displayer()
    : Node(QString(), QString()), m_pLoopMesh{{this, QString()}, {this, QString()}}, m_pActiveBrush(this, QString())
{
    detail::FollowAttribute(m_pActiveBrush, Kernel()->m_pActiveBrush);
}

Displayer::~Displayer() = default;

void Displayer::SetActive(bool bActive)
{
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    const Scene *pScene = Kernel()->Scene();
    for (unsigned g = 0; pScene && g < pScene->GeometryCount(); ++g)
    {
        const Geometry *pGeometry = pScene->Geometry(g);
        Skeleton *pSkeleton = pGeometry ? Skeleton::ByMesh(pGeometry->LowestLevel(), false) : nullptr;
        if (!pSkeleton)
            continue;
        const bool bWasActive = pSkeleton->m_bPosingActive;
        pSkeleton->m_bPosingActive = bActive;
        const Skeleton *pActive = Skeleton::s_pActiveSkeleton;
        const bool bSelected = pActive && pActive->m_pSelectedBone;
        if (bActive || !bWasActive || !(bSelected || pSkeleton->IsDirty()))
            continue;
        if (!s_bInteractive)
            Skeleton::DoFinalizePaintedWeights(pSkeleton, true);
        Skeleton::DoSelectBone(pSkeleton, -1, true, false);
        Skeleton::DoFinalize(pSkeleton, true);
        Skeleton::MarkWeightsChanged(*pGeometry);
    }
    Kernel()->Redraw();
}

} // namespace kalvex
