// The paint layer transfer end to end with the real extraction on the graphics card: a plane's
// layer and mask carried onto a copy of the plane with another UV layout, against a processor
// re-mapping through both layouts, and the images gone at the next repaint.
#include "TransferFixture.h"

#include "Tintcarry/LayerWalk.h"
#include "Tintcarry/MultiLayersTransfer.h"

#include "Bakeworks/Mapper.h"

#include "ClassDesc.h"
#include "Preferences.h"
#include "support/ObjModel.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Side of the pattern, the source tile and the expected target tile, so one texel index serves
// them all.
constexpr int s_iPatternSize = 128;

/// The target layout: the plane's UVs transposed into (0.1, 0.1)–(0.9, 0.9).
TC TransposedUV(float x, float y)
{
    // The axes are swapped, so a transfer that ignored the layouts could not pass. The point
    // (0.25, 0.5) lands at UV (0.5, 0.3).
    return TC(0.1f + 0.8f * y, 0.1f + 0.8f * x);
}

/// A smooth pattern, so that the extraction's sampling between texels changes it little: red
/// and green rise with u and v, blue with both; the mask rises with v only.
std::array<uint8_t, 4> RampPattern(float u, float v, bool bMask)
{
    if (bMask)
        return {uint8_t(std::lround(255 * v)), uint8_t(std::lround(255 * v)), uint8_t(std::lround(255 * v)), 255};
    // The factors keep the values within a byte: red runs from 40 to 240, green from 30 to 210,
    // and blue reaches 200 where u + v is 2.
    return {uint8_t(std::lround(40 + 200 * u)), uint8_t(std::lround(30 + 180 * v)),
            uint8_t(std::lround(100 * (u + v))), 255};
}

std::vector<uint8_t> RampTexels(bool bMask)
{
    std::vector<uint8_t> a(size_t(s_iPatternSize) * s_iPatternSize * 4);
    for (int y = 0; y < s_iPatternSize; ++y)
        for (int x = 0; x < s_iPatternSize; ++x)
        {
            // The pattern is taken at texel centres, hence the half; the comparison in the test
            // uses the same positions.
            const auto c = RampPattern((x + 0.5f) / s_iPatternSize, (y + 0.5f) / s_iPatternSize, bMask);
            std::copy(c.begin(), c.end(), a.begin() + (size_t(y) * s_iPatternSize + size_t(x)) * 4);
        }
    return a;
}

/// One quad plane (0, 0)–(1, 1), with its UVs the positions or the target layout.
std::unique_ptr<XGeometry> UnitPlane(const QString &sName, Material *pMaterial, bool bTarget)
{
    std::unique_ptr<XSubdivisionLevel> pLevel = LayoutLevel({Square(0.0f, 0.0f, 1.0f, 0)});
    if (bTarget)
        for (unsigned c = 0; c < 4; ++c)
        {
            // Coordinate c belongs to vertex c here, so the new UV can be worked out from that
            // vertex's position.
            const Vector p = pLevel->VertexPosition(c);
            pLevel->VertexTC(c) = TransposedUV(p.x, p.y);
        }
    pLevel->RecalculateNormals(false);
    pLevel->RecalculateAdjacency(true);
    auto pGeometry = std::make_unique<XGeometry>();
    pGeometry->SetName(sName);
    // The geometry takes the level over, hence the release; from here on it is reached through the
    // geometry.
    pGeometry->AddLevel(pLevel.release(), false);
    // Only a pointer is passed, so the caller declares its materials before its models, which are
    // then destroyed first.
    pGeometry->SetMaterial(pMaterial);
    return pGeometry;
}

} // namespace

