// A layout run with the topology on a real model: every face painted a colour of its own in a
// per-face layout keeps that colour over its texels after the layout is made at a higher
// resolution, and the texels between faces carry bled paint.
#include "plugins/Tintcarry/TransferFixture.h"

#include "Ptexcanvas/PtexcanvasPreferences.h"
#include "Ptexcanvas/UVGenerator.h"

#include "AttributeInstance.h"
#include "Preferences.h"
#include "UVCoverage.h"
#include "scene/ObjImporter.h"
#include "scene/SceneTestSupport.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr int s_iModelTile = 256;

/// The paint of a point of face f at barycentric weights (w0, w1): red names the face, green
/// and blue the place on it, so a block turned or mirrored on its face shows.
std::array<uint8_t, 4> FacePaint(unsigned f, float w0, float w1)
{
    return {uint8_t(30 + (f * 37) % 200), uint8_t(std::lround(255.0f * std::clamp(w0, 0.0f, 1.0f))),
            uint8_t(std::lround(255.0f * std::clamp(w1, 0.0f, 1.0f))), 255};
}

/// Calls fTexel(tile, x, y, w0, w1) for every texel a face's triangle covers, in the tile of its
/// centroid, with the barycentric weights of corners 0 and 1 at the texel's centre.
template <class F>
void ForFaceTexels(const Mesh &cLevel, unsigned f, F &&fTexel)
{
    TC t[3];
    for (unsigned k = 0; k < 3; ++k)
        t[k] = cLevel.TriangleVertexTC(f, k);
    const float u = std::floor((t[0].u + t[1].u + t[2].u) * 0.33333334f);
    const float v = std::floor((t[0].v + t[1].v + t[2].v) * 0.33333334f);
    float a[3][2];
    for (unsigned k = 0; k < 3; ++k)
        a[k][0] = (t[k].u - u) * float(s_iModelTile), a[k][1] = (t[k].v - v) * float(s_iModelTile);
    const float fArea = (a[1][0] - a[0][0]) * (a[2][1] - a[0][1]) - (a[2][0] - a[0][0]) * (a[1][1] - a[0][1]);
    RasterizeUVTriangle(a[0], a[1], a[2], s_iModelTile, s_iModelTile, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
        {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float w0 = ((a[1][0] - px) * (a[2][1] - py) - (a[2][0] - px) * (a[1][1] - py)) / fArea;
            const float w1 = ((a[2][0] - px) * (a[0][1] - py) - (a[0][0] - px) * (a[2][1] - py)) / fArea;
            fTexel(int(u), x, y, w0, w1);
        }
    });
}

void SaveTile(const std::vector<uint8_t> &aTexels, const QString &sFile)
{
    QImage cImage(aTexels.data(), s_iModelTile, s_iModelTile, QImage::Format_RGBA8888);
    cImage.mirrored().save(sFile);
}

} // namespace

class PaintFollowsLayoutOnModel : public testing::TestWithParam<const char *>
{
};

INSTANTIATE_TEST_SUITE_P(SampleModels, PaintFollowsLayoutOnModel, testing::Values("spider", "WusonOBJ"));

