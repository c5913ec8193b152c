// A texture channel's layer stack on llvmpipe (under the virtual X server): eight layers (five
// Normal, Multiply, Screen, Overlay; two with masks) on one 4096² tile or on four 2048² tiles.
// The full re-mix, the incremental re-mix after a 128² dab on the active layer and the mixer
// passes per tile, beside pixman compositing the same eight layers with their masks on one
// processor thread. And the paint buffer's commit at stroke end: a 1024² buffer (wholly
// painted, or a 64² dab of it) mixed into its 4096² layer tile, beside a whole copy of that
// tile through the scratch copy.
#include "BenchSupport.h"
#include "NoiseTexels.h"
#include "Stratasheet/LayerMixing.h"
#include "Stratasheet/PaintBuffer.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "ImageStore/ImageStore.h"
#include "foundation/DataDirectory.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/Interactivity.h"
#include "support/gl/GLTestContext.h"
#include "support/paint/PaintTestMaterial.h"
#include "texture/KalvexTexturePool.h"

#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "Preferences.h"
#include "ScratchCopy.h"
#include "Texture.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QRect>
#include <QtCore/QTemporaryDir>

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace kalvex;

namespace {

struct DataFolder
{
    QString m_sPrevious = detail::DataDirectory();
    DataFolder() { detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR)); }
    ~DataFolder() { detail::SetDataDirectory(m_sPrevious); }
};

// What each benchmark runs in: a quiet log, an OpenGL context, the build's shader files and
// the concrete image class.
struct PaintSetting
{
    bench::QuietLog m_cLog;
    test::GLTestContext m_cContext;
    DataFolder m_cData;

    bool Usable(benchmark::State &cState)
    {
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        if (m_cContext.IsCurrent())
            return true;
        cState.SkipWithError("no OpenGL 4.5 compatibility context");
        return false;
    }
};

// The stack's blend modes bottom first: five Normal, Multiply, Screen, Overlay. With layer 2
// active the mix list holds a composite of 0 - 1, layer 2, a composite of 3 - 4, 5, 6 and 7.
constexpr int s_aModes[8] = {0, 0, 3, 0, 0, 8, 10, 0};
// The layers that carry a mask.
constexpr bool s_aMasked[8] = {false, false, false, true, false, false, true, false};

AxisAlignedBoundingBox Cell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

// A channel of the eight layers over the tiles (u, 0) for u below the tile count, each tile of
// the size, filled with the noise pictures (three of them, repeated; one more for masks).
struct Stack
{
    Stack(QOpenGLFunctions_4_5_Compatibility &cGL, int iSize, int iTiles) : m_cGL(cGL), m_iSize(iSize), m_iTiles(iTiles)
    {
        for (uint32_t i = 0; i < 4; ++i)
            m_aNoise.push_back(bench::NoiseTexels(iSize, i + 1));
        m_pChannel = dynamic_cast<TextureChannel *>(m_cMaterial.AddChannel(QStringLiteral("Color")));
        for (int i = 0; i < 8; ++i)
        {
            TextureSet *pLayer = i == 0 ? dynamic_cast<TextureSet *>(m_pChannel->BaseLayer())
                                        : dynamic_cast<TextureSet *>(m_pChannel->CreateLayer());
            Fill(pLayer, m_aNoise[size_t(i % 3)]);
            pLayer->SetBlendMode(s_aModes[i]);
            pLayer->SetTransparency(i == 0 ? 1.0f : 0.8f);
            if (s_aMasked[i])
            {
                auto *pMask = new TextureSet(m_pChannel);
                pMask->Initialize();
                pLayer->AddChild(pMask);
                pMask->SetUsage(static_cast<enum TexturePool::Usage>(1));
                Fill(pMask, m_aNoise[3]);
            }
            m_aLayers.push_back(pLayer);
        }
    }

    void Fill(TextureSet *pLayer, const std::vector<uint32_t> &aTexels)
    {
        pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(m_iSize));
        for (int u = 0; u < m_iTiles; ++u)
        {
            Texture *pTile = pLayer->Tile(Cell(u, 0), true);
            m_cGL.glBindTexture(GL_TEXTURE_2D, pTile->OpenGLName());
            m_cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_iSize, m_iSize, GL_RGBA, GL_UNSIGNED_BYTE, aTexels.data());
        }
        m_cGL.glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Asks for every tile, which mixes what is out of date, and waits for the card.
    void MixAll()
    {
        for (int u = 0; u < m_iTiles; ++u)
            m_pChannel->Tile(Cell(u, 0), true);
        m_cGL.glFinish();
    }

    QOpenGLFunctions_4_5_Compatibility &m_cGL;
    int m_iSize;
    int m_iTiles;
    std::vector<std::vector<uint32_t>> m_aNoise;
    test::PaintTestMaterial m_cMaterial;
    TextureChannel *m_pChannel = nullptr;
    std::vector<TextureSet *> m_aLayers;
};

