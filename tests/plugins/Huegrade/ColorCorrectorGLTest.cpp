// The colour corrector on the graphics card against the processor reference: corrections,
// previews of resident tiles, full updates, restoring, and undo and redo of an execution.
#include "Huegrade/ColorCorrector.h"

#include "CorrectorScene.h"

#include "plugins/Stratasheet/MixerGLFixture.h"
#include "support/paint/ColorCorrectReference.h"

#include "ImageStore/ImageStore.h"
#include "Image.h"
#include "NURBSCurve.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/MemoryStream.h"
#include "objectmodel/OperationBuffer.h"

#include <QtGui/QColor>

#include <cstdlib>
#include <tuple>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Runs the colour corrector over a layer of four noise tiles and compares the texels with a
// reference correction computed on the processor. The fixture writes the tiles, keeps a copy of
// each in m_aOriginal and makes the corrector on first use, after the layer has become active. The
// tests then change settings, draw with Update (true for a preview, false for the full layer) and
// read the tiles back through TilePicture. Drawn results may differ from the reference by two of
// 255 levels, while restored or undone tiles must equal the saved copy exactly.
constexpr int s_iTile = 64;

/// The tile's texels as RGBA8, wherever the tile is.
Picture TilePicture(Texture &cTile)
{
    // Location 1 is a tile on the graphics card, which can be read through its OpenGL name. A tile
    // elsewhere is copied into an Image instead, so the check does not have to move it.
    if (cTile.Location() == 1)
        return ReadPicture(cTile.OpenGLName());
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    cTile.CopyTo(pImage.get(), true, nullptr, PixelDescriptor::eRGBA);
    Picture cPicture{int(pImage->xSize()), int(pImage->ySize()),
                     std::vector<uint8_t>(size_t(pImage->xSize()) * size_t(pImage->ySize()) * 4)};
    for (int y = 0; y < cPicture.height; ++y)
        for (int x = 0; x < cPicture.width; ++x)
        {
            const Color c = pImage->ColorAt(unsigned(x), unsigned(y));
            const float aValues[4] = {c.r, c.g, c.b, c.a};
            // The image returns channels as floats, so they are rounded to the nearest level.
            // Cutting off the fraction could turn a stored 128 that comes back as 127.99999 into
            // 127 and break the exact comparisons.
            for (int k = 0; k < 4; ++k)
                cPicture.at(x, y)[k] = uint8_t(std::lround(aValues[k] * 255.0f));
        }
    return cPicture;
}

/// The correction the corrector's settings describe, for the reference.
Correction SettingsOf(const ColorCorrector &cCorrector)
{
    Correction c;
    c.hue = cCorrector.m_fHue.Value();
    c.saturation = cCorrector.m_fSaturation.Value();
    c.value = cCorrector.m_fValue.Value();
    // The curve tables are taken from the corrector itself, so the comparison tests how they are
    // applied, not how they are made from the curves. Call this after the last change of a setting
    // or curve, because the result is a copy that does not follow later changes.
    for (unsigned k = 0; k < ColorCorrector::s_iCurveCount; ++k)
        for (unsigned i = 0; i < ColorCorrector::s_iLookupSize; ++i)
            c.curves[k][i] = cCorrector.LookupValue(k, i);
    return c;
}

/// The largest difference of any channel between the picture and the reference's correction
/// of the original.
int LargestDifference(const Picture &cResult, const Picture &cOriginal, const Correction &c)
{
    int iLargest = 0;
    // The loop runs over the original's size, so the result must be at least as large. Alpha
    // counts like the colour channels: 250 against an expected 253 in any of the four raises the
    // result to 3.
    for (int y = 0; y < cOriginal.height; ++y)
        for (int x = 0; x < cOriginal.width; ++x)
        {
            uint8_t aExpected[4];
            Correct8(c, cOriginal.at(x, y), aExpected);
            for (int k = 0; k < 4; ++k)
                iLargest = std::max(iLargest, std::abs(int(cResult.at(x, y)[k]) - int(aExpected[k])));
        }
    return iLargest;
}

