// The paint buffer of a layer on the graphics card: strokes of a paint brush started and ended
// through the kernel's stroke gates, the buffer tile for a layer tile, the stroke shown in the
// composite, the commit into the layer inside one undoable operation, and tile reuse.
#include "MixerGLFixture.h"
#include "PaintLayerFixture.h"

#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "ImageStore/ImageStore.h"
#include "objectmodel/KernelState.h"
#include "support/LogCapture.h"

#include <cstring>
#include <memory>
#include <optional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A paint brush as the buffer sees it: the five attributes and a configuration.
class FakePaintBrush : public BrushOperation
{
public:
    FakePaintBrush(unsigned iID, const QString &sName, const QString &sCategory = QStringLiteral("Paint Tools"),
                   bool bDodgeMode = true)
        : m_cConfiguration(nullptr, iID, sName, sName, sCategory, sCategory, QString())
    {
        if (bDodgeMode)
            m_pDodgeMode = std::make_unique<AttributeEnumeration>(this, QStringLiteral("dodgeMode"));
        m_cColor.SetValue(Color(1.0f, 0.0f, 0.0f, 1.0f), Attribute::tfSilent);
        m_fContrast.SetValue(3.0f, Attribute::tfSilent);
    }
    BrushConfiguration *ActiveConfiguration() const override
    {
        return const_cast<BrushConfiguration *>(&m_cConfiguration);
    }
    void Stroke(int iModifier = 0)
    {
        BeginStroke(nullptr, Modifier(iModifier), ttDefault);
        EndStroke();
    }

    AttributeFloatRange m_fExposure{this, QStringLiteral("exposure"), -1.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange m_fContrast{this, QStringLiteral("contrast"), -10.0f, 10.0f, 1.0f, 2};
    AttributeFloatRange m_fHueShift{this, QStringLiteral("hueShift"), -180.0f, 180.0f, 1.0f, 2};
    AttributeInstance<Color> m_cColor{this, QStringLiteral("paintcolor")};
    BrushConfiguration m_cConfiguration;
    std::unique_ptr<AttributeEnumeration> m_pDodgeMode;
};

/// Makes the brush the kernel's active one, and none again.
struct ActiveBrush
{
    explicit ActiveBrush(BrushOperation *pBrush) { Kernel()->m_pActiveBrush = pBrush; }
    ~ActiveBrush() { Kernel()->m_pActiveBrush = nullptr; }
};

/// Gives the kernel a graphics memory whose free part beside what is in use is the amount.
void SetFreeVideoMemory(long long iBytes)
{
    detail::SetTotalVideoMemory(Kernel()->VideoMemoryUsage() + iBytes);
}

/// A channel with one gray layer "Paint" of 256 × 256 texels over the tile (0, 0), active,
/// with the paint buffer switched on.
struct BufferedLayer
{
    BufferedLayer()
    {
        pLayer = f.Add(QStringLiteral("Paint"));
        pLayer->OwnPool()->SetFileName(QStringLiteral("<256,gray,opaque,8>"));
        pTile = pLayer->Tile(Cell(0, 0), true);
        f.m_pChannel->SetActiveLayer(pLayer);
        pBuffer = dynamic_cast<PaintBuffer *>(pLayer->Buffer());
    }
    ~BufferedLayer() { detail::SetTotalVideoMemory(iPreviousTotal); }

    long long iPreviousTotal = Kernel()->TotalVideoMemory();
    PaintBufferPreference cOn{true};
    PaintChannelFixture f;
    TextureSet *pLayer = nullptr;
    Texture *pTile = nullptr;
    PaintBuffer *pBuffer = nullptr;
};

/// Fills a block of the texture with opaque red.
void PaintRed(Texture &cTexture, int x, int y, int iSize)
{
    Picture cPicture = ReadPicture(cTexture.OpenGLName());
    for (int j = y; j < y + iSize; ++j)
        for (int i = x; i < x + iSize; ++i)
        {
            uint8_t *p = cPicture.at(i, j);
            p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
        }
    WritePicture(cTexture.OpenGLName(), cPicture);
}

bool IsRed(const uint8_t *p)
{
    return p[0] > 250 && p[1] < 5 && p[2] < 5;
}

struct PaintBufferGL : ::testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        cData.emplace();
    }
    std::optional<DataFolderScope> cData;
};

} // namespace

