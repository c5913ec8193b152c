// The identifier image: the render pass, its read-back and the test whether it is current.
#include "Gpuhit.h"

#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Latticer.h"
#include "Mesh.h"
#include "MeshRenderer.h"
#include "RenderTarget.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "Transformation.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <bit>

namespace kalvex {

// The four bytes of a pixel, red first, read as one word are the identifier.
static_assert(std::endian::native == std::endian::little, "identifier words are read as little-endian");

namespace {

/// Calls the function with every mesh of the scene walk: each level of each geometry, visible
/// or not, in order, with its geometry. Stops when the function answers false.
template <class F>
bool WalkScene(F &&fVisit)
{
    const Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return true;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
    {
        Geometry *pGeometry = pScene->Geometry(g);
        if (!pGeometry)
            continue;
        for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
            if (!fVisit(static_cast<Mesh *>(pGeometry->Level(l)), pGeometry))
                return false;
    }
    return true;
}

/// The camera's matrix without the projection mode that asking for it leaves selected: the
/// view may pick between its own matrix calls.
Matrix CameraMatrix(const Camera &cCamera)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    GLint iMode = GL_MODELVIEW;
    if (pGL)
        pGL->glGetIntegerv(GL_MATRIX_MODE, &iMode);
    const Matrix cMatrix = cCamera.Matrix(false);
    if (pGL)
        pGL->glMatrixMode(GLenum(iMode));
    return cMatrix;
}

uint32_t TransformationVersion(const Geometry *pGeometry)
{
    const Transformation *pTransformation = pGeometry ? pGeometry->Transformation() : nullptr;
    return pTransformation ? pTransformation->Version() : 0u;
}

/// Everything the pass changes besides the render target, given back when it ends, even by
/// an error: the attributes and both matrices. The view may pick in the middle of its frame.
class PassState
{
public:
    PassState(QOpenGLFunctions_4_5_Compatibility &gl, RenderTarget &cTarget) : m_gl(gl), m_cTarget(cTarget)
    {
        m_gl.glPushAttrib(GL_ALL_ATTRIB_BITS);
        m_gl.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        m_gl.glMatrixMode(GL_PROJECTION);
        m_gl.glPushMatrix();
        m_gl.glMatrixMode(GL_MODELVIEW);
        m_gl.glPushMatrix();
        m_cTarget.Activate();
    }
    ~PassState()
    {
        m_cTarget.Restore();
        m_gl.glMatrixMode(GL_PROJECTION);
        m_gl.glPopMatrix();
        m_gl.glMatrixMode(GL_MODELVIEW);
        m_gl.glPopMatrix();
        m_gl.glPopClientAttrib();
        m_gl.glPopAttrib();
        m_gl.glDisable(GL_DEPTH_TEST);
        m_gl.glDisable(GL_LIGHTING);
    }
    PassState(const PassState &) = delete;
    PassState &operator=(const PassState &) = delete;

private:
    QOpenGLFunctions_4_5_Compatibility &m_gl;
    RenderTarget &m_cTarget;
};

} // namespace

bool Gpuhit::IdentifierImageIsCurrent(const Camera *pCamera) const
{
    if (pCamera->Version() != m_iCameraVersion || !(CameraMatrix(*pCamera) == m_cCameraMatrix))
        return false;
    if (uint64_t(m_aMap.ItemCount()) != uint64_t(m_iWidth) * m_iHeight)
        return false;
    uint32_t n = 0;
    const bool bSame = WalkScene([&](Mesh *pMesh, Geometry *pGeometry) {
        if (n >= m_aHandles.ItemCount())
            return false;
        const MeshHandle &cHandle = m_aHandles[n++];
        const MeshRenderer *pRenderer = pMesh->Renderer(1.0f);
        return cHandle.m_pMesh == pMesh && cHandle.m_iMeshVersion == pMesh->Version() &&
               cHandle.m_bUnlocked == !pGeometry->Locked() && cHandle.m_iTransformationVersion == TransformationVersion(pGeometry) &&
               cHandle.m_pRenderer == pRenderer && cHandle.m_iRendererVersion == (pRenderer ? pRenderer->Version() : 0u);
    });
    return bSame && n == m_aHandles.ItemCount();
}

