// The layer undo records: copying a removed sculpt layer's data of a 4 M-vertex level into its
// record (time, and whether one copy of the records fits the memory limit at any moment), and
// merging two paint layers of 16 tiles of 2048² through a mixer on the graphics card (run
// under the virtual X server; tiles the material does not keep live return to main memory).
#include "BenchSupport.h"
#include "ImageStore/ImageStore.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/SculptLayerData.h"
#include "brush/PaintLayerFixtures.h"
#include "brush/PaintLayerGLMixer.h"
#include "Stratasheet/TextureSetMixer.h"
#include "foundation/DataDirectory.h"
#include "foundation/MemoryAccount.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "support/gl/GLTestContext.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"
#include "texture/KalvexTexture.h"

#include <benchmark/benchmark.h>

#include <memory>

using kalvex::bench::QuietLog;
using namespace kalvex::test;

// Below the graphics card's textures: every tile is a real texture.
kalvex::ClassDesc PaintTestTile::s_cMyClass(kalvex::Texture::StaticClass(), kalvex::Texture::StaticClass(),
                                            QStringLiteral("PaintTestTile"), QStringLiteral("PaintTestTile"),
                                            &PaintTestTile::CreateInstances, -1, 0);

namespace {

constexpr unsigned s_iGrid = 2048;          // (2048 + 1)² ≈ 4.2 M vertices
constexpr unsigned s_iRecords = 4u << 20;   // 4 M records of 20 bytes: 80 MB

void BM_StoreLayerData(benchmark::State &state)
{
    QuietLog cQuiet;
    auto pGeometry = std::make_unique<kalvex::XGeometry>();
    auto *pLevel = new XSubdivisionLevel(s_iGrid * s_iGrid, (s_iGrid + 1) * (s_iGrid + 1), 0, 0, true);
    SetGridVertices(*pLevel, s_iGrid, 1.0f, false);
    SetGridCorners(*pLevel, s_iGrid, false);
    pGeometry->AddLevel(pLevel, false);
    Layer3D *pLayer = pGeometry->CreateSculptLayer(nullptr, nullptr);
    LayerLevel *pEntry = pLayer->FindLayerLevel(pLevel);
    pEntry->SetVertexCount(s_iRecords);
    for (unsigned r = 0; r < s_iRecords; ++r)
        pEntry->m_aRecords[r] = {kalvex::Vector(0.0f, 0.0f, 0.001f * float(r % 13)), 1.0f, r};

    const double fPayload = double(s_iRecords) * sizeof(kalvex::LayerVertexData);
    Operations::SculptLayerData cData;
    const uint64_t iLimit = kalvex::detail::MemoryLimit();
    bool bOneCopyFits = true;
    double fGrowth = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        cData.Clear();
        const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
        // Room for the records once (and a little for the entry list): a second copy at any
        // moment would be refused, and the storing would end with no entry.
        kalvex::detail::SetMemoryLimit(iBefore + uint64_t(fPayload) + (1u << 20));
        state.ResumeTiming();
        cData.StoreFrom(*pLayer, *pGeometry);
        state.PauseTiming();
        kalvex::detail::SetMemoryLimit(iLimit);
        bOneCopyFits = bOneCopyFits && cData.EntryCount() == 1 && cData.Entry(0).ItemCount() == s_iRecords;
        fGrowth = double(kalvex::detail::RegisteredMemoryTotal() - iBefore);
        state.ResumeTiming();
    }
    state.counters["records_MB"] = fPayload / (1 << 20);
    state.counters["registered_growth_MB"] = fGrowth / (1 << 20);
    state.counters["one_copy_fits"] = bOneCopyFits ? 1.0 : 0.0;
}
BENCHMARK(BM_StoreLayerData)->Unit(benchmark::kMillisecond)->Iterations(8);

/// A live texture of the graphics card, iSize² of the format.
kalvex::Texture *CardTile(unsigned iSize, enum kalvex::Image::Format eFormat)
{
    // Named, so that the texture plug-in stays linked and is the registry's texture.
    auto *pTile = dynamic_cast<kalvex::Texture *>(kalvex::Kernel()->CreateClassInstance(kalvex::KalvexTexture::StaticClass()));
    pTile->SetLive(true);
    pTile->Create(iSize, iSize, 4, eFormat, kalvex::Color(0.5f, 0.25f, 0.0f, 1.0f));
    return pTile;
}

void MergeSixteenTiles(benchmark::State &state, bool bLayerMixer);

// Argument 0: the stand-in mixer of the tests (normal mode only); 1: the paint layers' mixer.
void BM_MergeSixteenTiles(benchmark::State &state)
{
    try
    {
        MergeSixteenTiles(state, state.range(0) != 0);
    }
    catch (kalvex::Error *pError)
    {
        state.SkipWithError(pError->Message().toStdString().c_str());
        pError->Discard();
    }
    PaintTestTiles::s_fMakeTile = nullptr;
}

void MergeSixteenTiles(benchmark::State &state, bool bLayerMixer)
{
    // Named, so that the concrete image stays linked: textures leaving graphics memory need it.
    [[maybe_unused]] const kalvex::ClassDesc *volatile pImage = kalvex::ImageStore::StaticClass();
    QuietLog cQuiet;
    GLTestContext cContext;
    if (!cContext.IsCurrent())
    {
        state.SkipWithError("no OpenGL 4.5 context");
        return;
    }
    PaintTestTiles::s_fMakeTile = &CardTile;
    const QString sData = kalvex::detail::DataDirectory();
    kalvex::detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    PaintGLMixer cStandIn;
    kalvex::TextureSetMixer cLayerMixer;
    PaintTestChannel cChannel;
    cChannel.m_pMixer = bLayerMixer ? static_cast<kalvex::TextureMixer *>(&cLayerMixer) : &cStandIn;
    cChannel.m_iNewTileSize = 2048;
    PaintTestMaterial cMaterial;
    cMaterial.m_aChannels = {&cChannel};
    PaintTestLayer *pLower = cChannel.Add(QStringLiteral("Lower"));
    PaintTestLayer *pUpper = cChannel.Add(QStringLiteral("Upper"));
    for (PaintTestTiles *pTiles : {&cChannel.m_cTiles, &pLower->m_cTiles, &pUpper->m_cTiles})
    {
        pTiles->m_iTileSize = 2048;
        for (int u = 0; u < 4; ++u)
            for (int v = 0; v < 4; ++v)
            {
                pTiles->AnyTileAt(Cell(u, v), true);
                if (pTiles != &cChannel.m_cTiles && (u + v) % 2)
                    cMaterial.m_aNotLive.emplace_back(u, v);
            }
    }
    pUpper->m_fTransparency = 0.5f;
    cChannel.SetActiveLayer(pUpper);
    for (auto _ : state)
    {
        Operations::PaintLayerOperation cMerge(&cMaterial, &cChannel, pLower, Operations::PaintLayerOperation::kindMerge,
                                               QString(), true, 1.0f);
        cMerge.ExecuteAndInvert();
        state.PauseTiming();
        cMerge.ExecuteAndInvert(); // undo: the two layers back, the merged one deleted
        state.ResumeTiming();
    }
    state.counters["tiles"] = 16;
    state.counters["tile_px"] = 2048.0 * 2048.0;
    kalvex::detail::SetDataDirectory(sData);
}
BENCHMARK(BM_MergeSixteenTiles)->ArgName("layer_mixer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
