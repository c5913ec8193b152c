// The material base in a scene: its paint channel's tiles move between video memory and main
// memory at their proxy level, and a posed geometry's palette reaches its effect.
#include "ShaderFileFixture.h"

#include "../../render/sceneview/SceneViewFixture.h"

#include "Kernel.h"
#include "Shadercoat/Shadercoat.h"
#include "Shadercoat/SkinShaderData.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "Texture.h"
#include "TransformationPalette.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The area of one unit cell, flat in z: Cell(1, 0) reaches from (1, 0, 0) to (2, 1, 0).
AxisAlignedBoundingBox Cell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

// The tile of the pool at the cell; null for none.
Texture *TileAt(TexturePool &cPool, int u, int v)
{
    // A pool keeps areas rather than cell numbers, so each area is turned back into its cell for
    // the comparison, and the first match is taken.
    for (unsigned t = 0; t < cPool.TileCount(); ++t)
        if (Material::TileCell(cPool.TileArea(t)) == std::make_pair(u, v))
            return cPool.Tile(t);
    return nullptr;
}

// Two joints moving by (1, 0, 0) and (2, 0, 0).
class TwoJointPalette : public TransformationPalette
{
public:
    int TransformationCount() const override { return 2; }
    TransformationType Type() const override { return ttMatrix; }
    Matrix AsMatrix(int iIndex) const override
    {
        Matrix cMove;
        cMove.SetIdentity();
        // Row 3 holds the translation, so joint 0 moves by 1 and joint 1 by 2 along x.
        cMove(3, 0) = float(iIndex + 1);
        return cMove;
    }
};

// A material of the base that hands itself and the mesh's palette on at each activation.
class SkinnedMaterial : public Shadercoat
{
public:
    // The palette is looked up anew from the mesh each time, so one added between two activations
    // takes effect at the second. A mesh without a palette passes null on, which the effect sees
    // as bSkinning 0.
    bool Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cArea, const Color &cColor) override
    {
        SkinShaderData::Data()->SetupMaterial(this, PaletteOf(pMesh));
        return Shadercoat::Activate(pMesh, cArea, cColor);
    }
};

// Every uniform here feeds the position, because one without effect may be dropped at linking and
// would have no location to read. The sample point 0.5 / matTextureWidth is the centre of the
// first texel across.
const char *const s_pSkinnedEffect = R"(uniform int bSkinning;
uniform float fJointCount;
uniform sampler2D matTexture;
uniform float matTextureWidth;
#ifdef KV_VERTEX
void main()
{
    vec4 p = gl_Vertex;
    if (bSkinning != 0)
        p.x += texture2D(matTexture, vec2(0.5 / matTextureWidth, 0.125)).w * fJointCount;
    gl_Position = gl_ModelViewProjectionMatrix * p;
}
#endif
#ifdef KV_FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
)";

// Needs the view's context to be current. For a name the program lacks, the location is -1 and GL
// records an error without writing, so the answer stays -1 and matches neither 0 nor 1.
int UniformInteger(uint32_t iProgram, const char *pName)
{
    auto &gl = ViewGL();
    GLint iValue = -1;
    gl.glGetUniformiv(iProgram, gl.glGetUniformLocation(iProgram, pName), &iValue);
    return iValue;
}

} // namespace

