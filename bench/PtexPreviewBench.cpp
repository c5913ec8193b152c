// The per-face set-up's sample preview on a 316 × 316-quad mesh (99,856 faces) whose faces take
// nine sizes: building the sample textures on the machine's OpenGL (llvmpipe in CI) beside a
// plain grouping of the same faces by size, and the vertices of its preview buffer beside a
// plain copy of the same number of floats.
#include "BenchSupport.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Ptexcanvas/PtexSamplePreview.h"
#include "Ptexcanvas/PtexcanvasPreferences.h"
#include "Ptexcanvas/UVGenerator.h"
#include "foundation/Interactivity.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"
#include "support/gl/GLTestContext.h"
#include "texture/KalvexTexture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace kalvex;

constexpr unsigned s_iCells = 316;

struct PreviewMesh
{
    PreviewMesh()
    {
        detail::SetNonInteractive(true);
        [[maybe_unused]] const ClassDesc *volatile pImage = ImageStore::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pTexture = KalvexTexture::StaticClass();
        m_bGL = test::SharedView() != nullptr;
        static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
        (void)s_pPreferences;
        ptexcanvas::RegisterPreferences();
        m_pLevel = std::make_unique<XSubdivisionLevel>(s_iCells * s_iCells, (s_iCells + 1) * (s_iCells + 1), 0u, 0u, true);
        test::SetGridVertices(*m_pLevel, s_iCells, 1.0f, false);
        test::SetGridQuads(*m_pLevel, s_iCells, false);
        m_pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        m_pLevel->AddChild(m_pGenerator);
        m_pGenerator->SetUVTileSize(2048);
        // Nine sizes: u and v exponents 3, 4 or 5.
        for (unsigned f = 0; f < m_pLevel->FaceCount(); ++f)
            m_pGenerator->SetFaceSize(f, 8u << (f % 3), 8u << ((f / 3) % 3));
    }
    bench::QuietLog m_cLog;
    bool m_bGL = false;
    std::unique_ptr<XSubdivisionLevel> m_pLevel;
    UVGenerator *m_pGenerator = nullptr;
};

/// Made on first use and kept to the end of the program: its level holds objects of the
/// plug-ins, which may be gone by the time static objects are destroyed.
PreviewMesh &ThePreviewMesh()
{
    static PreviewMesh *s_pMesh = new PreviewMesh();
    return *s_pMesh;
}

void PreviewSampleTextures(benchmark::State &cState)
{
    if (!ThePreviewMesh().m_bGL)
    {
        cState.SkipWithError("no OpenGL view");
        return;
    }
    for (auto _ : cState)
    {
        PtexSamplePreview cPreview;
        cPreview.Clear(1);
        cPreview.SetGenerator(0, ThePreviewMesh().m_pGenerator);
        test::ViewGL().glFinish();
        benchmark::DoNotOptimize(cPreview.SampleMaps()[0].size());
    }
    cState.counters["faces"] = double(ThePreviewMesh().m_pLevel->FaceCount());
    cState.counters["sizes"] = 9;
}
BENCHMARK(PreviewSampleTextures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// The reference: the same faces grouped by their exponents in an ordered multimap.
void PlainGroupingBySize(benchmark::State &cState)
{
    const std::vector<UVGenerator::FaceRecord> &aRecords = ThePreviewMesh().m_pGenerator->FaceRecords();
    for (auto _ : cState)
    {
        std::multimap<std::pair<int8_t, int8_t>, unsigned> aMap;
        for (unsigned f = 0; f < aRecords.size(); ++f)
            aMap.emplace(std::make_pair(aRecords[f].m_iUExponent, aRecords[f].m_iVExponent), f);
        benchmark::DoNotOptimize(aMap.size());
    }
}
BENCHMARK(PlainGroupingBySize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void PreviewBufferVertices(benchmark::State &cState)
{
    const XSubdivisionLevel &cLevel = *ThePreviewMesh().m_pLevel;
    std::vector<float> aVertices;
    for (auto _ : cState)
    {
        aVertices.clear();
        aVertices.reserve(size_t(cLevel.FaceCount()) * 4 * 11);
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            PtexSamplePreview::FaceVertices(cLevel, f, aVertices);
        benchmark::DoNotOptimize(aVertices.data());
    }
    cState.counters["bytes"] = double(aVertices.size() * sizeof(float));
}
BENCHMARK(PreviewBufferVertices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// The reference: the same number of floats written from the positions, corner by corner.
void PlainCornerCopy(benchmark::State &cState)
{
    const XSubdivisionLevel &cLevel = *ThePreviewMesh().m_pLevel;
    std::vector<float> aVertices(size_t(cLevel.FaceCount()) * 4 * 11);
    for (auto _ : cState)
    {
        float *p = aVertices.data();
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                const Vector &c = cLevel.QuadVertexPosition(f, k);
                for (int i = 0; i < 11; ++i)
                    *p++ = c.x;
            }
        benchmark::DoNotOptimize(aVertices.data());
    }
}
BENCHMARK(PlainCornerCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