/// A picture of seeded noise whose first row holds pure red, white, black and greys.
Picture TestPicture(uint32_t iSeed)
{
    Picture cPicture = NoisePicture(s_iTile, iSeed, 0, 255);
    // These are the edge cases of a hue and saturation conversion: a pure hue, greys without a
    // hue, and black, where dividing by the value would fail. The alphas of 200 and 10 show
    // whether transparency survives. They replace the first five texels of row 0, and the hue case
    // relies on red being at (0, 0).
    const uint8_t aFixed[][4] = {{255, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 200}, {0, 255, 0, 10}};
    for (int i = 0; i < 5; ++i)
        std::copy(aFixed[i], aFixed[i] + 4, cPicture.at(i, 0));
    return cPicture;
}

/// A paint layer of four 64 × 64 tiles of noise in the scene's material; the last two
/// stay in main memory.
struct CorrectorGL : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        // The view sets its own data folder when it is made: the shader files are read from
        // the build's output after that.
        m_pData = std::make_unique<DataFolderScope>();
        // The store to a volatile pointer cannot be optimised away, so the call that fetches the
        // class stays in the program.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        m_pScene = std::make_unique<CorrectorScene>();
        PaintChannel &cChannel = m_pScene->AddChannel(QStringLiteral("Color"));
        m_pChannel = cChannel.m_pChannel;
        m_pLayer = cChannel.AddLayer(QStringLiteral("Paint"));
        m_pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(s_iTile));
        for (int i = 0; i < 4; ++i)
        {
            Texture *pTile = m_pLayer->Tile(UnitCell(i, 0), true);
            ASSERT_NE(pTile, nullptr);
            // The seeds 11 to 14 give each tile its own noise, so a tile that received another
            // one's pixels fails the comparison.
            m_aOriginal.push_back(TestPicture(uint32_t(11 + i)));
            // The pixels go in through the OpenGL name, so this has to happen before the last two
            // tiles leave the graphics card below.
            WritePicture(pTile->OpenGLName(), m_aOriginal.back());
            pTile->AddToDirtyTile(0, 0);
            pTile->AddToDirtyTile(s_iTile, s_iTile);
            if (i >= 2)
                pTile->SetLocation(2);
        }
        ASSERT_EQ(m_pLayer->TileCount(), 4u);
        // A new corrector takes its target from the active layer, so this must come before the
        // first call of Corrector().
        m_pChannel->SetActiveLayer(m_pLayer);
    }
    // The corrector goes first because it refers to a layer of the scene. After a SetUp that
    // stopped early the pointers are still null, and resetting them does nothing.
    void TearDown() override
    {
        m_pCorrector.reset();
        m_pScene.reset();
        m_pData.reset();
    }

    Texture &Tile(unsigned i) { return *m_pLayer->Tile(i); }
    // Makes the corrector on the first call and returns the same one until m_pCorrector is reset.
    // References taken earlier are invalid after that reset.
    ColorCorrector &Corrector()
    {
        if (!m_pCorrector)
            m_pCorrector = NewCorrector();
        return *m_pCorrector;
    }
    // Compares without tolerance, since saved pixels have to come back bit for bit.
    void ExpectOriginal(unsigned i, const char *pWhen)
    {
        EXPECT_EQ(TilePicture(Tile(i)).texels, m_aOriginal[i].texels) << "tile " << i << " " << pWhen;
    }

    std::unique_ptr<DataFolderScope> m_pData;
    std::unique_ptr<CorrectorScene> m_pScene;
    TextureChannel *m_pChannel = nullptr;
    TextureSet *m_pLayer = nullptr;
    std::vector<Picture> m_aOriginal;
    std::unique_ptr<ColorCorrector> m_pCorrector;
};

} // namespace

