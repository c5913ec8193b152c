#pragma once
// The mesh renderer that draws every mesh of the 3D view with OpenGL.

#include "MeshRenderer.h"

#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace kalvex {

namespace detail {
struct MeshChunk;
struct VertexAttributeSource;
class ChunkIndex;
}

/// Draws the visible faces of one mesh (quads as two triangles, or the face edges in
/// wireframe mode) from corner arrays cut into chunks of about 4096 faces; a chunk whose box
/// the selector leaves untouched is skipped. The arrays are rebuilt on the next draw after a
/// change of mode or of the whole mesh; after vertex position notices only the chunks that
/// draw the named vertices and the faces of the named faces' blocks are refilled. Drawn faces go into the rendered-polygon counter.
/// The geometry's material (its override first) is activated around the draw; without one
/// the faces are lit grey. The components of the mesh's vertex data providers (joint indices,
/// weights, weight colour) go with every corner to the generic attributes their descriptions
/// name, refreshed for the vertices a provider lists as dirty (and the list emptied) or all of
/// them when the provider's content changed; the skinning attributes the mesh does not feed
/// read zeros. A draw for the view (flag false) is bracketed by the geometry's palette's
/// vertex processing; a pass that binds its own program (flag set) keeps it. OpenGL state is
/// given back as it was found.
/// Thread-safety: GUI thread only, with the OpenGL context current.
class KVMeshRenderer : public MeshRenderer
{
    KALVEX_DECLARE_CLASS(KVMeshRenderer)

public:
    KVMeshRenderer();
    ~KVMeshRenderer() override;

    void SetMesh(Mesh *pMesh) override;
    /// Draws the accepted faces; with bFlag only positions and normals (no material, no
    /// texture coordinates). With a non-empty area only the faces whose texture coordinates
    /// lie in it (the centre of their box inside, its high edges outside), with their
    /// coordinates whatever the flag and the mode; none for a mesh without coordinates. The
    /// camera is not used: the selector culls.
    void Render(const Selector *pFaceSelector, bool bFlag, const Camera *pCamera, const AxisAlignedBoundingBox &cBox) override;
    /// Draws every accepted face in a flat colour that encodes iFirstID + its position among
    /// the drawn faces (the four colour bytes are the identifier's bytes, lowest first), with
    /// lighting, texturing, blending, dithering and multisampling off; returns iFirstID + the
    /// faces drawn.
    unsigned RenderData(const Selector *pFaceSelector, unsigned iFirstID, const Camera *pCamera) override;
    /// The face at an identifier's offset from the first identifier of the last `RenderData`
    /// (first; 0xFFFFFFFF beyond the faces drawn) and no vertex (second, 0xFFFFFFFF).
    void DecodeData(unsigned iOffset, unsigned &outFirst, unsigned &outSecond) override;
    void OnVertexPositionChange(unsigned iVertex, unsigned iSecond) override;
    void OnVertexStateChange(unsigned iVertex, unsigned iSecond) override;
    void OnMeshChange() override;
    void SetLODLevel(float fLevel) override { m_fLODLevel = fLevel; }
    float LODLevel() const override { return m_fLODLevel; }
    const AxisAlignedBoundingBox &ActiveUVArea() const override { return m_cUVArea; }
    void SetWireFrameMode(bool bOn) override;
    bool WireFrameMode() const override { return m_bWireFrame; }
    void SetColorMode(bool bOn) override { m_bColor = bOn; }
    bool ColorMode() const override { return m_bColor; }
    void SetWireLevel(unsigned iLevel) override { m_iWireLevel = iLevel; }
    unsigned WireLevel() const override { return m_iWireLevel; }
    void SetTextureCoordinateMode(bool bOn) override;
    bool TextureCoordinateMode() const override { return m_bTCs; }
    void SetTangentMode(bool bOn) override { m_bTangents = bOn; }
    bool TangentMode() const override { return m_bTangents; }
    bool ReadyForClientRender() override { return true; }
    void SetFacetedMode(bool bOn) override;
    bool FacetedMode() const override { return m_bFaceted; }

    Mesh *RenderedMesh() const { return m_pMesh; }

private:
    void EnsureChunks();
    /// Takes in the providers' current components and dirty vertices.
    void UpdateVertexAttributes();

    Mesh *m_pMesh = nullptr;
    float m_fLODLevel = 0.0f;
    AxisAlignedBoundingBox m_cUVArea{Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 0.0f)};
    bool m_bWireFrame = false;
    bool m_bColor = true;
    unsigned m_iWireLevel = 0;
    bool m_bTCs = false;
    bool m_bAreaTCs = false;                         ///< an area draw asked for coordinates
    bool m_bTangents = false;
    bool m_bFaceted = false;
    bool m_bDirty = true;
    bool m_bRefillAll = false;                       ///< same faces, every chunk filled again
    std::vector<detail::VertexAttributeSource> m_aAttributeSources;
    std::vector<unsigned> m_aProviderVersions;       ///< of the sources' providers, in order
    QStringList m_aRefusedLogged;                     ///< the components last logged as not fed
    std::unique_ptr<std::vector<detail::MeshChunk>> m_pChunks;
    std::unique_ptr<detail::ChunkIndex> m_pIndex;  ///< made with the chunks
    unsigned m_iIndexedFaces = 0;
    unsigned m_iIndexedVertices = 0;
    std::vector<unsigned> m_aDataFaces; ///< faces of the last `RenderData`, by identifier offset
};

} // namespace kalvex