bool Gpuhit::RenderIdentifierImage(const Camera *pCamera)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    const uint64_t iWords = uint64_t(m_iWidth) * m_iHeight;
    if (!pGL || iWords == 0 || iWords > 0xFFFFFFFFu)
        return false;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    if (!m_pRenderTarget)
    {
        m_pColorTexture = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
        m_pDepthTexture = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
        m_pRenderTarget = dynamic_cast<RenderTarget *>(Kernel()->CreateClassInstance(RenderTarget::StaticClass()));
        if (!m_pColorTexture || !m_pDepthTexture || !m_pRenderTarget)
        {
            FreeRenderTarget();
            return false;
        }
    }
    if (m_pRenderTarget->Width() != m_iWidth || m_pRenderTarget->Height() != m_iHeight)
    {
        if (m_pRenderTarget->Width() != 0)
        {
            delete m_pRenderTarget;
            m_pRenderTarget = nullptr;
            m_pRenderTarget = dynamic_cast<RenderTarget *>(Kernel()->CreateClassInstance(RenderTarget::StaticClass()));
            if (!m_pRenderTarget)
            {
                FreeRenderTarget();
                return false;
            }
        }
        m_pColorTexture->Create(m_iWidth, m_iHeight, 4, Image::e8integer);
        m_pDepthTexture->Create(m_iWidth, m_iHeight, 1, Image::eDepth6);
    }
    m_pRenderTarget->Attach(m_pColorTexture, RenderTarget::slColor0);
    m_pRenderTarget->Attach(m_pDepthTexture, RenderTarget::slDepth);
    m_pRenderTarget->SetSize(m_iWidth, m_iHeight);
    m_iCameraVersion = pCamera->Version();
    m_cCameraMatrix = CameraMatrix(*pCamera);

    // No image counts as current until this pass has read one back, whatever stops it.
    m_aMap.SetItemCount(0);
    bool bComplete = true;
    {
        PassState cState(gl, *m_pRenderTarget);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glDisable(GL_LIGHTING);
        gl.glDisable(GL_SCISSOR_TEST);
        // Identifier bytes must reach the image unchanged.
        gl.glDisable(GL_BLEND);
        gl.glDisable(GL_DITHER);
        gl.glDisable(GL_MULTISAMPLE);
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glEnable(GL_DEPTH_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadMatrixf(m_cCameraMatrix);
        gl.glMatrixMode(GL_MODELVIEW);

        uint32_t n = 0, iNextID = 0;
        bComplete = WalkScene([&](Mesh *pMesh, Geometry *pGeometry) {
            // The store grows one handle at a time; one it cannot hold ends the pass.
            if (n >= m_aHandles.ItemCount() && !m_aHandles.Extend(n))
                return false;
            MeshHandle &cHandle = m_aHandles[n++];
            if (cHandle.m_pMesh != pMesh || cHandle.m_aVertexFaceMap.ItemCount() != pMesh->VertexCount())
            {
                // Every mesh picked on gets its grid; the grid is found later by class.
                pMesh->ChildByClass(Latticer::StaticClass(), true);
                cHandle.m_pMesh = pMesh;
                cHandle.m_aVertexFaceMap.Clear();
            }
            MeshRenderer *pRenderer = pMesh->Renderer(1.0f);
            cHandle.m_iMeshVersion = pMesh->Version();
            cHandle.m_iTransformationVersion = TransformationVersion(pGeometry);
            cHandle.m_pRenderer = pRenderer;
            cHandle.m_iRendererVersion = pRenderer ? pRenderer->Version() : 0u;
            cHandle.m_iFirstID = iNextID;
            cHandle.m_bUnlocked = !pGeometry->Locked();
            if (const Transformation *pTransformation = pGeometry->Transformation())
                gl.glLoadMatrixf(pTransformation->LocalToWorldMatrix());
            else
                gl.glLoadIdentity();
            if (pRenderer && cHandle.m_bUnlocked)
                iNextID = pRenderer->RenderData(nullptr, iNextID, pCamera);
            cHandle.m_iEndID = iNextID;
            return true;
        });
        m_aHandles.SetItemCount(n);
        // The image's capacity is 0 or exactly the view's words (a new size frees it).
        if (bComplete && m_aMap.SetItemCount(uint32_t(iWords)))
        {
            gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
            gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
            gl.glPixelStorei(GL_PACK_SKIP_ROWS, 0);
            gl.glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
            GLint iPackBuffer = 0;
            gl.glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &iPackBuffer);
            gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
            gl.glReadPixels(0, 0, GLsizei(m_iWidth), GLsizei(m_iHeight), GL_RGBA, GL_UNSIGNED_BYTE, m_aMap.Items());
            gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(iPackBuffer));
        }
        else
            bComplete = false;
    }
    if (!bComplete)
        m_aMap.SetItemCount(0);
    return bComplete;
}

} // namespace kalvex