TEST_F(PaintBufferGL, AStrokeShowsThroughTheBufferAndIsCommittedInsideTheScaledRectangle)
{
    BufferedLayer b;
    ASSERT_NE(b.pBuffer, nullptr);
    ASSERT_TRUE(b.pBuffer->IsActive());
    // Room for one 64-texel buffer tile within 80 % of the free memory, not for 128.
    SetFreeVideoMemory(40000);
    FakePaintBrush cBrush(0, QStringLiteral("Paint"));
    ActiveBrush cActive(&cBrush);
    cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::ttDefault);
    EXPECT_EQ(b.pBuffer->BufferSize(), 64u);
    EXPECT_EQ(b.pBuffer->BlendMode(), 0);

    Texture *pBufferTile = b.pBuffer->Tile(Cell(0, 0), true);
    ASSERT_NE(pBufferTile, nullptr);
    ASSERT_EQ(pBufferTile->Width(), 64u);
    EXPECT_EQ(b.pBuffer->BufferTile(0), pBufferTile);
    const Picture cBefore = ReadPicture(b.pTile->OpenGLName());

    // The brush paints texels 8 to 23 of the buffer.
    PaintRed(*pBufferTile, 8, 8, 16);
    pBufferTile->AddToDirtyTile(ImgTile(8, 8, 16, 16));
    b.pBuffer->AddToDirtyArea(Vector(0.125f, 0.125f, 0.0f));
    b.pBuffer->AddToDirtyArea(Vector(0.375f, 0.375f, 0.0f));
    const Picture cShown = ReadPicture(b.f.m_pChannel->Tile(Cell(0, 0), true)->OpenGLName());
    EXPECT_TRUE(IsRed(cShown.at(64, 64))) << "the stroke shows in the composite";
    EXPECT_EQ(ReadPicture(b.pTile->OpenGLName()).texels, cBefore.texels) << "the layer is untouched until the end";

    cBrush.EndStroke();
    // The buffer's dirty tile reaches one texel past the block (8 to 24), scaled by 4: 32 to
    // 100. Inside it the layer takes the paint (texels at the block's edge filtered from the
    // buffer's); outside it nothing changes.
    const Picture cAfter = ReadPicture(b.pTile->OpenGLName());
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const bool bInside = x >= 32 && x < 100 && y >= 32 && y < 100;
            const bool bCore = x >= 34 && x < 94 && y >= 34 && y < 94;
            if (bCore)
            {
                ASSERT_TRUE(IsRed(cAfter.at(x, y))) << x << "," << y;
            }
            else if (!bInside)
            {
                ASSERT_EQ(std::memcmp(cAfter.at(x, y), cBefore.at(x, y), 4), 0) << x << "," << y;
            }
        }
    EXPECT_TRUE(b.pLayer->IsDirty());
    EXPECT_TRUE(b.pLayer->IsContentChanged());
    EXPECT_TRUE(pBufferTile->DirtyTile().isEmpty());
    for (uint8_t v : ReadPicture(pBufferTile->OpenGLName()).texels)
        ASSERT_EQ(v, 0) << "the buffer is cleared";
    ASSERT_TRUE(b.pTile->PrevVersion());
    EXPECT_EQ(ReadPicture(b.pTile->OpenGLName()).texels, cBefore.texels) << "one step of undo restores the tile";

    // The same size keeps the buffer tiles (their own 16 KiB count as free); another size
    // makes them anew.
    SetFreeVideoMemory(24000);
    cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::ttDefault);
    EXPECT_EQ(b.pBuffer->BufferTile(0), pBufferTile);
    cBrush.EndStroke();
    SetFreeVideoMemory(1000000);
    cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::ttDefault);
    EXPECT_EQ(b.pBuffer->BufferSize(), 256u);
    EXPECT_EQ(b.pBuffer->BufferTile(0), nullptr);
    EXPECT_EQ(b.pBuffer->Tile(Cell(0, 0), true)->Width(), 256u) << "no larger than the layer tile";
    cBrush.EndStroke();
}

TEST_F(PaintBufferGL, ALayerTileAtAProxyLevelIsCommittedAtFullResolution)
{
    BufferedLayer b;
    b.pTile->SetLocation(2);
    b.pTile->setProxyLevel(1);
    b.pTile->SetLocation(1);
    ASSERT_EQ(b.pTile->getProxyLevel(), 1);
    SetFreeVideoMemory(40000);
    FakePaintBrush cBrush(0, QStringLiteral("Paint"));
    ActiveBrush cActive(&cBrush);
    cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::ttDefault);
    Texture *pBufferTile = b.pBuffer->Tile(Cell(0, 0), true);
    ASSERT_NE(pBufferTile, nullptr);
    ASSERT_EQ(pBufferTile->Width(), 64u);
    PaintRed(*pBufferTile, 0, 0, 8);
    pBufferTile->AddToDirtyTile(ImgTile(0, 0, 8, 8));
    cBrush.EndStroke();
    EXPECT_EQ(b.pTile->getProxyLevel(), 1) << "the proxy level is put back";
    b.pTile->SetLocation(2);
    b.pTile->setProxyLevel(0);
    b.pTile->SetLocation(1);
    const Picture cFull = ReadPicture(b.pTile->OpenGLName());
    ASSERT_EQ(cFull.width, 256);
    // Buffer texels 0 to 7 cover layer texels 0 to 31 at full resolution.
    EXPECT_TRUE(IsRed(cFull.at(0, 0)));
    EXPECT_TRUE(IsRed(cFull.at(28, 28)));
    EXPECT_FALSE(IsRed(cFull.at(40, 40)));
}