// Builds a source with a painted layer and mask and a target with just its background, runs the
// transfer, and then compares the new tiles with the pattern computed through both layouts.
TEST(MultiLayersTransferGL, ALayerAndItsMaskFollowTheCopysLayout)
{
    KALVEX_REQUIRE_GL_VIEW();
    ServiceFixture cServices;
    XScene *pScene = new XScene();
    detail::MakeSceneCurrent(pScene);
    QTemporaryDir cTemporary;
    std::unique_ptr<Preferences> pPreferences;
    if (!Kernel()->Preferences())
        pPreferences = std::make_unique<Preferences>();
    const QString sPreviousFolder = Kernel()->Preferences()->temppath.Value();
    // Set before TransferFolder is asked for, as that folder follows this setting; the images then
    // land in a directory that removes itself.
    Kernel()->Preferences()->temppath.SetValue(cTemporary.path(), Attribute::tfSilent);
    const QString sDescription = QStringLiteral("<%1,black,transparent,8,png>").arg(s_iPatternSize);

    // Both materials get a channel called "Diffuse", because the layers go to the target channel
    // of the same name.
    PaintMaterial cSourceMaterial(QStringLiteral("Plane material")), cTargetMaterial(QStringLiteral("Copy material"));
    TextureChannel *pSourceChannel = cSourceMaterial.AddChannel(QStringLiteral("Diffuse"));
    TextureChannel *pTargetChannel = cTargetMaterial.AddChannel(QStringLiteral("Diffuse"));
    for (TextureChannel *pChannel : {pSourceChannel, pTargetChannel})
    {
        // A new channel may or may not bring a bottom layer. Either way there is then one, with
        // the same name and size in source and target.
        if (pChannel->LayerCount() == 0)
            PaintMaterial::AddLayer(pChannel, QStringLiteral("Diffuse Background"), sDescription);
        dynamic_cast<TextureSet *>(pChannel->Layer(0))->OwnPool()->SetFileName(sDescription);
        pChannel->Layer(0)->SetName(QStringLiteral("Diffuse Background"));
    }
    TextureSet *pPaint = PaintMaterial::AddLayer(pSourceChannel, QStringLiteral("Pattern"), sDescription);
    TextureSet *pMask = PaintMaterial::AddMask(pSourceChannel, pPaint, QStringLiteral("Ramp"));
    // The mask gets the layer's description too, so its tile has the size that RampTexels fills.
    pMask->OwnPool()->SetFileName(sDescription);
    WriteTile(*pPaint->Tile(UVCell(0, 0), true), RampTexels(false));
    WriteTile(*pMask->Tile(UVCell(0, 0), true), RampTexels(true));

    std::unique_ptr<XGeometry> pSource = UnitPlane(QStringLiteral("Plane"), &cSourceMaterial.m_cMaterial, false);
    std::unique_ptr<XGeometry> pTarget = UnitPlane(QStringLiteral("Copy"), &cTargetMaterial.m_cMaterial, true);
    {
        // The extraction lives in a block of its own, so the checks that follow work on layers
        // which must outlast it.
        Mapper cOuter;
        cOuter.SetTargetCount(1);
        cOuter.SetTarget(0, pTarget->GetLowestLevel());
        cOuter.SetSourceCount(1);
        cOuter.SetSource(0, pSource->GetLowestLevel());
        cOuter.SetLocatorType(ClassDesc::ByName(QStringLiteral("SubdivisionLocator")));
        // The component belongs to the extraction; the pointer is of no use after the block ends.
        auto *pTransfer = dynamic_cast<MultiLayersTransfer *>(cOuter.ComponentByClassName(QStringLiteral("MultiLayersTransfer")));
        ASSERT_NE(pTransfer, nullptr);
        pTransfer->m_sExtractLayerPath.SetValue(TransferFolder(), Attribute::tfSilent);
        pTransfer->m_iTransferSourceLayers.SetValue(2, Attribute::tfSilent); // all layers
        pTransfer->m_iTargetLayers.SetValue(1, Attribute::tfSilent);         // added
        pTransfer->m_iAntialiasing.SetValue(0, Attribute::tfSilent);
        pTransfer->Transfer();
        ASSERT_TRUE(pTransfer->Succeeded());
        // The target had only its background, so the count of 2 means that one layer was added;
        // the source's bottom layer is not among the new ones.
        ASSERT_EQ(pTargetChannel->LayerCount(), 2u);
        // The images have to be there until a repaint, and the repaint is then triggered by hand,
        // as no window draws in this test.
        EXPECT_FALSE(QDir(pTransfer->m_sExtractLayerPath.Value()).entryList(QDir::Files).isEmpty());
        Kernel()->m_eRedrawBegin.Trigger();
        EXPECT_TRUE(QDir(pTransfer->m_sExtractLayerPath.Value()).entryList({QStringLiteral("MLT_*")}, QDir::Files).isEmpty())
            << "the images are gone after the repaint";
    }

    auto *pNewLayer = dynamic_cast<TextureSet *>(pTargetChannel->Layer(1));
    ASSERT_NE(pNewLayer, nullptr);
    // The target had one layer when the name was chosen, which gives the number 0.
    EXPECT_EQ(pNewLayer->Name(), "Paint Layer 0") << "numbered from the layer count - 1";
    // Masks hang below their layer as children and do not count as layers of the channel.
    const std::vector<Layer *> aMasks = tintcarry::ChildLayers(pNewLayer);
    ASSERT_EQ(aMasks.size(), 1u);
    EXPECT_EQ(aMasks[0]->Name(), "Mask 1");
    auto *pNewMask = dynamic_cast<TextureSet *>(aMasks[0]);

    // Target texel (i, j) sits at UV ((i + 0.5) / N, (j + 0.5) / N); through the target layout
    // it is the plane's point (x, y), whose source UV is (x, y) itself.
    for (const auto &[pLayer, bMask] : {std::pair<TextureSet *, bool>{pNewLayer, false}, {pNewMask, true}})
    {
        Texture *pTile = pLayer->Tile(UVCell(0, 0), true);
        ASSERT_NE(pTile, nullptr);
        ASSERT_EQ(int(pTile->Width()), s_iPatternSize) << "the source's own size";
        // Read after the images were deleted, so the pixels have to come from the texture itself.
        const std::vector<uint8_t> aRead = ReadTile(*pTile);
        int iCompared = 0, iWorst = 0;
        for (int j = 0; j < s_iPatternSize; ++j)
            for (int i = 0; i < s_iPatternSize; ++i)
            {
                // Centre of the target texel, matching the centres used when the pattern was
                // written.
                const float u = (i + 0.5f) / s_iPatternSize, v = (j + 0.5f) / s_iPatternSize;
                // Away from the layout's borders, where edge texels mix in the bleed.
                if (u < 0.12f || u > 0.88f || v < 0.12f || v > 0.88f)
                    continue;
                // The inverse of TransposedUV: x comes from v and y from u. UV (0.5, 0.3) leads
                // back to the point (0.25, 0.5).
                const float x = (v - 0.1f) / 0.8f, y = (u - 0.1f) / 0.8f;
                const auto cExpected = RampPattern(x, y, bMask);
                // Alpha is compared too: the pattern is opaque, so an uncovered texel inside the
                // layout would stand out. The worst difference is kept, and a single number is
                // judged at the end.
                for (int k = 0; k < 4; ++k)
                    iWorst = std::max(iWorst, std::abs(int(aRead[(size_t(j) * s_iPatternSize + size_t(i)) * 4 + size_t(k)]) -
                                                       int(cExpected[size_t(k)])));
                ++iCompared;
            }
        // Shows that the border test left enough to compare: texels 15 to 112 pass in both
        // directions, which makes 98 × 98 = 9604.
        EXPECT_GT(iCompared, 8000);
        EXPECT_LE(iWorst, 2) << (bMask ? "mask" : "layer");

        // Its images are gone, yet saving the layer under a name of the scene's writes its pixels.
        const QString sSaved = cTemporary.filePath(bMask ? QStringLiteral("saved_mask.png") : QStringLiteral("saved.png"));
        pLayer->Save(sSaved, QString(), nullptr, false);
        QImage cSaved(sSaved);
        ASSERT_FALSE(cSaved.isNull()) << sSaved.toStdString();
        // The saved image has its top row first while the tile starts at the bottom, so it is
        // flipped; the fixed format gives the byte order that ReadTile's texels have.
        cSaved = cSaved.convertToFormat(QImage::Format_RGBA8888).mirrored();
        const int c = s_iPatternSize / 2;
        // Rows of a QImage may be padded, so the step between them is its own line length and not
        // width times four.
        const uint8_t *pSaved = cSaved.constBits() + (size_t(c) * size_t(cSaved.bytesPerLine())) + size_t(c) * 4;
        const uint8_t *pShown = &aRead[(size_t(c) * s_iPatternSize + size_t(c)) * 4];
        // Colour only, at the middle texel; one step of rounding is allowed between the saved file
        // and the texture.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pSaved[k], pShown[k], 1) << (bMask ? "mask" : "layer") << " channel " << k;
    }

    // Done while preferences made by this test still exist; the pointer that owns them goes only
    // when the function ends.
    Kernel()->Preferences()->temppath.SetValue(sPreviousFolder, Attribute::tfSilent);
    detail::MakeSceneCurrent(nullptr);
    delete pScene;
}

