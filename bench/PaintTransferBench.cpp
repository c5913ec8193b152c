// Paint transfer to new UV layouts: the quad texel copy in megapixels per second with both
// filters beside memcpy of the same blocks; the UV coverage rasteriser on a 4096 × 4096 tile
// of a 10,000-face layout in texel tests per second; the ring bleed of a 4096 × 4096 tile half
// covered by faces on 1 and 8 threads beside a plain 8-neighbour dilation over the whole tile
// per pass, and the same on a sparsely covered 1024 × 1024 tile.
#include "Image.h"
#include "Texture.h"
#include "TexturePool.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "RingBleed.h"
#include "Tintcarry/PaintLayerCache.h"
#include "Tintcarry/TexelCopy.h"
#include "UVCoverage.h"

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "Tintcarry/MultiLayersTransfer.h"
#include "Tintcarry/Tintcarry.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/Mapper.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "foundation/Interactivity.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "texture/KalvexTexture.h"

#include "BenchSupport.h"
#include "support/gl/GLTestContext.h"
#include "support/paint/LayerMask.h"
#include "support/paint/PaintTestMaterial.h"
#include "support/paint/PlainDilation.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <omp.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace kalvex;

/// Runs without dialogs, with the image and texture classes loaded and the shared view's
/// OpenGL for the tiles; false (the benchmark skipped) when there is no view.
bool PrepareTileView(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    [[maybe_unused]] const ClassDesc *volatile pImage = ImageStore::StaticClass();
    [[maybe_unused]] const ClassDesc *volatile pTexture = KalvexTexture::StaticClass();
    if (test::SharedView())
        return true;
    cState.SkipWithError("no OpenGL view");
    return false;
}

