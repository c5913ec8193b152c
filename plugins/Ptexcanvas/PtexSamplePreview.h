#pragma once
// The view of the meshes being set up with a sample texture per face size.

#include <QtCore/QVector>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kalvex {

class Mesh;
class Texture;
class TextureMixer;
class UVGenerator;

/// While the resolution dialog is open, draws the handled meshes with, on every face, a
/// sample texture whose texel grid is the face's resolution (white with an X of two bands),
/// and mixes that render at 0.3 over the drawn scene. One sample texture serves every face of
/// one size; faces are drawn grouped by it. The vertex data lives in buffer objects built once
/// per list of handled meshes and reported to the kernel's video-memory count.
/// Thread-safety: GUI thread only, with the view's OpenGL context current for drawing.
class PtexSamplePreview
{
public:
    /// A face's texel exponents (u, v), compared in that order.
    using SizeKey = std::pair<int8_t, int8_t>;
    /// Per mesh: the faces by size, each with the shared sample of that size.
    using SampleMap = std::multimap<SizeKey, std::pair<std::shared_ptr<Texture>, unsigned>>;

    static constexpr unsigned s_iVertexStride = 44;
    /// The weight of the sample render over the scene.
    static constexpr float s_fSampleWeight = 0.3f;

    PtexSamplePreview();
    ~PtexSamplePreview();
    PtexSamplePreview(const PtexSamplePreview &) = delete;
    PtexSamplePreview &operator=(const PtexSamplePreview &) = delete;

    int Level() const { return m_iLevel; }
    void SetLevel(int iLevel) { m_iLevel = iLevel; }

    /// Empties the sample maps and makes iMeshCount empty ones.
    void Clear(int iMeshCount);
    /// Builds the samples of the generator's mesh (mesh index i), with progress.
    void SetGenerator(int iMesh, UVGenerator *pGenerator);
    /// Draws the preview over the window; releases everything when the meshes are no longer
    /// ready for it.
    void Draw();
    /// Deletes the buffers, the frame buffer object, the textures and the mixer.
    void Release();
    bool IsReady(int iLevel) const;

    const std::vector<SampleMap> &SampleMaps() const { return m_aSampleMaps; }
    unsigned VertexBuffer(int iMesh) const { return iMesh < int(m_aVertexBuffers.size()) ? m_aVertexBuffers[iMesh] : 0; }
    long long ReportedMemory() const { return m_iReportedMemory; }

    /// The vertices of one face for the preview buffer: position, normal, texture coordinate
    /// and white, 11 floats each (4 vertices for a quad, 3 for a triangle).
    static void FaceVertices(const Mesh &cMesh, unsigned iFace, std::vector<float> &aOut);

private:
    void RenderSamples(int iWidth, int iHeight);
    void DrawMesh(int iMesh);
    void Composite(int iWidth, int iHeight, unsigned iWindowFramebuffer);
    /// A 4-channel float texture of the size, drawn white with the X.
    std::shared_ptr<Texture> MakeSample(unsigned iWidth, unsigned iHeight);
    void DeleteBuffers();
    /// The handled meshes of the controller, null for those that are gone.
    std::vector<Mesh *> HandledMeshes() const;

    int m_iLevel = 0;
    std::vector<unsigned> m_aVertexBuffers;
    std::vector<unsigned> m_aIndexBuffers;
    int m_iViewportWidth = 0;
    int m_iViewportHeight = 0;
    unsigned m_iFrameBuffer = 0;
    long long m_iReportedMemory = 0;
    std::unique_ptr<Texture> m_pSampleRender;
    std::unique_ptr<Texture> m_pViewportCopy;
    std::unique_ptr<Texture> m_pComposite;
    std::unique_ptr<TextureMixer> m_pMixer;
    std::vector<SampleMap> m_aSampleMaps;
    std::vector<int> m_aBuiltMeshes;
};

} // namespace kalvex
