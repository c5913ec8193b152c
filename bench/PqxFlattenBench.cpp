// A paint channel flattened for an interchange export on llvmpipe (under the virtual X server):
// eight layers (five Normal, Multiply, Screen, Overlay; two with masks) on four 2048² RGBA8
// tiles, flattened tile by tile by the UV-tile channel exporter without writing files, beside
// the channel's own full re-mix of the same stack. Prints seconds per tile, their ratio and the
// largest graphics memory in use while flattening beyond what was in use before (sampled where
// each composite, a mask's among them, starts and ends), beside the accumulation, layer and mask
// textures plus one layer tile.
#include "BenchSupport.h"
#include "NoiseTexels.h"
#include "PqxBridge/Exporters/PqxExportOptions.h"
#include "PqxBridge/Exporters/TextureChannelExporter.h"
#include "Stratasheet/LayerMixing.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "ImageStore/ImageStore.h"
#include "foundation/DataDirectory.h"
#include "support/gl/GLTestContext.h"
#include "support/paint/PaintTestMaterial.h"
#include "texture/KalvexTexturePool.h"

#include "Image.h"
#include "Kernel.h"
#include "Texture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

constexpr int s_aFlattenModes[8] = {0, 0, 3, 0, 0, 8, 12, 0};
constexpr bool s_aFlattenMasked[8] = {false, false, false, true, false, false, true, false};

AxisAlignedBoundingBox FlattenCell(int u)
{
    return AxisAlignedBoundingBox(Vector(float(u), 0.0f, 0.0f), Vector(float(u) + 1.0f, 1.0f, 1.0f));
}

/// Flattens without writing files, and notes the graphics memory in use at each composite's
/// start and end (a mask's composite starts while its layer's tile and texture are resident).
class MeasuredFlattening : public TextureChannelExporter
{
public:
    pqxsdk_2012_0::KPqxFileTexture *ExportPoolTexture(TexturePool *, TexturePool *, PqxExportOptions &) override
    {
        return nullptr;
    }
    std::unique_ptr<Image> FlattenLayers(const std::vector<Layer *> &aLayers, PqxExportOptions &cContext,
                                         const AxisAlignedBoundingBox &cTileArea) override
    {
        m_iPeak = std::max(m_iPeak, Kernel()->VideoMemoryUsage());
        std::unique_ptr<Image> pImage = TextureChannelExporter::FlattenLayers(aLayers, cContext, cTileArea);
        m_iPeak = std::max(m_iPeak, Kernel()->VideoMemoryUsage());
        return pImage;
    }
    long long m_iPeak = 0;
};

void BM_PqxFlattenChannel(benchmark::State &cState)
{
    constexpr int iSize = 2048;
    constexpr int iTiles = 4;
    bench::QuietLog cLog;
    test::GLTestContext cContext;
    const QString sPrevious = detail::DataDirectory();
    detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    [[maybe_unused]] const ClassDesc *volatile pPoolClass = KalvexTexturePool::StaticClass();
    if (!cContext.IsCurrent())
    {
        cState.SkipWithError("no OpenGL 4.5 compatibility context");
        return;
    }
    QOpenGLFunctions_4_5_Compatibility &cGL = cContext.GL();

    test::PaintTestMaterial cMaterial;
    cMaterial.SetName(QStringLiteral("Skin"));
    auto *pChannel = dynamic_cast<TextureChannel *>(cMaterial.AddChannel(QStringLiteral("Diffuse")));
    std::vector<std::vector<uint32_t>> aNoise;
    for (uint32_t i = 0; i < 4; ++i)
        aNoise.push_back(bench::NoiseTexels(iSize, i + 1));
    std::vector<TextureSet *> aPools;
    const auto fFill = [&](TextureSet *pPool, const std::vector<uint32_t> &aTexels) {
        pPool->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(iSize));
        for (int u = 0; u < iTiles; ++u)
        {
            cGL.glBindTexture(GL_TEXTURE_2D, pPool->Tile(FlattenCell(u), true)->OpenGLName());
            cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, iSize, iSize, GL_RGBA, GL_UNSIGNED_BYTE, aTexels.data());
        }
        cGL.glBindTexture(GL_TEXTURE_2D, 0);
        aPools.push_back(pPool);
    };
    for (int i = 0; i < 8; ++i)
    {
        auto *pLayer = dynamic_cast<TextureSet *>(i == 0 ? pChannel->BaseLayer() : pChannel->CreateLayer());
        fFill(pLayer, aNoise[size_t(i % 3)]);
        pLayer->SetBlendMode(s_aFlattenModes[i]);
        pLayer->SetTransparency(i == 0 ? 1.0f : 0.8f);
        if (s_aFlattenMasked[i])
        {
            auto *pMask = new TextureSet(pChannel);
            pMask->Initialize();
            pLayer->AddChild(pMask);
            pMask->SetUsage(static_cast<enum TexturePool::Usage>(1));
            fFill(pMask, aNoise[3]);
        }
    }
    const auto fMixAll = [&]() {
        for (int u = 0; u < iTiles; ++u)
            pChannel->Tile(FlattenCell(u), true);
        cGL.glFinish();
    };
    fMixAll();

    std::unique_ptr<PqxExportOptions> pExport(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
    double fFlatten = 0.0, fRemix = 0.0;
    long long iGrowth = 0;
    for (auto _ : cState)
    {
        pChannel->SetNeedsRemix(true);
        auto cStart = std::chrono::steady_clock::now();
        fMixAll();
        fRemix += std::chrono::duration<double>(std::chrono::steady_clock::now() - cStart).count();

        // The paint lies in main memory, as the flattening leaves it.
        for (TextureSet *pPool : aPools)
            for (int u = 0; u < iTiles; ++u)
                pPool->Tile(FlattenCell(u), false)->SetLocation(2);
        MeasuredFlattening cExporter;
        cExporter.SetFlatten(true);
        const long long iBefore = Kernel()->VideoMemoryUsage();
        cStart = std::chrono::steady_clock::now();
        for (int u = 0; u < iTiles; ++u)
        {
            cExporter.SetArea(FlattenCell(u));
            cExporter.Export(pChannel, pExport.get());
        }
        cGL.glFinish();
        fFlatten += std::chrono::duration<double>(std::chrono::steady_clock::now() - cStart).count();
        iGrowth = std::max(iGrowth, cExporter.m_iPeak - iBefore);
    }
    const double fPerTile = double(cState.iterations()) * iTiles;
    const double fTile = double(iSize) * iSize * 4.0;
    cState.counters["flatten_s_per_tile"] = fFlatten / fPerTile;
    cState.counters["remix_s_per_tile"] = fRemix / fPerTile;
    cState.counters["flatten_over_remix"] = fFlatten / fRemix;
    cState.counters["peak_graphics_MB"] = double(iGrowth) / (1024.0 * 1024.0);
    cState.counters["budget_MB"] = 4.0 * fTile / (1024.0 * 1024.0);
    pExport.reset();
    detail::SetDataDirectory(sPrevious);
}
BENCHMARK(BM_PqxFlattenChannel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