TEST_F(PaintBufferGL, StrokeStartTakesModeAndParametersOnlyFromAPaintBrush)
{
    BufferedLayer b;
    SetFreeVideoMemory(40000);
    FakePaintBrush cBurn(8, QStringLiteral("Burn"));
    cBurn.m_pDodgeMode->SetValue(2, Attribute::tfSilent);
    {
        ActiveBrush cActive(&cBurn);
        cBurn.Stroke(2);
    }
    EXPECT_EQ(b.pBuffer->BlendMode(), 1007);
    EXPECT_FLOAT_EQ(b.pBuffer->EffectParameters()[2], 0.7f);
    EXPECT_EQ(b.pBuffer->EffectParameters()[5], 1.0f);
    EXPECT_EQ(b.pBuffer->BufferSize(), 64u);

    // A sculpt brush, and a paint brush without "dodgeMode", leave everything as it was.
    SetFreeVideoMemory(1000000);
    FakePaintBrush cSculpt(4, QStringLiteral("Eraser"), QStringLiteral("Sculpt Tools"));
    FakePaintBrush cPartial(4, QStringLiteral("Eraser"), QStringLiteral("Paint Tools"), false);
    for (FakePaintBrush *pBrush : {&cSculpt, &cPartial})
    {
        ActiveBrush cActive(pBrush);
        pBrush->Stroke();
        EXPECT_EQ(b.pBuffer->BlendMode(), 1007);
        EXPECT_EQ(b.pBuffer->BufferSize(), 64u);
    }
}

TEST_F(PaintBufferGL, ActivatingALayerAfterStrokesStartsNoStroke)
{
    PaintBufferPreference cOn(true);
    PaintChannelFixture f;
    TextureSet *pLayer = f.Add(QStringLiteral("Paint"));
    pLayer->OwnPool()->SetFileName(QStringLiteral("<64,gray,opaque,8>"));
    pLayer->Tile(Cell(0, 0), true);
    FakePaintBrush cBrush(4, QStringLiteral("Eraser"));
    ActiveBrush cActive(&cBrush);
    for (int i = 0; i < 3; ++i)
        cBrush.Stroke();
    pLayer->SetDirty(false);
    pLayer->ClearDirtyArea();
    f.m_pChannel->SetActiveLayer(pLayer);
    auto *pBuffer = dynamic_cast<PaintBuffer *>(pLayer->Buffer());
    ASSERT_TRUE(pBuffer->IsActive());
    EXPECT_EQ(pBuffer->BlendMode(), 0) << "no stroke start";
    EXPECT_EQ(pBuffer->BufferSize(), 2048u);
    EXPECT_FALSE(pLayer->IsContentChanged()) << "no commit";
    cBrush.Stroke();
    EXPECT_EQ(pBuffer->BlendMode(), 1000);
    EXPECT_TRUE(pLayer->IsContentChanged());
}

TEST_F(PaintBufferGL, WithThePreferenceOffNothingIsConnected)
{
    PaintBufferPreference cOff(false);
    PaintChannelFixture f;
    TextureSet *pLayer = f.Add(QStringLiteral("Paint"));
    const unsigned iTargets = Kernel()->m_eStrokeBegin.TargetCount();
    f.m_pChannel->SetActiveLayer(pLayer);
    auto *pBuffer = dynamic_cast<PaintBuffer *>(pLayer->Buffer());
    EXPECT_FALSE(pBuffer->IsActive());
    EXPECT_EQ(Kernel()->m_eStrokeBegin.TargetCount(), iTargets);
    EXPECT_EQ(pBuffer->GPUMemoryUsageInBytes(), 0);
}

TEST_F(PaintBufferGL, ATileThatCannotBeBufferedIsPaintedDirectlyAndEveryBufferTileIsCleared)
{
    BufferedLayer b;
    SetFreeVideoMemory(40000);
    FakePaintBrush cBrush(0, QStringLiteral("Paint"));
    ActiveBrush cActive(&cBrush);
    cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::ttDefault);
    Texture *pBufferTile = b.pBuffer->Tile(Cell(0, 0), true);
    PaintRed(*pBufferTile, 0, 0, 4);
    pBufferTile->AddToDirtyTile(ImgTile(0, 0, 4, 4));
    // The layer tile leaves the card before the stroke ends: its paint cannot be committed,
    // and it must not come back with the next stroke.
    b.pTile->SetLocation(2);
    b.pTile->SetLive(false);
    {
        LogCapture cLog;
        EXPECT_EQ(b.pBuffer->Tile(Cell(0, 0), true), b.pTile) << "the painter gets the layer tile itself";
        EXPECT_EQ(b.pBuffer->Tile(Cell(0, 0), true), b.pTile);
        EXPECT_EQ(cLog.Text().count(QStringLiteral("straight into the layer")), 1) << cLog.Text().toStdString();
        EXPECT_EQ(b.pBuffer->Tile(Cell(0, 0), false), b.pBuffer->FallbackTexture()) << "a reader gets nothing";
    }
    cBrush.EndStroke();
    EXPECT_TRUE(pBufferTile->DirtyTile().isEmpty());
    for (uint8_t v : ReadPicture(pBufferTile->OpenGLName()).texels)
        ASSERT_EQ(v, 0);
}
