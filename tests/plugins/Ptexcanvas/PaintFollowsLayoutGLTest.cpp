// A layout run with the topology on the graphics card: the mesh takes the per-face material,
// per-face paint stays on its faces when the layout changes, and a run that cannot move the
// paint leaves the mesh's coordinates and material as they were.
#include "plugins/Tintcarry/TransferFixture.h"

#include "Ptexcanvas/PtexcanvasPreferences.h"
#include "Ptexcanvas/UVGenerator.h"

#include "Bakeworks/Bakeworks.h"

#include "AttributeInstance.h"
#include "Error.h"
#include "Preferences.h"
#include "scene/SceneTestSupport.h"

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The preference, the layers' file description, the generator and the texel index arithmetic below
// share this size and have to agree.
constexpr unsigned s_iTile = 256;

/// A 2 × 2 grid of quads in a scene, its geometry on the material "Skin", a per-face material
/// "Skin (ptex)" beside it and a generator under level 0 with tiles of 256 texels.
struct PaintRun : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        // Preferences are created only if the kernel has none, and the static makes that happen at
        // most once in the process.
        static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
        (void)s_pPreferences;
        // Registered before the lookup below, which finds the tile size by its ID.
        ptexcanvas::RegisterPreferences();
        if (auto *pTile = dynamic_cast<AttributeInstance<int> *>(
                Kernel()->Preferences()->AttributeByID(QStringLiteral("PTEX Tile size"))))
            pTile->SetValue(int(s_iTile), Attribute::tfSilent);
        // Faces start at 2^5 = 32 texels a side, so one step up gives 64, which still leaves room
        // for four faces in a tile of 256.
        ptexcanvas::BaseFaceExponent = 5;
        m_pGeometry = m_cScene.AddGeometry(Grid(2, 2));
        m_pLevel = m_pGeometry->GetLowestLevel();
        m_pGeometry->SetMaterial(&m_cSkin.m_cMaterial);
        m_pSkinChannel = m_cSkin.AddChannel(QStringLiteral("Color"));
        m_pPtexChannel = m_cPtex.AddChannel(QStringLiteral("Color"));
        // Tiles of 256 texels, transparent where nothing is painted.
        const QString sFile = QStringLiteral("<%1,black,transparent,8,png>").arg(s_iTile);
        m_pPaint = PaintMaterial::AddLayer(m_pPtexChannel, QStringLiteral("Paint"), sFile);
        m_pMask = PaintMaterial::AddMask(m_pPtexChannel, m_pPaint, QStringLiteral("Mask"));
        // The mask has a pool of its own and gets the same description as the paint, so both have
        // tiles of one size.
        m_pMask->OwnPool()->SetFileName(sFile);
        m_pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        m_pLevel->AddChild(m_pGenerator);
        m_pGenerator->SetUVTileSize(s_iTile);
    }
    void TearDown() override
    {
        // The exponent is a global shared with other tests, so it is put back.
        ptexcanvas::BaseFaceExponent = 6;
        // The geometry is null if the setup ended early. Otherwise it must let go of its material:
        // the materials are declared after the scene and so destroyed before it, and the geometry
        // would be left pointing at a dead one.
        if (m_pGeometry)
            m_pGeometry->SetMaterial(nullptr);
    }

    std::vector<TC> TCs() const
    {
        std::vector<TC> a;
        for (unsigned t = 0; t < m_pLevel->TCCount(); ++t)
            a.push_back(m_pLevel->VertexTC(t));
        return a;
    }
    /// Face f's texel rectangle in tile (0, 0): x0, y0, x1, y1.
    std::array<int, 4> FaceBlock(unsigned f) const
    {
        // Starts with an inverted box that any corner replaces, so the result doesn't depend on
        // which corner comes first or how the quad is turned.
        float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (unsigned k = 0; k < 4; ++k)
        {
            const TC &t = m_pLevel->QuadVertexTC(f, k);
            u0 = std::min(u0, t.u), v0 = std::min(v0, t.v), u1 = std::max(u1, t.u), v1 = std::max(v1, t.v);
        }
        const float T = float(s_iTile);
        // Rounded rather than cut off, so that a product like 36.9999 becomes 37. The upper bounds
        // are exclusive: u from 0.125 to 0.25 gives texels 32 up to but not including 64.
        return {int(std::lround(u0 * T)), int(std::lround(v0 * T)), int(std::lround(u1 * T)), int(std::lround(v1 * T))};
    }
    // Averages each channel over the block, which must not be empty because the sum is divided by
    // its area. Texels are stored row by row in four bytes each: channel 1 of texel (3, 2) is at
    // (2 × 256 + 3) × 4 + 1 = 2061.
    static std::array<double, 4> BlockAverage(const std::vector<uint8_t> &aTexels, const std::array<int, 4> &b)
    {
        std::array<double, 4> a = {0, 0, 0, 0};
        for (int y = b[1]; y < b[3]; ++y)
            for (int x = b[0]; x < b[2]; ++x)
                for (size_t c = 0; c < 4; ++c)
                    a[c] += aTexels[(size_t(y) * s_iTile + size_t(x)) * 4 + c];
        const double n = double(b[2] - b[0]) * double(b[3] - b[1]);
        for (double &v : a)
            v /= n;
        return a;
    }

    // Declared first so that it is destroyed last, after both materials.
    SceneFixture m_cScene;
    PaintMaterial m_cSkin{QStringLiteral("Skin")};
    PaintMaterial m_cPtex{QStringLiteral("Skin (ptex)")};
    TextureChannel *m_pSkinChannel = nullptr;
    TextureChannel *m_pPtexChannel = nullptr;
    TextureSet *m_pPaint = nullptr;
    TextureSet *m_pMask = nullptr;
    XGeometry *m_pGeometry = nullptr;
    XSubdivisionLevel *m_pLevel = nullptr;
    UVGenerator *m_pGenerator = nullptr;
};

