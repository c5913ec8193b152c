#include "render/SceneView.h"

#include "PickerLS.h"
#include "mesh/XMesh.h"
#include "render/XCamera.h"

namespace kalvex {

void SceneView::PickUnderCursor(PickerLS *pHits, double fX, double fY)
{
    if (!pHits)
        return;
    pHits->Clear();
    pHits->m_bNearestPerLockState = false;
    m_cMirroredCursorPoint = SurfacePoint();
    if (!m_pCamera || !m_pCamera->Pick(float(fX), float(fY), m_cCursorPoint) || !m_cCursorPoint.Mesh())
    {
        m_cCursorPoint = SurfacePoint();
        return;
    }
    pHits->m_iPass = 0;
    pHits->AddHit(dynamic_cast<XMesh *>(m_cCursorPoint.Mesh()), m_cCursorPoint.FaceIndex(), m_cCursorPoint.LocalPosition(),
                  m_cCursorPoint.LocalNormal(), m_cCursorPoint.m_fSegmentFraction, 0);
}

} // namespace kalvex