pixman_op_t PixmanOperator(int iMode)
{
    switch (iMode)
    {
    case 3: return PIXMAN_OP_MULTIPLY;
    case 8: return PIXMAN_OP_SCREEN;
    case 10: return PIXMAN_OP_OVERLAY;
    default: return PIXMAN_OP_OVER;
    }
}

// Seconds for pixman to composite the eight layers (with their masks) over the tiles on one
// thread, the first layer copied as the backdrop.
double PixmanSeconds(const Stack &cStack)
{
    const int iSize = cStack.m_iSize;
    std::vector<std::vector<uint32_t>> aSources = cStack.m_aNoise;
    std::vector<uint32_t> aDestination(size_t(iSize) * size_t(iSize));
    auto MakeImage = [iSize](std::vector<uint32_t> &aData) {
        return pixman_image_create_bits(PIXMAN_a8b8g8r8, iSize, iSize, aData.data(), iSize * 4);
    };
    std::vector<pixman_image_t *> aImages;
    for (std::vector<uint32_t> &aSource : aSources)
        aImages.push_back(MakeImage(aSource));
    pixman_image_t *pDestination = MakeImage(aDestination);
    double fSeconds = 0.0;
    for (int u = 0; u < cStack.m_iTiles; ++u)
    {
        std::copy(cStack.m_aNoise[0].begin(), cStack.m_aNoise[0].end(), aDestination.begin());
        const auto cStart = std::chrono::steady_clock::now();
        for (int i = 1; i < 8; ++i)
            pixman_image_composite32(PixmanOperator(s_aModes[i]), aImages[size_t(i % 3)],
                                     s_aMasked[i] ? aImages[3] : nullptr, pDestination, 0, 0, 0, 0, 0, 0, iSize, iSize);
        fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - cStart).count();
    }
    pixman_image_unref(pDestination);
    for (pixman_image_t *pImage : aImages)
        pixman_image_unref(pImage);
    return fSeconds;
}