/// The preferred map extraction, without the multi-layer transfer component.
class ExtractionWithoutTransfer : public Bakeworks
{
    KALVEX_DECLARE_CLASS(ExtractionWithoutTransfer)

public:
    void SetTargetCount(int) override {}
    void SetTarget(int, SubdivisionLevel *) override {}
    void SetSourceCount(unsigned) override {}
    void SetSource(unsigned, SubdivisionLevel *) override {}
    void SetLocatorType(const ClassDesc *) override {}
    // Finding no component is what makes a run that needs a bake give up with the "Cannot transfer
    // the paint layers" error.
    Component *ComponentByClassName(const QString &) const override { return nullptr; }
    bool Execute(bool) override { return false; }
};

// Walks the list of all nodes for materials whose name starts with "temp_", such as a run could
// leave behind.
bool TemporaryMaterialExists()
{
    for (Node *p = Node::First(); p; p = p->Next())
        if (dynamic_cast<Material *>(p) && p->Name().startsWith(QStringLiteral("temp_")))
            return true;
    return false;
}

} // namespace

ClassDesc ExtractionWithoutTransfer::s_cMyClass(Bakeworks::StaticClass(), Bakeworks::StaticClass(),
                                                QStringLiteral("ExtractionWithoutTransfer"),
                                                QStringLiteral("ExtractionWithoutTransfer"),
                                                &ExtractionWithoutTransfer::CreateInstances, 1000, 0);

TEST_F(PaintRun, PerFacePaintStaysOnItsFacesAtAHigherResolution)
{
    // A mesh without coordinates and without extra layers: layout and material, nothing baked.
    m_pGenerator->GenerateUVs(true, Vector(0.0f, 0.0f, 0.0f), -1);
    ASSERT_TRUE(m_pLevel->HasTC());
    // The geometry began on "Skin"; the run itself switched it to the per-face material.
    EXPECT_EQ(m_pGeometry->Material(), &m_cPtex.m_cMaterial);
    EXPECT_EQ(m_pLevel->AttributeValue(QStringLiteral("isptexuvlayout")), QStringLiteral("true"));
    // Asserted because the tile is dereferenced from here on.
    ASSERT_NE(m_pPaint->Tile(UVCell(0, 0), true), nullptr) << "the tile of the layout is allocated";
    ASSERT_EQ(m_pPaint->Tile(UVCell(0, 0), true)->Width(), s_iTile);

    // Each face's block of the paint layer and of the mask gets a colour of its own.
    std::vector<uint8_t> aPaint(size_t(s_iTile) * s_iTile * 4, 0), aMask(aPaint.size(), 0);
    std::vector<std::array<uint8_t, 4>> aColours;
    for (unsigned f = 0; f < 4; ++f)
    {
        // Face 0 gets (40, 220, 0) and face 3 gets (190, 85, 51). The faces differ in all three
        // colour channels, so paint that lands on the wrong face shows.
        aColours.push_back({uint8_t(40 + 50 * f), uint8_t(220 - 45 * f), uint8_t(17 * f), 255});
        const auto b = FaceBlock(f);
        // The first layout uses the base size, 2^5 = 32.
        EXPECT_EQ(b[2] - b[0], 32) << f;
        for (int y = b[1]; y < b[3]; ++y)
            for (int x = b[0]; x < b[2]; ++x)
                for (size_t c = 0; c < 4; ++c)
                {
                    aPaint[(size_t(y) * s_iTile + size_t(x)) * 4 + c] = aColours[f][c];
                    // The mask gets values different from the paint's, so a mix-up of the two
                    // layers shows: red 40 becomes 255 - 20 = 235, and alpha 255 becomes 128.
                    aMask[(size_t(y) * s_iTile + size_t(x)) * 4 + c] = uint8_t(255 - aColours[f][c] / 2);
                }
    }
    WriteTile(*m_pPaint->Tile(UVCell(0, 0), true), aPaint);
    WriteTile(*m_pMask->Tile(UVCell(0, 0), true), aMask);

    // Raises the resolution by one step, doubling a face's side from 32 to 64. The paint has to be
    // moved by the next run, since the blocks change place and size.
    m_pGenerator->ChangeFaceResolution(true);
    m_pGenerator->GenerateUVs(true, Vector(0.0f, 0.0f, 0.0f), -1);
    EXPECT_EQ(m_pGeometry->Material(), &m_cPtex.m_cMaterial);
    const std::vector<uint8_t> aPaintAfter = ReadTile(*m_pPaint->Tile(UVCell(0, 0), true));
    const std::vector<uint8_t> aMaskAfter = ReadTile(*m_pMask->Tile(UVCell(0, 0), true));
    for (unsigned f = 0; f < 4; ++f)
    {
        // Read from the mesh again, as the blocks are no longer where the colours were written.
        const auto b = FaceBlock(f);
        EXPECT_EQ(b[2] - b[0], 64) << f;
        const auto aPaintAverage = BlockAverage(aPaintAfter, b);
        const auto aMaskAverage = BlockAverage(aMaskAfter, b);
        for (size_t c = 0; c < 4; ++c)
        {
            // A face was painted in one flat colour, so enlarging it must keep the average; the
            // tolerance of 2 leaves room for rounding and filtering.
            EXPECT_NEAR(aPaintAverage[c], aColours[f][c], 2.0) << "face " << f << " channel " << c;
            EXPECT_NEAR(aMaskAverage[c], 255 - aColours[f][c] / 2, 2.0) << "face " << f << " channel " << c;
        }
        // The texel just left of and below the block carries the bleed.
        const size_t iBelow = (size_t(b[1] - 1) * s_iTile + size_t(b[0])) * 4;
        // Going one texel down or left stays inside the tile because the border keeps a block away
        // from its edge.
        const size_t iLeft = (size_t(b[1]) * s_iTile + size_t(b[0] - 1)) * 4;
        // Alpha is enough to prove the bleed: the tile is transparent where nothing was painted.
        EXPECT_NE(aPaintAfter[iBelow + 3], 0) << "face " << f;
        EXPECT_NE(aPaintAfter[iLeft + 3], 0) << "face " << f;
    }
    EXPECT_FALSE(TemporaryMaterialExists());
}

