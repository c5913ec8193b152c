#pragma once
// The screen-space picker that looks the surface up in an identifier image: every mesh of the
// scene drawn once off screen in the colours of its identifiers and read back whole, then
// reused for every pick until something it shows changes.

#include "AdjacentVertexEnumerator.h"
#include "Matrix.h"
#include "ScreenSpacePicker.h"
#include "Store.h"
#include "Vector.h"

#include <cstdint>

namespace kalvex {

class Mesh;
class MeshRenderer;
class RenderTarget;
class Texture;

/// Picks through a camera by an identifier render. `Pick` truncates the position to a pixel,
/// renders the identifier image when it is stale, reads the identifier of the pixel, lets the
/// renderer of the mesh that owns it decode it into a face and/or a vertex, and refines the
/// hit along the pick ray: a face is intersected with the ray (A); a vertex on a posed mesh
/// walks to the face nearest to its unprojected position (B); a vertex on an unposed mesh
/// tries the faces around it and falls back to the plane of the vertex (C).
///
/// The identifier image (`m_aMap`) holds one little-endian word per pixel (the RGBA bytes),
/// rows from the bottom; 0xFFFFFFFF where nothing was drawn. Identifiers run consecutively
/// over the scene walk (every level of every geometry, in order); handle n records the range
/// and the versions of the n-th mesh, which the currency test compares.
/// Thread-safety: GUI thread only, with the view's OpenGL context current during `Pick`.
class Gpuhit : public ScreenSpacePicker, public AdjacentVertexEnumerator
{
    KALVEX_DECLARE_CLASS(Gpuhit)

public:
    /// No face, no vertex, no identifier (also the white of pixels where nothing was drawn).
    static constexpr uint32_t s_iNoIndex = 0xFFFFFFFFu;

    /// One rendered mesh: one subdivision level of one geometry.
    struct MeshHandle
    {
        MeshHandle();
        /// Takes every field and the source's vertex-to-face map, which is left empty: the
        /// handle store relocates its items by assignment when it grows.
        MeshHandle(const MeshHandle &cSource);
        MeshHandle &operator=(const MeshHandle &cSource);

        Mesh *m_pMesh = nullptr;
        uint32_t m_iFirstID = 0;              ///< first identifier of the mesh in the image
        uint32_t m_iEndID = 0;                ///< one past its last; equal to first: nothing drawn
        uint32_t m_iMeshVersion = 0;
        uint32_t m_iTransformationVersion = 0; ///< 0 without geometry
        uint32_t m_iRendererVersion = 0;       ///< 0 without renderer
        bool m_bUnlocked = false;              ///< locked geometries are not drawn
        /// 1 per vertex: the highest-numbered face that uses it (0xFFFFFFFF: none); empty
        /// until a vertex identifier of the mesh is decoded.
        Store<uint32_t> m_aVertexFaceMap{"gpuhit meshhandle vertexfacemap"};
        /// The renderer that drew the range; a different one decodes differently.
        const MeshRenderer *m_pRenderer = nullptr;
    };

    Gpuhit();
    ~Gpuhit() override;

    /// Another size stores it and frees the identifier image; the same size does nothing.
    void SetFramebufferSize(unsigned iWidth, unsigned iHeight) override;
    /// The surface under the view position (x, y from the top left, in pixels); false when
    /// nothing is there.
    bool Pick(const Camera *pCamera, float fX, float fY, SurfacePoint &outPoint) override;
    /// One face around the vertex of a vertex pick on an unposed mesh (the vertex is unused).
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;

    /// Renders and reads back the identifier image; false when it could not be made (no
    /// OpenGL context, a handle store or image that cannot grow).
    bool RenderIdentifierImage(const Camera *pCamera);
    /// Whether the stored image still shows the scene as the camera sees it now.
    bool IdentifierImageIsCurrent(const Camera *pCamera) const;
    /// The mean of the corners of a face of the current mesh.
    Vector FaceCenter(unsigned iFace) const;

    /// Read access for tests and benchmarks.
    uint32_t HandleCount() const { return m_aHandles.ItemCount(); }
    const MeshHandle &Handle(uint32_t i) const { return m_aHandles[i]; }
    uint32_t IdentifierAt(unsigned xi, unsigned yi) const;
    uint32_t MapWordCount() const { return m_aMap.ItemCount(); }

private:
    /// The handle's face for a vertex, building its vertex-to-face map on first need;
    /// 0xFFFFFFFF when the vertex is beyond the map or no face uses it.
    uint32_t FaceOfVertex(MeshHandle &cHandle, uint32_t iVertex);
    /// The pick ray through the normalised position, in the current mesh's local space.
    void ComputeRay(const Camera *pCamera, float fX, float fY);
    bool RefineFace(uint32_t iFace);
    bool RefinePosedVertex(const Camera *pCamera, float fX, float fY, uint32_t iVertex, uint32_t iFace);
    bool RefineVertex(uint32_t iVertex, uint32_t iFace);
    /// Fills the target from the point of the face nearest to the ray when the ray misses it.
    void FillNearestOnFace(uint32_t iFace);
    void FreeRenderTarget();

    uint32_t m_iCameraVersion = 0;
    uint32_t m_iWidth = 0;
    uint32_t m_iHeight = 0;
    Store<MeshHandle> m_aHandles{false, "gpuhit handles"};
    Store<uint32_t> m_aMap{"gpuhit map"};
    bool m_bFound = false;
    SurfacePoint *m_pSurfacePoint = nullptr;
    Mesh *m_pMesh = nullptr;
    Vector m_vNear;
    Vector m_vFar;
    Texture *m_pColorTexture = nullptr;
    Texture *m_pDepthTexture = nullptr;
    RenderTarget *m_pRenderTarget = nullptr;
    float m_fBestDistance = 0.0f;
    uint32_t m_iBestFace = 0;
    /// The camera's matrix at render time: its placement lives in its transformation, whose
    /// changes do not reach the camera's own version.
    Matrix m_cCameraMatrix;
};

} // namespace kalvex