// Arguments: tile size, tile count, incremental (0: the full re-mix after a structure change;
// 1: the re-mix after a 128² dab on the active layer, index 2).
void BM_ChannelRemix(benchmark::State &cState)
{
    const int iSize = int(cState.range(0));
    const int iTiles = int(cState.range(1));
    const bool bIncremental = cState.range(2) != 0;
    PaintSetting cSetting;
    if (!cSetting.Usable(cState))
        return;
    test::GLTestContext &cContext = cSetting.m_cContext;
    Stack cStack(cContext.GL(), iSize, iTiles);
    cStack.m_pChannel->SetActiveLayer(cStack.m_aLayers[2]);
    cStack.MixAll();
    const float fDab = 128.0f / float(iSize);
    // One dab before the figures: the composites come onto the card at the first re-mix.
    cStack.m_aLayers[2]->AddToDirtyArea(Vector(0.5f, 0.5f, 0.0f));
    cStack.MixAll();
    double fSeconds = 0.0;
    unsigned long long iPasses = 0;
    for (auto _ : cState)
    {
        if (bIncremental)
        {
            cStack.m_aLayers[2]->AddToDirtyArea(Vector(0.5f, 0.5f, 0.0f));
            cStack.m_aLayers[2]->AddToDirtyArea(Vector(0.5f + fDab, 0.5f + fDab, 0.0f));
        }
        else
            cStack.m_pChannel->SetNeedsRemix(true);
        const unsigned long long iBefore = MixerPassCount();
        const auto cStart = std::chrono::steady_clock::now();
        cStack.MixAll();
        fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - cStart).count();
        iPasses += MixerPassCount() - iBefore;
    }
    const double fIterations = double(cState.iterations());
    cState.counters["remix_ms"] = fSeconds / fIterations * 1e3;
    cState.counters["passes_per_tile"] = double(iPasses) / fIterations / double(iTiles);
    if (!bIncremental)
    {
        const double fPixman = PixmanSeconds(cStack);
        cState.counters["pixman_1thread_ms"] = fPixman * 1e3;
        cState.counters["pixman_over_remix"] = fPixman / (fSeconds / fIterations);
    }
}
BENCHMARK(BM_ChannelRemix)
    ->ArgNames({"size", "tiles", "incremental"})
    ->Args({4096, 1, 0})
    ->Args({4096, 1, 1})
    ->Args({2048, 4, 0})
    ->Args({2048, 4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A paint brush as the buffer sees it: the five attributes and a "Paint Tools" configuration.
class BenchPaintBrush : public BrushOperation
{
public:
    BrushConfiguration *ActiveConfiguration() const override
    {
        return const_cast<BrushConfiguration *>(&m_cConfiguration);
    }
    AttributeFloatRange m_fExposure{this, QStringLiteral("exposure"), -1.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange m_fContrast{this, QStringLiteral("contrast"), -10.0f, 10.0f, 1.0f, 2};
    AttributeFloatRange m_fHueShift{this, QStringLiteral("hueShift"), -180.0f, 180.0f, 1.0f, 2};
    AttributeEnumeration m_iDodgeMode{this, QStringLiteral("dodgeMode")};
    AttributeInstance<Color> m_cColor{this, QStringLiteral("paintcolor")};
    BrushConfiguration m_cConfiguration{nullptr, 0, QStringLiteral("Paint"), QStringLiteral("Paint"),
                                        QStringLiteral("Paint Tools"), QStringLiteral("Paint Tools"), QString()};
};

// Argument: the side of the painted square of the 1024² buffer (1024 for all of it).
void BM_PaintBufferCommit(benchmark::State &cState)
{
    const int iDab = int(cState.range(0));
    PaintSetting cSetting;
    if (!cSetting.Usable(cState))
        return;
    test::GLTestContext &cContext = cSetting.m_cContext;
    // Preferences with folders of their own, asking nothing.
    QTemporaryDir cDocuments;
    detail::SetDocumentsFolder(cDocuments.path());
    const bool bWasNonInteractive = detail::IsNonInteractive();
    detail::SetNonInteractive(true);
    Preferences cPreferences;
    cPreferences.RegisterBoolVariable(QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"),
                                      QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"), true);
    detail::SetPreferences(&cPreferences, nullptr);
    detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    {
        test::PaintTestMaterial cMaterial;
        auto *pChannel = dynamic_cast<TextureChannel *>(cMaterial.AddChannel(QStringLiteral("Color")));
        auto *pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
        pLayer->OwnPool()->SetFileName(QStringLiteral("<4096,gray,opaque,8>"));
        Texture *pTile = pLayer->Tile(Cell(0, 0), true);
        // As in a session: the layer painted is active and its tile on the card.
        pChannel->SetActiveLayer(pLayer);
        pChannel->Tile(Cell(0, 0), true);
        auto *pBuffer = dynamic_cast<PaintBuffer *>(pLayer->Buffer());
        BenchPaintBrush cBrush;
        Kernel()->m_pActiveBrush = &cBrush;
        // The first stroke on a tile reads the whole tile back once for its undo versions;
        // the figures are those of the strokes after it.
        detail::SetTotalVideoMemory(Kernel()->VideoMemoryUsage() - pBuffer->GPUMemoryUsageInBytes() +
                                    10 * 1024 * 1024);
        cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::ttDefault);
        if (Texture *pFirst = pBuffer->Tile(Cell(0, 0), true))
            pFirst->AddToDirtyTile(ImgTile(0, 0, 7, 7));
        cBrush.EndStroke();
        double fCommit = 0.0;
        for (auto _ : cState)
        {
            // Room for one 1024² buffer tile of the one 4096² layer tile (the buffer's own
            // tiles count as free).
            detail::SetTotalVideoMemory(Kernel()->VideoMemoryUsage() - pBuffer->GPUMemoryUsageInBytes() +
                                        10 * 1024 * 1024);
            cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::ttDefault);
            Texture *pBufferTile = pBuffer->Tile(Cell(0, 0), true);
            if (!pBufferTile || pBufferTile->Width() != 1024)
            {
                const std::string sWhy = "the buffer tile is not 1024 texels wide: " +
                                         std::to_string(pBufferTile ? pBufferTile->Width() : 0u) + ", size " +
                                         std::to_string(pBuffer->BufferSize());
                cState.SkipWithError(sWhy.c_str());
                break;
            }
            const int iCorner = iDab >= 1024 ? 0 : 128;
            pBufferTile->AddToDirtyTile(ImgTile(iCorner, iCorner, iDab - 1, iDab - 1));
            cContext.GL().glFinish();
            const auto cStart = std::chrono::steady_clock::now();
            cBrush.EndStroke();
            cContext.GL().glFinish();
            fCommit += std::chrono::duration<double>(std::chrono::steady_clock::now() - cStart).count();
            pTile->PurgeAllButCurrentVersion();
        }
        const double fIterations = double(std::max<int64_t>(cState.iterations(), 1));
        cState.counters["commit_ms"] = fCommit / fIterations * 1e3;
        // The whole tile copied once per round, as a measure of what one full pass costs.
        const auto cStart = std::chrono::steady_clock::now();
        for (int i = 0; i < 4; ++i)
            ScratchCopy::Copy(pTile->OpenGLName(), QRect(0, 0, 4096, 4096));
        cContext.GL().glFinish();
        const double fCopy = std::chrono::duration<double>(std::chrono::steady_clock::now() - cStart).count() / 4.0;
        cState.counters["whole_tile_copy_ms"] = fCopy * 1e3;
        cState.counters["commit_over_copy"] = fCommit / fIterations / fCopy;
        Kernel()->m_pActiveBrush = nullptr;
    }
    detail::SetPreferences(nullptr, nullptr);
    detail::SetNonInteractive(bWasNonInteractive);
}
BENCHMARK(BM_PaintBufferCommit)->ArgName("dab")->Arg(1024)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