// Every case is compared with the reference, and some also with results that can be told without
// it, so an error shared by shader and reference would still show there.
TEST_F(CorrectorGL, CorrectionsMatchTheReference)
{
    struct Case
    {
        const char *name;
        float hue, saturation, value;
        int curveChannel; // -1 for none
    };
    // The last number is the index of the channel whose curve is bent, in the order of the channel
    // list: 0 is RGB, 1 is red and 4 is value.
    const Case aCases[] = {
        {"hue half a turn", 180.0f, 0.0f, 0.0f, -1},
        {"no saturation", 0.0f, -100.0f, 0.0f, -1},
        {"no value", 0.0f, 0.0f, -100.0f, -1},
        {"red curve", 0.0f, 0.0f, 0.0f, 1},
        {"everything at once", -73.0f, 35.0f, -20.0f, 0},
        {"value curve", 20.0f, -30.0f, 40.0f, 4},
    };
    for (const Case &c : aCases)
    {
        // A new corrector brings default settings and identity curves, so nothing carries over
        // from the case before.
        m_pCorrector.reset();
        ColorCorrector &cCorrector = Corrector();
        ASSERT_EQ(cCorrector.Target(), m_pLayer);
        cCorrector.m_fHue.SetValue(c.hue, 0);
        cCorrector.m_fSaturation.SetValue(c.saturation, 0);
        cCorrector.m_fValue.SetValue(c.value, 0);
        if (c.curveChannel >= 0)
        {
            cCorrector.m_eChannel.SetValue(c.curveChannel, 0);
            // Only the two inner control points move. Raising the first from (1/3, 1/3) to (0.25,
            // 0.6) brightens the dark tones, while the ends stay at 0 and 1.
            cCorrector.Curve(unsigned(c.curveChannel))->MoveCP(1, Vector(0.25f, 0.6f, 0.0f));
            cCorrector.Curve(unsigned(c.curveChannel))->MoveCP(2, Vector(0.7f, 0.8f, 0.0f));
            // Called once both points are in place, so that the lookups match the curve before
            // Update draws with them and SettingsOf copies them.
            cCorrector.CurveValueChanged();
        }
        cCorrector.Update(true);
        const Correction cReference = SettingsOf(cCorrector);
        const Picture cResult = TilePicture(Tile(0));
        EXPECT_LE(LargestDifference(cResult, m_aOriginal[0], cReference), 2) << c.name;

        const uint8_t *pRed = cResult.at(0, 0);
        const QByteArray sName(c.name);
        if (sName == "hue half a turn")
        {
            // Red has hue 0, and half a turn makes it 180, which is cyan: (0, 255, 255) with alpha
            // unchanged.
            EXPECT_EQ(std::vector<int>({pRed[0], pRed[1], pRed[2], pRed[3]}), std::vector<int>({0, 255, 255, 255}));
        }
        for (int y = 0; y < s_iTile; ++y)
            for (int x = 0; x < s_iTile; ++x)
            {
                const uint8_t *p = cResult.at(x, y);
                const uint8_t *o = m_aOriginal[0].at(x, y);
                ASSERT_EQ(p[3], o[3]) << c.name << ": alpha is kept";
                if (sName == "no saturation")
                {
                    // A saturation of -100 scales the saturation by 0, which leaves three equal
                    // channels at the height of the largest one: (0, 255, 0) becomes (255, 255,
                    // 255).
                    ASSERT_LE(std::abs(p[0] - p[1]) + std::abs(p[1] - p[2]), 0) << c.name;
                    ASSERT_NEAR(p[0], std::max(o[0], std::max(o[1], o[2])), 1) << c.name << ": the grey of the value";
                }
                if (sName == "no value")
                {
                    ASSERT_EQ(p[0] + p[1] + p[2], 0) << c.name;
                }
                if (sName == "red curve")
                {
                    ASSERT_NEAR(p[1], o[1], 2) << c.name << ": green stays";
                    ASSERT_NEAR(p[2], o[2], 2) << c.name << ": blue stays";
                }
            }
        // The next case starts from the original pixels.
        cCorrector.RestoreTiles();
    }
}