TEST_P(PaintFollowsLayoutOnModel, EveryFaceKeepsItsPaintAtAHigherResolution)
{
    KALVEX_REQUIRE_GL_VIEW();
    const QString sModel = QStringLiteral("/usr/share/assimp/models/OBJ/%1.obj").arg(QString::fromLatin1(GetParam()));
    if (!QFileInfo::exists(sModel))
        GTEST_SKIP() << "the sample models are not installed";
    static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
    (void)s_pPreferences;
    ptexcanvas::RegisterPreferences();
    if (auto *pTile = dynamic_cast<AttributeInstance<int> *>(
            Kernel()->Preferences()->AttributeByID(QStringLiteral("PTEX Tile size"))))
        pTile->SetValue(s_iModelTile, Attribute::tfSilent);
    ptexcanvas::BaseFaceExponent = 4;

    SceneFixture cScene;
    PaintMaterial cSkin{QStringLiteral("Skin")};
    PaintMaterial cPtex{QStringLiteral("Skin (ptex)")};
    QList<XSubdivisionLevel *> aLevels = ObjImporter(sModel).Import(0);
    ASSERT_FALSE(aLevels.isEmpty());
    auto *pGeometry = new XGeometry();
    for (XSubdivisionLevel *p : aLevels)
        pGeometry->AddLevel(p, false);
    cScene.m_pScene->AddGeometry(pGeometry, nullptr);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    ASSERT_NE(pLevel->Type(), Topology::typeQuad);
    pGeometry->SetMaterial(&cSkin.m_cMaterial);
    cSkin.AddChannel(QStringLiteral("Color"));
    TextureChannel *pChannel = cPtex.AddChannel(QStringLiteral("Color"));
    const QString sFile = QStringLiteral("<%1,black,transparent,8,png>").arg(s_iModelTile);
    TextureSet *pPaint = PaintMaterial::AddLayer(pChannel, QStringLiteral("Paint"), sFile);
    auto *pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
    pLevel->AddChild(pGenerator);
    pGenerator->SetUVTileSize(s_iModelTile);

    pGenerator->GenerateUVs(true, Vector(0.0f, 0.0f, 0.0f), -1);
    ASSERT_EQ(pGeometry->Material(), &cPtex.m_cMaterial);
    const int iTiles = pGenerator->TileCount();
    ASSERT_GT(iTiles, 0);

    // Paint every face its own colour, tile by tile.
    std::vector<std::vector<uint8_t>> aTiles(size_t(iTiles), std::vector<uint8_t>(size_t(s_iModelTile) * s_iModelTile * 4, 0));
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        ForFaceTexels(*pLevel, f, [&](int iTile, int x, int y, float w0, float w1) {
            ASSERT_LT(iTile, iTiles);
            for (size_t c = 0; c < 4; ++c)
                aTiles[size_t(iTile)][(size_t(y) * s_iModelTile + size_t(x)) * 4 + c] = FacePaint(f, w0, w1)[c];
        });
    for (int i = 0; i < iTiles; ++i)
    {
        WriteTile(*pPaint->Tile(UVCell(i, 0), true), aTiles[size_t(i)]);
        if (std::getenv("KALVEX_TRIAL_DIR"))
            SaveTile(aTiles[size_t(i)], QStringLiteral("%1/%2_before_%3.png").arg(qEnvironmentVariable("KALVEX_TRIAL_DIR"), QString::fromLatin1(GetParam())).arg(i));
    }

    pGenerator->ChangeFaceResolution(true);
    pGenerator->GenerateUVs(true, Vector(0.0f, 0.0f, 0.0f), -1);
    const int iTilesAfter = pGenerator->TileCount();
    std::vector<std::vector<uint8_t>> aAfter;
    for (int i = 0; i < iTilesAfter; ++i)
    {
        aAfter.push_back(ReadTile(*pPaint->Tile(UVCell(i, 0), true)));
        if (std::getenv("KALVEX_TRIAL_DIR"))
            SaveTile(aAfter.back(), QStringLiteral("%1/%2_after_%3.png").arg(qEnvironmentVariable("KALVEX_TRIAL_DIR"), QString::fromLatin1(GetParam())).arg(i));
    }

    // Each face's texels hold its colour; a few along its edges may mix with a neighbour's.
    size_t iTexels = 0, iWrong = 0, iEmpty = 0;
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        ForFaceTexels(*pLevel, f, [&](int iTile, int x, int y, float w0, float w1) {
            ASSERT_LT(iTile, iTilesAfter);
            const uint8_t *p = &aAfter[size_t(iTile)][(size_t(y) * s_iModelTile + size_t(x)) * 4];
            const std::array<uint8_t, 4> aPaint = FacePaint(f, w0, w1);
            ++iTexels;
            // One texel of the old layout spans 1/16 of a face's side.
            const int aTolerance[4] = {2, 24, 24, 2};
            for (size_t c = 0; c < 4; ++c)
                if (std::abs(int(p[c]) - int(aPaint[c])) > aTolerance[c])
                {
                    ++iWrong;
                    break;
                }
        });
    for (const std::vector<uint8_t> &a : aAfter)
        for (size_t i = 3; i < a.size(); i += 4)
            iEmpty += a[i] == 0;
    EXPECT_GT(iTexels, 0u);
    EXPECT_EQ(iWrong, 0u) << "of " << iTexels << " texels of the faces";
    EXPECT_EQ(iEmpty, 0u) << "texels between faces are bled";
    ptexcanvas::BaseFaceExponent = 6;
    pGeometry->SetMaterial(nullptr);
}