// Both cases must fail with the expected message and leave coordinates, material and layout mark
// alone. The first fails at finding the per-face material, the second gets past that and fails at
// the bake.
TEST_F(PaintRun, ARunThatCannotMoveThePaintChangesNothing)
{
    struct Case
    {
        const char *m_pName;
        bool m_bPerFaceMaterial; ///< false: "Skin (ptex)" renamed away
        QString m_sError;        ///< a prefix of the message
    };
    const Case aCases[] = {
        {"no per-face material", false, QStringLiteral("No per-face material for Skin")},
        {"bake without a transfer component", true, QStringLiteral("Cannot transfer the paint layers")},
    };
    for (const Case &c : aCases)
    {
        // Ordinary UVs and a painted layer above the base of "Skin".
        MapTCsFromPositions(*m_pLevel, 0.25f);
        // The added layer gives the run paint to carry over, which the first test avoids by having
        // none on "Skin". The layers pile up, so the second case runs with two.
        PaintMaterial::AddLayer(m_pSkinChannel, QStringLiteral("Paint %1").arg(c.m_pName));
        // The per-face material is found by its name. The second case has to set the name back,
        // because the first left it as "Other".
        m_cPtex.m_cMaterial.SetName(c.m_bPerFaceMaterial ? QStringLiteral("Skin (ptex)") : QStringLiteral("Other"));
        const std::vector<TC> aBefore = TCs();
        // Stays empty if nothing is thrown, and the prefix check below then fails, so a run that
        // wrongly succeeds is caught too.
        QString sMessage;
        try
        {
            m_pGenerator->GenerateUVs(true, Vector(0.0f, 0.0f, 0.0f), -1);
        }
        catch (Error *pError)
        {
            sMessage = pError->Message();
            pError->Discard();
        }
        EXPECT_TRUE(sMessage.startsWith(c.m_sError)) << c.m_pName << ": " << qPrintable(sMessage);
        EXPECT_EQ(m_pGeometry->Material(), &m_cSkin.m_cMaterial) << c.m_pName;
        const std::vector<TC> aAfter = TCs();
        // Guards the loop below, which indexes both lists.
        ASSERT_EQ(aAfter.size(), aBefore.size()) << c.m_pName;
        for (size_t t = 0; t < aAfter.size(); ++t)
            EXPECT_TRUE(aAfter[t].u == aBefore[t].u && aAfter[t].v == aBefore[t].v) << c.m_pName << " " << t;
        // The coordinates are still the ordinary ones, so the level must not be marked as holding
        // a per-face layout.
        EXPECT_NE(m_pLevel->AttributeValue(QStringLiteral("isptexuvlayout")), QStringLiteral("true")) << c.m_pName;
        // A run that gives up has to clear away its temporary materials as well.
        EXPECT_FALSE(TemporaryMaterialExists()) << c.m_pName;
    }
}