std::unique_ptr<Image> NewImage(int iSize)
{
    static bench::QuietLog s_cLog;
    [[maybe_unused]] const ClassDesc *volatile pClass = ImageStore::StaticClass();
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Create(unsigned(iSize), unsigned(iSize), 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    return pImage;
}

// 256 blocks of 64 × 64 texels of a 1024 × 1024 image into another, turned by a quarter.
void CopyQuadTexelsBlocks(benchmark::State &cState)
{
    const int eFilter = int(cState.range(0));
    auto pSource = NewImage(1024);
    auto pTarget = NewImage(1024);
    const float s = 64.0f / 1024.0f;
    for (auto _ : cState)
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                CopyQuadTexels(*pSource, float(i) * s, float(j) * s, 0, s, s, *pTarget, float(15 - i) * s, float(j) * s, 1,
                               s, s, eFilter);
    cState.counters["MPixel/s"] = benchmark::Counter(double(cState.iterations()) * 1024.0 * 1024.0 / 1e6,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(CopyQuadTexelsBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same blocks' rows with memcpy.
void CopyBlocksMemcpy(benchmark::State &cState)
{
    std::vector<uint8_t> aSource(size_t(1024) * 1024 * 4, 1);
    std::vector<uint8_t> aTarget(aSource.size());
    for (auto _ : cState)
    {
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                for (int r = 0; r < 64; ++r)
                    std::memcpy(&aTarget[(size_t(j * 64 + r) * 1024 + size_t((15 - i) * 64)) * 4],
                                &aSource[(size_t(j * 64 + r) * 1024 + size_t(i * 64)) * 4], 64 * 4);
        benchmark::DoNotOptimize(aTarget.data());
    }
    cState.counters["MPixel/s"] = benchmark::Counter(double(cState.iterations()) * 1024.0 * 1024.0 / 1e6,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(CopyBlocksMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The triangles of a 50 × 100-quad latitude-longitude layout (10,000 triangles) over the
/// tile, in texel units.
std::vector<std::array<float, 6>> SphereLayout(int iSize)
{
    std::vector<std::array<float, 6>> aTriangles;
    const int nu = 100, nv = 50;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
        {
            const float u0 = float(i) / nu * float(iSize), u1 = float(i + 1) / nu * float(iSize);
            const float v0 = float(j) / nv * float(iSize), v1 = float(j + 1) / nv * float(iSize);
            aTriangles.push_back({u0, v0, u1, v0, u0, v1});
            aTriangles.push_back({u1, v1, u1, v0, u0, v1});
        }
    return aTriangles;
}

void CoverageRasteriser(benchmark::State &cState)
{
    constexpr int n = 4096;
    const auto aTriangles = SphereLayout(n);
    int64_t iTexels = 0;
    for (auto _ : cState)
    {
        iTexels = 0;
        for (const auto &t : aTriangles)
            RasterizeUVTriangle(&t[0], &t[2], &t[4], n, n, [&](int, int x0, int x1) { iTexels += x1 - x0; });
        benchmark::DoNotOptimize(iTexels);
    }
    cState.counters["texel tests/s"] = benchmark::Counter(double(cState.iterations()) * double(iTexels),
                                                          benchmark::Counter::kIsRate);
    cState.counters["triangles"] = double(aTriangles.size());
}
BENCHMARK(CoverageRasteriser)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Coverage 0: a 4096 × 4096 mask half covered by 32 × 32 blocks (a checkerboard of faces);
/// coverage 1: a 1024 × 1024 mask with four 16 × 16 blocks (sparse, far from most texels).
int TileSize(int iCoverage)
{
    return iCoverage == 0 ? 4096 : 1024;
}

std::vector<uint8_t> Covered(int iCoverage)
{
    const int n = TileSize(iCoverage);
    std::vector<uint8_t> aMask(size_t(n) * n, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            aMask[size_t(y) * n + size_t(x)] = iCoverage == 0 ? ((x / 32 + y / 32) % 2) == 0
                                                              : (x % 512 >= 100 && x % 512 < 116 && y % 512 >= 200 &&
                                                                 y % 512 < 216);
    return aMask;
}

void RingBleedTile(benchmark::State &cState)
{
    const int iThreads = int(cState.range(0));
    const int n = TileSize(int(cState.range(1)));
    const std::vector<uint8_t> aMask = Covered(int(cState.range(1)));
    std::vector<uint32_t> aColours(aMask.size(), 0);
    const int iDefault = omp_get_max_threads();
    omp_set_num_threads(iThreads);
    for (auto _ : cState)
    {
        cState.PauseTiming();
        RingBleed cBleed(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (aMask[size_t(y) * n + size_t(x)])
                {
                    cBleed.Cover(x, y);
                    aColours[size_t(y) * n + size_t(x)] = uint32_t(x * 7 + y);
                }
        cState.ResumeTiming();
        cBleed.Run(-1, iThreads > 1, nullptr, [&](int x, int y, const uint8_t *a, int) {
            const RingBleed::Offset o = RingBleed::s_aNeighbours[a[0]];
            aColours[size_t(y) * n + size_t(x)] = aColours[size_t(y + o.dy) * n + size_t(x + o.dx)];
        });
    }
    omp_set_num_threads(iDefault);
}
BENCHMARK(RingBleedTile)->Args({1, 0})->Args({8, 0})->Args({1, 1})->Args({8, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same bleed as a plain dilation: every pass walks the whole tile.
void PlainDilationTile(benchmark::State &cState)
{
    const int n = TileSize(int(cState.range(0)));
    const std::vector<uint8_t> aStart = Covered(int(cState.range(0)));
    std::vector<uint32_t> aColours(aStart.size(), 0);
    for (auto _ : cState)
    {
        std::vector<uint8_t> aMask = aStart;
        test::PlainDilation(aColours.data(), 1, aMask, n, n);
        benchmark::DoNotOptimize(aColours.data());
    }
}
BENCHMARK(PlainDilationTile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// A level of n separate quads, each a block of b × b texels of 4096 × 4096 tiles, laid out
/// row by row from tile (0, 0) on; iShift moves every block one block to the right and turns
/// it by the start corner.
std::unique_ptr<XSubdivisionLevel> BlockLayout(int n, int b, int iShift)
{
    const int iPerRow = 4096 / b;
    const int iPerTile = iPerRow * iPerRow;
    auto pLevel = std::make_unique<XSubdivisionLevel>(unsigned(n), unsigned(n) * 4, 0u, unsigned(n) * 4, true);
    pLevel->AddFaceComponent(Topology::compTCI);
    const float s = float(b) / 4096.0f;
    for (int f = 0; f < n; ++f)
    {
        const int g = (f + iShift) % (n + 1);
        const float u0 = float(g / iPerTile) + float(g % iPerRow) * s;
        const float v0 = float((g % iPerTile) / iPerRow) * s;
        const float aCorners[4][2] = {{u0, v0}, {u0 + s, v0}, {u0 + s, v0 + s}, {u0, v0 + s}};
        for (int k = 0; k < 4; ++k)
        {
            const unsigned c = unsigned(f * 4 + k);
            const auto &p = aCorners[(k - iShift % 4 + 4) % 4];
            pLevel->SetVertexPosition(c, Vector(p[0], p[1], 0.0f));
            pLevel->SetQuadIndex(unsigned(f), unsigned(k), c);
            pLevel->SetQuadTCI(unsigned(f), unsigned(k), c);
            pLevel->VertexTC(c) = TC(p[0], p[1]);
        }
    }
    return pLevel;
}

// One paint layer and one mask of a per-face material with 64 × 64 texels per quad moved to a
// new layout (every block shifted and turned), on the machine's OpenGL for the tiles.
void RelayoutPaintLayer(benchmark::State &cState)
{
    if (!PrepareTileView(cState))
        return;
    const int n = int(cState.range(0));
    test::PaintTestMaterial cMaterial;
    cMaterial.SetName(QStringLiteral("Skin (ptex)"));
    auto *pChannel = dynamic_cast<TextureChannel *>(cMaterial.AddChannel(QStringLiteral("Color")));
    auto *pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
    pLayer->OwnPool()->SetFileName(QStringLiteral("<4096,black,transparent,8,png>"));
    TextureSet *pMask = test::AddLayerMask(pChannel, pLayer, QStringLiteral("Mask"));
    pMask->OwnPool()->SetFileName(QStringLiteral("<4096,black,transparent,8,png>"));
    XGeometry cGeometry;
    cGeometry.SetMaterial(&cMaterial);
    XSubdivisionLevel *pOld = BlockLayout(n, 64, 0).release();
    cGeometry.AddLevel(pOld, false);
    auto pNew = BlockLayout(n, 64, 1);
    for (auto _ : cState)
    {
        BakeColorBetweenMeshesWithPtexUVLayout(pOld, pNew.get(), 4096, tfNearest);
        test::ViewGL().glFinish();
    }
    cState.counters["quads"] = double(n);
    cState.counters["Mtexels per pool"] = double(n) * 64 * 64 / 1e6;
}
BENCHMARK(RelayoutPaintLayer)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);


/// A layer of 2 × 2 tiles of 1024² texels at UV cells (0, 0) to (1, 1), copied from one image.
class BenchLayer : public TexturePool
{
public:
    class SampledTile : public Texture
    {
    public:
        void CopyTo(Image *pTarget, bool bTiled, const ImgTile *, PixelDescriptor::MemoryChannelOrder eOrder) override
        {
            pTarget->Create(1024, 1024, 4, Image::e8integer, bTiled, eOrder);
            for (unsigned y = 0; y < 1024; y += 7)
                for (unsigned x = 0; x < 1024; x += 5)
                    pTarget->SetColorAt(x, y, Color(float(x) / 1024.0f, float(y) / 1024.0f, 0.5f, 1.0f));
        }
    };
    unsigned TileCount() const override { return 4; }
    Texture *Tile(unsigned i) override { return &m_aTiles[i]; }
    AxisAlignedBoundingBox TileArea(unsigned i) override
    {
        const float u = float(i % 2), v = float(i / 2);
        return AxisAlignedBoundingBox(Vector(u, v, 0.0f), Vector(u + 1.0f, v + 1.0f, 0.0f));
    }
    SampledTile m_aTiles[4];
};

constexpr int s_iSamples = 1 << 22;

/// The sample positions: a scattered walk over the four tiles.
const std::vector<std::array<float, 2>> &SamplePositions()
{
    static const std::vector<std::array<float, 2>> s_aPositions = [] {
        std::vector<std::array<float, 2>> a(s_iSamples);
        uint32_t h = 12345;
        for (auto &p : a)
        {
            h = h * 1664525u + 1013904223u;
            p[0] = float(h >> 8) / float(1 << 24) * 2.0f;
            h = h * 1664525u + 1013904223u;
            p[1] = float(h >> 8) / float(1 << 24) * 2.0f;
        }
        return a;
    }();
    return s_aPositions;
}

// The transfer component's layer cache sampled from 8 threads, as the extraction's texel pass
// does; beside it the same positions read straight from the tile's image at the fractions.
void LayerCacheSample(benchmark::State &cState)
{
    static bench::QuietLog s_cLog;
    [[maybe_unused]] const ClassDesc *volatile pClass = ImageStore::StaticClass();
    BenchLayer cLayer;
    const PaintLayerCache cCache(&cLayer);
    const auto &aPositions = SamplePositions();
    const bool bDirect = cState.range(0) == 1;
    Image *pImage = cCache.Images()[0];
    std::vector<float> aSums(64 * 16, 0.0f);
    for (auto _ : cState)
    {
#pragma omp parallel for num_threads(8) schedule(static)
        for (int i = 0; i < s_iSamples; ++i)
        {
            const float u = aPositions[size_t(i)][0], v = aPositions[size_t(i)][1];
            const Color c = bDirect ? pImage->ColorAt(u - std::floor(u), v - std::floor(v)) : cCache.Sample(u, v);
            aSums[size_t(omp_get_thread_num()) * 16] += c.r;
        }
        benchmark::DoNotOptimize(aSums.data());
    }
    cState.counters["ns/sample"] = benchmark::Counter(double(cState.iterations()) * s_iSamples / 1e9,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    cState.SetLabel(bDirect ? "Image::ColorAt at the fractions" : "PaintLayerCache::Sample");
}
BENCHMARK(LayerCacheSample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// An n × n grid of unit-square quads over (0, 0)–(1, 1), its UVs its positions or, for the
/// target, transposed into (0.1, 0.1)–(0.9, 0.9).
std::unique_ptr<XSubdivisionLevel> GridPlane(int n, bool bTransposed)
{
    const unsigned iFaces = unsigned(n * n);
    auto pLevel = std::make_unique<XSubdivisionLevel>(iFaces, iFaces * 4, 0u, iFaces * 4, true);
    pLevel->AddFaceComponent(Topology::compTCI);
    const float s = 1.0f / float(n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const unsigned f = unsigned(j * n + i);
            const float aCorners[4][2] = {{i * s, j * s}, {(i + 1) * s, j * s}, {(i + 1) * s, (j + 1) * s}, {i * s, (j + 1) * s}};
            for (unsigned k = 0; k < 4; ++k)
            {
                const unsigned c = f * 4 + k;
                const float x = aCorners[k][0], y = aCorners[k][1];
                pLevel->SetVertexPosition(c, Vector(x, y, 0.0f));
                pLevel->SetQuadIndex(f, k, c);
                pLevel->SetQuadTCI(f, k, c);
                pLevel->VertexTC(c) = bTransposed ? TC(0.1f + 0.8f * y, 0.1f + 0.8f * x) : TC(x, y);
            }
        }
    pLevel->RecalculateNormals(false);
    pLevel->RecalculateAdjacency(true);
    return pLevel;
}

/// A constant colour: the least work a component can do in a run.
class ConstantComponent : public Component
{
public:
    struct DataInfo DataInfo() const override
    {
        struct DataInfo cInfo = Component::DataInfo();
        cInfo.m_iChannelCount = 4;
        return cInfo;
    }
    Data ProcessSurfacePoint(const TargetLocation &, const SurfacePoint &) override { return Data{0.5f, 0.25f, 0.75f, 1.0f}; }
};

// One 2048 × 2048 paint layer carried between two 10,000-face planes through the transfer
// component: 0 the source layer's cache alone, 1 the nested run (with its cache), 2 the import
// of its image, 3 the whole transfer; 4 a plain run of the same size with a constant component.
void TransferPaintLayer(benchmark::State &cState)
{
    static bench::QuietLog s_cLog;
    if (!PrepareTileView(cState))
        return;
    const int iPart = int(cState.range(0));
    XScene *pScene = new XScene();
    detail::MakeSceneCurrent(pScene);
    QTemporaryDir cFolder;
    const QString sDescription = QStringLiteral("<2048,black,transparent,8,png>");
    test::PaintTestMaterial cSourceMaterial, cTargetMaterial;
    auto *pSourceChannel = dynamic_cast<TextureChannel *>(cSourceMaterial.AddChannel(QStringLiteral("Color")));
    cTargetMaterial.AddChannel(QStringLiteral("Color"));
    auto *pLayer = dynamic_cast<TextureSet *>(pSourceChannel->CreateLayer());
    pLayer->OwnPool()->SetFileName(sDescription);
    pLayer->SetName(QStringLiteral("Paint"));
    pLayer->Tile(AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(1, 1, 0)), false);
    pSourceChannel->SetActiveLayer(pLayer);
    XGeometry cSource, cTarget;
    cSource.SetName(QStringLiteral("Source"));
    cTarget.SetName(QStringLiteral("Target"));
    cSource.SetMaterial(&cSourceMaterial);
    cTarget.SetMaterial(&cTargetMaterial);
    cSource.AddLevel(GridPlane(100, false).release(), false);
    cTarget.AddLevel(GridPlane(100, true).release(), false);
    {
        Mapper cRun;
        cRun.SetTargetCount(1);
        cRun.SetTarget(0, cTarget.GetLowestLevel());
        cRun.SetSourceCount(1);
        cRun.SetSource(0, cSource.GetLowestLevel());
        cRun.SetLocatorType(ClassDesc::ByName(QStringLiteral("SubdivisionLocator")));
        auto *pTransfer = dynamic_cast<MultiLayersTransfer *>(cRun.ComponentByClassName(QStringLiteral("MultiLayersTransfer")));
        pTransfer->m_sExtractLayerPath.SetValue(cFolder.path() + QLatin1Char('/'), Attribute::tfSilent);
        pTransfer->m_iTransferSourceLayers.SetValue(0, Attribute::tfSilent); // the active layer only
        pTransfer->m_iTargetLayers.SetValue(1, Attribute::tfSilent);
        pTransfer->m_iMapResolution.SetValue(0, Attribute::tfSilent);
        QString sFile;
        QStringList aNames;
        if (iPart == 2)
            pTransfer->TransferLayer(&cSourceMaterial, pSourceChannel, 1, -1, 2048, sFile);
        ConstantComponent *pConstant = nullptr;
        if (iPart == 4)
        {
            pConstant = new ConstantComponent();
            pConstant->m_bEnabled.SetValue(true, Attribute::tfSilent);
            auto *pUtilizer = new ImageUtilizer();
            pUtilizer->m_sFileMask.SetValue(cFolder.path() + QStringLiteral("/constant_%s.png"), Attribute::tfSilent);
            pUtilizer->m_sSelectedFilter.SetValue(QStringLiteral("PNG (*.png)"), Attribute::tfSilent);
            cRun.m_aComponents.push_back(pConstant);
            pConstant->m_pUtilizer = pUtilizer;
            pConstant->m_pExtraction = &cRun;
            pConstant->m_pMapper = &cRun;
            for (Component *p : cRun.m_aComponents)
                if (p != pConstant)
                    p->m_bEnabled.SetValue(false, Attribute::tfSilent);
            cRun.SetAttributeValue(QStringLiteral("width"), QStringLiteral("2048"));
            cRun.SetMapWidth(2048);
            cRun.SetMapHeight(2048);
            cRun.Layout()->SetAttributeValue(QStringLiteral("showprogressdlg"), QStringLiteral("false"));
            // The edge bleed the nested run of a layer above the bottom one gets at this size.
            cRun.Layout()->SetAttributeValue(QStringLiteral("edgebleed"), QStringLiteral("10"));
        }
        for (auto _ : cState)
        {
            switch (iPart)
            {
            case 0: { PaintLayerCache cCache(pLayer); benchmark::DoNotOptimize(cCache.Images().data()); break; }
            case 1: pTransfer->TransferLayer(&cSourceMaterial, pSourceChannel, 1, -1, 2048, sFile); break;
            case 2: pTransfer->ImportLayer(pSourceChannel, 1, -1, sFile, aNames); break;
            case 3: pTransfer->Transfer(); break;
            default: cRun.Execute(false); break;
            }
            test::ViewGL().glFinish();
        }
        static const char *const s_aLabels[] = {"layer cache", "nested run", "import", "whole transfer",
                                                "plain run, constant component"};
        cState.SetLabel(s_aLabels[iPart]);
        if (pConstant)
        {
            std::erase(cRun.m_aComponents, pConstant);
            delete pConstant->m_pUtilizer;
            delete pConstant;
        }
    }
    cSource.SetMaterial(nullptr);
    cTarget.SetMaterial(nullptr);
    detail::MakeSceneCurrent(nullptr);
    delete pScene;
}
BENCHMARK(TransferPaintLayer)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