// Checks the reference itself against Qt, because the other tests are only as good as it is.
// AdjustHsv is called directly and no corrector is made.
TEST_F(CorrectorGL, ReferenceHueSaturationAndValueStepsAgreeWithQColor)
{
    Correction c;
    for (const auto &[hue, saturation, value] : {std::tuple{180.0f, 0.0f, 0.0f}, std::tuple{-45.0f, 30.0f, -25.0f},
                                                std::tuple{90.0f, -60.0f, 50.0f}})
    {
        c.hue = hue;
        c.saturation = saturation;
        c.value = value;
        for (const QColor &cIn : {QColor(255, 0, 0), QColor(30, 140, 220), QColor(200, 180, 10), QColor(90, 90, 90)})
        {
            float h, s, v;
            cIn.getHsvF(&h, &s, &v);
            // Qt reports a hue of -1 for greys such as (90, 90, 90). It counts as 0 here, and with
            // a saturation of 0 the hue has no effect on the colour.
            const float fHue = h < 0.0f ? 0.0f : h * 360.0f;
            // The hue wraps around, so red turned by -45 gives 315 degrees. Saturation and value
            // are scaled and then clamped: red's saturation of 1 with +30 would be 1.3 and stays
            // 1.
            const QColor cExpected = QColor::fromHsvF(PositiveMod(fHue + hue, 360.0f) / 360.0f,
                                                      std::clamp(s * (1.0f + saturation / 100.0f), 0.0f, 1.0f),
                                                      std::clamp(v * (1.0f + value / 100.0f), 0.0f, 1.0f));
            const Rgb cOut = AdjustHsv(c, {float(cIn.redF()), float(cIn.greenF()), float(cIn.blueF())});
            // The tolerance of 0.002 is about half of one 8-bit level, which is 1/255 or roughly
            // 0.0039.
            EXPECT_NEAR(cOut.r, cExpected.redF(), 2e-3) << cIn.name().toStdString() << " hue " << hue;
            EXPECT_NEAR(cOut.g, cExpected.greenF(), 2e-3) << cIn.name().toStdString() << " hue " << hue;
            EXPECT_NEAR(cOut.b, cExpected.blueF(), 2e-3) << cIn.name().toStdString() << " hue " << hue;
        }
    }
}

// Zero settings and identity curves must give back the exact texels, without the two levels
// allowed elsewhere, and also for the two tiles in main memory.
TEST_F(CorrectorGL, FreshCorrectorChangesNoTexel)
{
    Corrector().Update(false);
    for (unsigned i = 0; i < 4; ++i)
        ExpectOriginal(i, "after a full update without changes");
}

TEST_F(CorrectorGL, PreviewDrawsResidentTilesAndFullUpdateAllFromTheSavedPixels)
{
    ColorCorrector &cCorrector = Corrector();
    cCorrector.m_fHue.SetValue(120.0f, 0);
    cCorrector.Update(true);
    const Correction cReference = SettingsOf(cCorrector);
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_LE(LargestDifference(TilePicture(Tile(i)), m_aOriginal[i], cReference), 2) << "resident tile " << i;
    for (unsigned i = 2; i < 4; ++i)
        ExpectOriginal(i, "in main memory during a preview");
    const Picture cFirst = TilePicture(Tile(0));

    // A second update with the same settings starts from the saved pixels again.
    cCorrector.Update(true);
    // Correcting the already corrected pixels would turn the hue by 240 degrees instead of 120 and
    // change the texels.
    EXPECT_EQ(TilePicture(Tile(0)).texels, cFirst.texels);

    // The settings have not changed since cReference was taken, so it holds for the full update
    // too, now for all four tiles.
    cCorrector.Update(false);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_LE(LargestDifference(TilePicture(Tile(i)), m_aOriginal[i], cReference), 2) << "tile " << i;
    // The full update has corrected these tiles, yet they must be in main memory again afterwards.
    EXPECT_EQ(Tile(2).Location(), 2u);
    EXPECT_EQ(Tile(3).Location(), 2u);
    EXPECT_EQ(TilePicture(Tile(0)).texels, cFirst.texels);

    // Preview off puts the saved pixels back at once; on again draws the resident tiles.
    cCorrector.m_bPreview.SetValue(false, 0);
    for (unsigned i = 0; i < 4; ++i)
        ExpectOriginal(i, "with the preview off");
    cCorrector.m_bPreview.SetValue(true, 0);
    EXPECT_EQ(TilePicture(Tile(0)).texels, cFirst.texels);
    ExpectOriginal(2, "after the preview is on again");

    cCorrector.m_fSaturation.SetValue(-40.0f, 0);
    cCorrector.Update(false);
    cCorrector.RestoreTiles();
    for (unsigned i = 0; i < 4; ++i)
        ExpectOriginal(i, "restored");
    // Restoring brings back the pixels, but the layer still counts as changed.
    EXPECT_TRUE(m_pLayer->IsDirty());
}