TEST(ShadercoatScene, TilesGoToVideoMemoryAtTheirProxyLevelAndBack)
{
    KALVEX_REQUIRE_VIEW();
    ViewFixture f(64, 64);
    [[maybe_unused]] const ClassDesc *volatile pChannelClass = TextureChannel::StaticClass();
    f.Paint();
    f.m_pView->makeCurrent();
    auto pMaterial = std::make_unique<Shadercoat>();
    EXPECT_EQ(pMaterial->TextureCount(), 0u) << "a new material holds no channel";
    auto *pChannel = dynamic_cast<TextureChannel *>(TextureChannel::StaticClass()->CreateInstances(1));
    ASSERT_NE(pChannel, nullptr);
    pChannel->SetMaterial(pMaterial.get());
    pMaterial->AddChild(pChannel);
    auto *pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
    ASSERT_NE(pLayer, nullptr);
    pLayer->SetFileName(QStringLiteral("<128,red,opaque,8>"));
    // Counts through the cells (0, 0), (1, 0), (0, 1) and (1, 1), creating a tile in each.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(pLayer->Tile(Cell(i % 2, i / 2), true), nullptr);
    ASSERT_EQ(pMaterial->TextureCount(), 1u);
    EXPECT_EQ(pMaterial->Texture(0), pChannel);
    ASSERT_EQ(pMaterial->TextureTileCount(), 4u);
    // Moves all four tiles out of video memory first, giving a known start. Location reads 2 for a
    // tile that is out and 1 for one that is live.
    for (int i = 0; i < 4; ++i)
        pMaterial->SetTextureTileLive(Cell(i % 2, i / 2), false, 0);
    Texture *pTile = TileAt(*pLayer->OwnPool(), 1, 0);
    ASSERT_NE(pTile, nullptr);
    EXPECT_EQ(pTile->Location(), 2u);
    EXPECT_FALSE(pMaterial->IsTextureTileLive(Cell(1, 0)));

    // Taken after all tiles have left, so that the difference further down belongs to the one tile
    // brought in.
    const long long iBefore = Kernel()->VideoMemoryUsage();
    pMaterial->SetTextureTileLive(Cell(1, 0), true, 1);
    EXPECT_TRUE(pMaterial->IsTextureTileLive(Cell(1, 0)));
    EXPECT_FALSE(pMaterial->IsTextureTileLive(Cell(0, 0)));
    EXPECT_EQ(pTile->Location(), 1u);
    EXPECT_EQ(pTile->getProxyLevel(), 1u);
    // Proxy level 1 halves each side: 64 × 64 texels of 4 bytes.
    EXPECT_EQ(pTile->GPUMemoryUsageInBytes(), 64 * 64 * 4);
    // The usage grows by exactly this tile's 64 × 64 × 4 = 16384 bytes, so no other tile came
    // along with it.
    EXPECT_EQ(Kernel()->VideoMemoryUsage() - iBefore, pTile->GPUMemoryUsageInBytes());

    pMaterial->SetTextureTileLive(Cell(1, 0), false, 1);
    EXPECT_FALSE(pMaterial->IsTextureTileLive(Cell(1, 0)));
    EXPECT_EQ(pTile->Location(), 2u);
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), iBefore);
    // Destroyed while the context is still current, because freeing GL textures needs one.
    pMaterial.reset();
    f.m_pView->doneCurrent();
}

TEST(ShadercoatScene, AnActivationHandsTheGeometrysPaletteToItsEffect)
{
    KALVEX_REQUIRE_VIEW();
    ViewFixture f(64, 64);
    QTemporaryDir cFolder;
    const QString sEffect = WriteShaderFile(cFolder, "Skinned.bin", s_pSkinnedEffect);
    XGeometry *pGeometry = f.AddSquare(1, 10.0f);
    // The material is given only this mesh, while the palette is added to the geometry, so
    // PaletteOf has to find its way from the one to the other.
    const Mesh *pMesh = pGeometry->GetLowestLevel();
    f.Paint();
    f.m_pView->makeCurrent();
    SkinnedMaterial cMaterial;
    LogCapture cLog;
    ASSERT_TRUE(cMaterial.LoadFromFile(sEffect)) << cLog.Text().toStdString();
    // Uniform values stay in the program object, so they can be read by this id even after
    // Deactivate.
    const uint32_t iProgram = cMaterial.Effect()->Program();
    EXPECT_EQ(Shadercoat::PaletteOf(pMesh), nullptr);
    // This first activation has no palette and gives the 0 that the second is compared with;
    // otherwise a uniform stuck at 1 would go unnoticed.
    ASSERT_TRUE(cMaterial.Activate(pMesh, AxisAlignedBoundingBox(), Color()));
    cMaterial.Deactivate();
    EXPECT_EQ(UniformInteger(iProgram, "bSkinning"), 0) << "no palette: drawn unposed";

    auto *pPalette = new TwoJointPalette();
    pGeometry->AddChild(pPalette);
    EXPECT_EQ(Shadercoat::PaletteOf(pMesh), pPalette);
    ASSERT_TRUE(cMaterial.Activate(pMesh, AxisAlignedBoundingBox(), Color()));
    cMaterial.Deactivate();
    EXPECT_EQ(UniformInteger(iProgram, "bSkinning"), 1);
    float fJoints = 0.0f;
    ViewGL().glGetUniformfv(iProgram, ViewGL().glGetUniformLocation(iProgram, "fJointCount"), &fJoints);
    // The count comes from TransformationCount of the palette, which answers 2.
    EXPECT_EQ(fJoints, 2.0f);
    // This also confirms the reads above, since asking for a uniform at location -1 would have
    // left an error.
    EXPECT_EQ(ViewGL().glGetError(), GLenum(GL_NO_ERROR));
    f.m_pView->doneCurrent();
}