// Repeats the transfer with a real model of many faces. The target's layout is the source's
// mirrored in u, so the right result can be read straight from the source's texels.
TEST(MultiLayersTransferGL, TheSpidersCheckerFollowsItsMirroredLayout)
{
    KALVEX_REQUIRE_GL_VIEW();
    ObjModel cModel;
    // Comes before the scene and the preferences are touched, so a skipped test has nothing to
    // undo. A model without texture coordinates is of no use either.
    if (!cModel.Read(QStringLiteral("/usr/share/assimp/models/OBJ/spider.obj")) || cModel.m_aTCCorners.empty())
        GTEST_SKIP() << "the sample models are not installed";
    ServiceFixture cServices;
    XScene *pScene = new XScene();
    detail::MakeSceneCurrent(pScene);
    QTemporaryDir cTemporary;
    std::unique_ptr<Preferences> pPreferences;
    if (!Kernel()->Preferences())
        pPreferences = std::make_unique<Preferences>();
    const QString sPreviousFolder = Kernel()->Preferences()->temppath.Value();
    Kernel()->Preferences()->temppath.SetValue(cTemporary.path(), Attribute::tfSilent);
    // With 256 texels to a side, a texel's column and row each fit into one byte, which the
    // checker relies on.
    constexpr int N = 256;
    const QString sDescription = QStringLiteral("<%1,black,transparent,8,png>").arg(N);

    PaintMaterial cSourceMaterial(QStringLiteral("Spider")), cTargetMaterial(QStringLiteral("Mirrored spider"));
    TextureChannel *aChannels[2] = {cSourceMaterial.AddChannel(QStringLiteral("Diffuse")),
                                    cTargetMaterial.AddChannel(QStringLiteral("Diffuse"))};
    for (TextureChannel *pChannel : aChannels)
    {
        if (pChannel->LayerCount() == 0)
            PaintMaterial::AddLayer(pChannel, QStringLiteral("Diffuse Background"), sDescription);
        dynamic_cast<TextureSet *>(pChannel->Layer(0))->OwnPool()->SetFileName(sDescription);
        pChannel->Layer(0)->SetName(QStringLiteral("Diffuse Background"));
    }
    TextureSet *pPaint = PaintMaterial::AddLayer(aChannels[0], QStringLiteral("Checker"), sDescription);
    std::vector<uint8_t> aChecker(size_t(N) * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
        {
            uint8_t *p = &aChecker[(size_t(y) * N + size_t(x)) * 4];
            // Cells of 16 texels alternate. Texel (0, 0) is dark; (16, 0) is bright and holds red
            // 16 and green 0.
            const bool bDark = ((x / 16) + (y / 16)) % 2 == 0;
            // Bright cells carry their own position in red and green, so a shift by whole cells,
            // which a plain checker would hide, is noticed.
            p[0] = bDark ? 30 : uint8_t(x);
            p[1] = bDark ? 30 : uint8_t(y);
            p[2] = bDark ? 200 : 60;
            p[3] = 255;
        }
    WriteTile(*pPaint->Tile(UVCell(0, 0), true), aChecker);

    auto Model = [&](const QString &sName, Material *pMaterial, bool bMirrored) {
        std::unique_ptr<XSubdivisionLevel> pLevel = cModel.Level();
        // Walks the stored coordinates and not the face corners, so one shared by several faces is
        // flipped once and not back again.
        if (bMirrored)
            for (unsigned t = 0; t < pLevel->TCCount(); ++t)
                pLevel->VertexTC(t).u = 1.0f - pLevel->VertexTC(t).u;
        auto pGeometry = std::make_unique<XGeometry>();
        pGeometry->SetName(sName);
        // Each call asks the model for a level and hands it to a geometry of its own, so mirroring
        // the target leaves the source's coordinates alone.
        pGeometry->AddLevel(pLevel.release(), false);
        pGeometry->SetMaterial(pMaterial);
        return pGeometry;
    };
    std::unique_ptr<XGeometry> pSource = Model(QStringLiteral("spider"), &cSourceMaterial.m_cMaterial, false);
    std::unique_ptr<XGeometry> pTarget = Model(QStringLiteral("mirrored"), &cTargetMaterial.m_cMaterial, true);
    {
        Mapper cOuter;
        cOuter.SetTargetCount(1);
        cOuter.SetTarget(0, pTarget->GetLowestLevel());
        cOuter.SetSourceCount(1);
        cOuter.SetSource(0, pSource->GetLowestLevel());
        cOuter.SetLocatorType(ClassDesc::ByName(QStringLiteral("SubdivisionLocator")));
        auto *pTransfer = dynamic_cast<MultiLayersTransfer *>(cOuter.ComponentByClassName(QStringLiteral("MultiLayersTransfer")));
        ASSERT_NE(pTransfer, nullptr);
        pTransfer->m_sExtractLayerPath.SetValue(TransferFolder(), Attribute::tfSilent);
        pTransfer->m_iTransferSourceLayers.SetValue(2, Attribute::tfSilent);
        pTransfer->m_iTargetLayers.SetValue(0, Attribute::tfSilent); // replaced, under the source's names
        pTransfer->Transfer();
        ASSERT_TRUE(pTransfer->Succeeded());
        Kernel()->m_eRedrawBegin.Trigger();
    }
    // The bottom layer stays and the one copied layer follows it.
    ASSERT_EQ(aChannels[1]->LayerCount(), 2u);
    auto *pNew = dynamic_cast<TextureSet *>(aChannels[1]->Layer(1));
    EXPECT_EQ(pNew->Name(), "Checker");
    const std::vector<uint8_t> aRead = ReadTile(*pNew->Tile(UVCell(0, 0), true));
    // The sizes have to agree before both buffers are read with the same index formula.
    ASSERT_EQ(aRead.size(), aChecker.size());
    // Texel (x, y) of the mirrored layout is texel (N − 1 − x, y) of the spider's own; the faces'
    // edges, where coverage and bleed decide, are left out by comparing covered texels whose
    // neighbours are covered too.
    auto Covered = [&](int x, int y) { return x >= 0 && y >= 0 && x < N && y < N && aRead[(size_t(y) * N + size_t(x)) * 4 + 3] == 255; };
    int iCompared = 0, iOff = 0;
    // Starts one texel inside, so the four neighbours looked up are within the tile.
    for (int y = 1; y < N - 1; ++y)
        for (int x = 1; x < N - 1; ++x)
        {
            if (!Covered(x - 1, y) || !Covered(x + 1, y) || !Covered(x, y - 1) || !Covered(x, y + 1) || !Covered(x, y))
                continue;
            ++iCompared;
            const uint8_t *pGot = &aRead[(size_t(y) * N + size_t(x)) * 4];
            // Mirroring u maps centres to centres: column 10 has u = 10.5 / 256, and 1 − u = 245.5
            // / 256 is the centre of column 245. No blending between texels is needed.
            const uint8_t *pWant = &aChecker[(size_t(y) * N + size_t(N - 1 - x)) * 4];
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(pGot[k]) - int(pWant[k])) > 2)
                {
                    ++iOff;
                    // One channel out of tolerance is enough; leaving the loop keeps a texel from
                    // being counted more than once.
                    break;
                }
        }
    // Keeps the ratio below meaningful: more than 6553 of the 65536 texels must have taken part.
    EXPECT_GT(iCompared, N * N / 10) << "the spider covers a good part of its layout";
    // Fewer than one texel in fifty may differ, for example under 200 out of 10000.
    EXPECT_LT(iOff, iCompared / 50) << iOff << " of " << iCompared << " texels off";

    Kernel()->Preferences()->temppath.SetValue(sPreviousFolder, Attribute::tfSilent);
    detail::MakeSceneCurrent(nullptr);
    delete pScene;
}
