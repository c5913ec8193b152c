// The picker's life, its handles, and the pick itself up to the refinement.
#include "Gpuhit.h"

#include "Camera.h"
#include "Geometry.h"
#include "Mesh.h"
#include "MeshRenderer.h"
#include "RenderTarget.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TransformationPalette.h"

#include <cmath>

namespace kalvex {

namespace {

/// Whether the geometry of the mesh carries a palette with transformations: the mesh is drawn
/// posed, so its faces are not where its vertex positions say.
bool IsPosed(const Mesh &cMesh)
{
    const kalvex::Geometry *pGeometry = cMesh.Geometry();
    if (!pGeometry)
        return false;
    const auto *pPalette = dynamic_cast<const TransformationPalette *>(
        pGeometry->ChildByClass(TransformationPalette::StaticClass(), false));
    return pPalette && pPalette->TransformationCount() != 0;
}

} // namespace

Gpuhit::MeshHandle::MeshHandle() = default;

Gpuhit::MeshHandle::MeshHandle(const MeshHandle &cSource)
{
    *this = cSource;
}

Gpuhit::MeshHandle &Gpuhit::MeshHandle::operator=(const MeshHandle &cSource)
{
    if (this == &cSource)
        return *this;
    m_pMesh = cSource.m_pMesh;
    m_iFirstID = cSource.m_iFirstID;
    m_iEndID = cSource.m_iEndID;
    m_iMeshVersion = cSource.m_iMeshVersion;
    m_iTransformationVersion = cSource.m_iTransformationVersion;
    m_iRendererVersion = cSource.m_iRendererVersion;
    m_bUnlocked = cSource.m_bUnlocked;
    m_pRenderer = cSource.m_pRenderer;
    // The map is handed over, never copied: the source is about to be freed by its store.
    m_aVertexFaceMap = const_cast<MeshHandle &>(cSource).m_aVertexFaceMap;
    return *this;
}

Gpuhit::Gpuhit()
{
    m_cCameraMatrix = Matrix(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

Gpuhit::~Gpuhit()
{
    FreeRenderTarget();
    m_aHandles.Clear();
    m_aMap.Clear();
}

void Gpuhit::FreeRenderTarget()
{
    delete m_pColorTexture;
    delete m_pDepthTexture;
    delete m_pRenderTarget;
    m_pColorTexture = nullptr;
    m_pDepthTexture = nullptr;
    m_pRenderTarget = nullptr;
}

void Gpuhit::SetFramebufferSize(unsigned iWidth, unsigned iHeight)
{
    if (iWidth == m_iWidth && iHeight == m_iHeight)
        return;
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    m_aMap.Clear();
}

uint32_t Gpuhit::IdentifierAt(unsigned xi, unsigned yi) const
{
    if (xi >= m_iWidth || yi >= m_iHeight || uint64_t(m_aMap.ItemCount()) < uint64_t(m_iWidth) * m_iHeight)
        return s_iNoIndex;
    // Row 0 of the image is the bottom row of the view.
    return m_aMap[(m_iHeight - yi - 1) * m_iWidth + xi];
}

uint32_t Gpuhit::FaceOfVertex(MeshHandle &cHandle, uint32_t iVertex)
{
    const Mesh &cMesh = *cHandle.m_pMesh;
    Store<uint32_t> &aMap = cHandle.m_aVertexFaceMap;
    if (aMap.ItemCount() != cMesh.VertexCount())
    {
        if (!aMap.SetItemCount(cMesh.VertexCount(), false))
        {
            aMap.Clear();
            return s_iNoIndex;
        }
        for (uint32_t &iFace : aMap)
            iFace = s_iNoIndex;
        const bool bQuads = cMesh.Type() == Topology::typeQuad;
        const unsigned iCorners = bQuads ? 4u : 3u;
        // Ascending faces: a vertex ends with the highest-numbered face that uses it.
        for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
            for (unsigned k = 0; k < iCorners; ++k)
            {
                const unsigned v = bQuads ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k);
                if (v < aMap.ItemCount())
                    aMap[v] = f;
            }
    }
    return iVertex < aMap.ItemCount() ? aMap[iVertex] : s_iNoIndex;
}

bool Gpuhit::Pick(const Camera *pCamera, float fX, float fY, SurfacePoint &outPoint)
{
    if (!pCamera || !std::isfinite(fX) || !std::isfinite(fY))
        return false;
    // Truncation toward zero: a position between −1 and 0 is pixel 0; below −1 it wraps to a
    // huge unsigned value and misses.
    const auto xi = unsigned(int64_t(fX));
    const auto yi = unsigned(int64_t(fY));
    if (xi >= m_iWidth || yi >= m_iHeight)
        return false;
    m_pSurfacePoint = &outPoint;
    if (!IdentifierImageIsCurrent(pCamera) && !RenderIdentifierImage(pCamera))
        return false;
    const uint32_t iID = IdentifierAt(xi, yi);
    if (iID == s_iNoIndex)
        return false;

    uint32_t iFace = s_iNoIndex, iVertex = s_iNoIndex;
    MeshHandle *pHandle = nullptr;
    for (MeshHandle &cHandle : m_aHandles)
        if (cHandle.m_iFirstID <= iID && iID < cHandle.m_iEndID)
        {
            pHandle = &cHandle;
            break;
        }
    if (!pHandle || !pHandle->m_pMesh)
        return false;
    MeshRenderer *pRenderer = pHandle->m_pMesh->Renderer(1.0f);
    if (!pRenderer)
        return false;
    pRenderer->DecodeData(iID - pHandle->m_iFirstID, iFace, iVertex);
    if (iVertex != s_iNoIndex && iFace == s_iNoIndex)
    {
        iFace = FaceOfVertex(*pHandle, iVertex);
        if (iFace == s_iNoIndex)
            return false;
    }
    m_pMesh = pHandle->m_pMesh;
    if (iFace != s_iNoIndex && iFace >= m_pMesh->FaceCount())
        return false;
    // Normalised device coordinates of the untruncated position.
    const float fNX = 2.0f * (fX + 0.5f) / float(m_iWidth) - 1.0f;
    const float fNY = 1.0f - 2.0f * (fY + 0.5f) / float(m_iHeight);
    if (iVertex == s_iNoIndex)
    {
        if (iFace == s_iNoIndex)
            return false;
        ComputeRay(pCamera, fNX, fNY);
        return RefineFace(iFace);
    }
    if (iVertex >= m_pMesh->VertexCount())
        return false;
    if (IsPosed(*m_pMesh))
        return RefinePosedVertex(pCamera, fNX, fNY, iVertex, iFace);
    ComputeRay(pCamera, fNX, fNY);
    return RefineVertex(iVertex, iFace);
}

} // namespace kalvex