TEST_F(CorrectorGL, ExecutionIsOneUndoStepOfEveryTile)
{
    // The recording services keep an undo history of their own, stored and replayed as the
    // program's.
    RecordingInterface &cInterface = m_pScene->m_cServices.m_cInterface;
    // Replaying needs both buffers: the step is undone, redone and undone again, so each replay
    // has to leave the step ready for the opposite direction.
    detail::UndoBuffers cBuffers{&cInterface.Undo(), &cInterface.Redo()};
    ColorCorrector &cCorrector = Corrector();
    cCorrector.m_fValue.SetValue(-50.0f, 0);
    // The preview reaches only tiles 0 and 1. The execution that follows must also correct tiles 2
    // and 3, which the loop below checks.
    cCorrector.Update(true);
    const Correction cReference = SettingsOf(cCorrector);
    ASSERT_TRUE(Kernel()->DoOperation(&cCorrector, false));
    EXPECT_EQ(cCorrector.ExecutionState(), 1);
    std::vector<Picture> aCorrected;
    for (unsigned i = 0; i < 4; ++i)
    {
        aCorrected.push_back(TilePicture(Tile(i)));
        EXPECT_LE(LargestDifference(aCorrected.back(), m_aOriginal[i], cReference), 2) << "tile " << i;
    }
    // With the first corrector gone, undo has only the recorded operation to work from.
    m_pCorrector.reset();

    // Undo and redo re-create the corrector from its record, whatever layer is active then.
    PaintChannel &cChannel = m_pScene->m_aChannels.front();
    // A re-created corrector would pick this new layer by itself. The tiles checked below belong
    // to the old layer, so they return only if the record names the target.
    m_pChannel->SetActiveLayer(cChannel.AddLayer(QStringLiteral("Other")));
    detail::ReplayOperations(cBuffers, cInterface.Undo());
    for (unsigned i = 0; i < 4; ++i)
        ExpectOriginal(i, "after undo");
    detail::ReplayOperations(cBuffers, cInterface.Redo());
    // Redo is held to the exact texels of the execution, not just to the reference within its
    // tolerance.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(TilePicture(Tile(i)).texels, aCorrected[i].texels) << "tile " << i << " after redo";
    detail::ReplayOperations(cBuffers, cInterface.Undo());
    for (unsigned i = 0; i < 4; ++i)
        ExpectOriginal(i, "after the second undo");
}

// Follows the execution state: 1 after the correction is applied, 2 after it is taken back, and 1
// again after the next step forward.
TEST_F(CorrectorGL, RecreatedCorrectorStepsVersionsWithoutCopyingTiles)
{
    ColorCorrector &cCorrector = Corrector();
    cCorrector.m_fHue.SetValue(90.0f, 0);
    ASSERT_TRUE(cCorrector.ExecuteAndInvert());
    const Picture cCorrected = TilePicture(Tile(0));

    detail::MemoryStream cStream;
    cCorrector.Serialize(cStream);
    // Serialize works in both directions. Reopening the stream this way turns it from writing to
    // reading, so the second corrector receives what the first one wrote.
    cStream.Reopen(false);
    auto pUndo = NewCorrector();
    pUndo->Serialize(cStream);
    EXPECT_EQ(pUndo->ExecutionState(), 1);
    ASSERT_TRUE(pUndo->ExecuteAndInvert());
    EXPECT_EQ(pUndo->ExecutionState(), 2);
    // A count of 0 shows that the step back made no copies of tiles in this corrector.
    EXPECT_EQ(pUndo->BackupCount(), 0u);
    ExpectOriginal(0, "after the step back");
    // Tile 3 lies in main memory, so the step must also work for tiles that are not on the
    // graphics card.
    ExpectOriginal(3, "after the step back");
    ASSERT_TRUE(pUndo->ExecuteAndInvert());
    EXPECT_EQ(pUndo->ExecutionState(), 1);
    EXPECT_EQ(TilePicture(Tile(0)).texels, cCorrected.texels);
    EXPECT_EQ(pUndo->BackupCount(), 0u);
}
