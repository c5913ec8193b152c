// The solo material: its registration and table, and a lit quad in the 3D view showing a paint
// layer alone, the red checker where there is none, the light structures following the
// scene's lights, a broken effect, and the checker textures ending with the material.
#include "../../render/sceneview/SceneViewFixture.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Mattecoat/Mattecoat.h"
#include "Plugin.h"
#include "Preferences.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "foundation/DataDirectory.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/DirectionalLight.h"
#include "render/PointLight.h"
#include "render/CgCode.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/LogCapture.h"
#include "support/ObjModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

Mattecoat *NewMattecoat()
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Mattecoat"));
    // Gives nullptr when the class is not registered, which the tests check before going on. The
    // caller owns the instance.
    return pClass ? dynamic_cast<Mattecoat *>(pClass->CreateInstances(1)) : nullptr;
}

// A light whose kind the effect has no structure for.
class SpotLikeLight : public DirectionalLight
{
public:
    // The value 2 is neither the directional nor the point kind; the light structure test expects
    // such a light to be written with type -1.
    LightType Type() override { return LightType(2); }
};

/// The view at 128 × 128 with the effects of the build, a square in the unit UV tile under a
/// solo material, and the preferences' switches put back at the end.
struct SoloQuad
{
    // The data folder is read in the initialiser list, before the body replaces it, so the
    // destructor can put the old one back.
    explicit SoloQuad(int iSize = 128) : f(iSize, iSize), sDataFolder(detail::DataDirectory())
    {
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        // Stores to volatile pointers cannot be optimised away, so the program keeps its
        // references to both classes. NewMattecoat depends on that, as it finds its class by name.
        [[maybe_unused]] const ClassDesc *volatile pChannelClass = TextureChannel::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pMaterialClass = Mattecoat::StaticClass();
        f.m_pView->m_bShowGrid = false;
        pGeometry = f.AddSquare(2, 200.0f);
        GiveSquareUVs(*pGeometry->GetLowestLevel(), 200.0f);
        pMaterial = NewMattecoat();
        pGeometry->SetMaterialOverride(pMaterial);
        Preferences *pPreferences = Kernel()->Preferences();
        // The preferences belong to the kernel and are shared by all tests in the process, so the
        // switches that tests change are remembered here.
        bFlat = pPreferences->m_bFlatLighting;
        bLightOn = pPreferences->m_bLightOn;
    }
    // The order matters: the square lets go of the material before it is deleted, and the deletion
    // runs with the view's context current because the material owns textures there. A test that
    // has deleted the material itself leaves pMaterial null, which makes the delete harmless. The
    // members go afterwards, pChannel before f, so the layer outlasts the material that shows it
    // and the view outlasts both.
    ~SoloQuad()
    {
        Preferences *pPreferences = Kernel()->Preferences();
        pPreferences->m_bFlatLighting = bFlat;
        pPreferences->m_bLightOn = bLightOn;
        pGeometry->SetMaterialOverride(nullptr);
        f.m_pView->makeCurrent();
        delete pMaterial;
        f.m_pView->doneCurrent();
        detail::SetDataDirectory(sDataFolder);
    }
    DirectionalLight *AddDirectionalLight()
    {
        auto *pLight = new DirectionalLight();
        f.m_cScene.m_pScene->AddLight(pLight, nullptr);
        return pLight;
    }
    // A layer of one colour on a channel of its own, shown alone.
    TextureSet *ShowLayer(const char *pSpecification)
    {
        // The channel is kept in the struct so that it is still there when the material draws the
        // layer after this method has returned.
        pChannel.reset(dynamic_cast<TextureChannel *>(TextureChannel::StaticClass()->CreateInstances(1)));
        auto *pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
        // The name is either a specification in angle brackets, such as the plain blue one, or the
        // path of a picture, as in the spider test.
        pLayer->SetFileName(QString::fromLatin1(pSpecification));
        pMaterial->SetSoloLayer(pLayer);
        return pLayer;
    }
    QRgb Centre()
    {
        // Tests change lights, layers and preferences between calls, so each call asks for a whole
        // redraw before painting. The middle of a 128 × 128 image is pixel (64, 64), which the
        // square covers.
        f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
        const QImage cImage = f.Paint();
        return cImage.pixel(cImage.width() / 2, cImage.height() / 2);
    }
    // The integer or floats the effect holds for the name.
    const EffectParameter *Parameter(const QString &sName)
    {
        // Null when no effect is loaded or it has no such name, so a draw has to come first. The
        // pointer leads into the effect; tests ask again after a redraw instead of keeping an old
        // one.
        f.m_pView->makeCurrent();
        const EffectParameter *p = pMaterial->Effect() ? pMaterial->Effect()->NamedParameter(sName) : nullptr;
        f.m_pView->doneCurrent();
        return p;
    }

    // Declared first, so it is built before and destroyed after everything that needs its view or
    // scene.
    ViewFixture f;
    QString sDataFolder;
    XGeometry *pGeometry = nullptr;
    Mattecoat *pMaterial = nullptr;
    std::unique_ptr<TextureChannel> pChannel;
    bool bFlat = false;
    bool bLightOn = true;
};

bool IsCheckerRed(QRgb c)
{
    // Either shade is accepted, since the middle pixel may fall in a light cell (255) or a dark
    // one (204).
    return (qRed(c) == 255 || qRed(c) == 204) && qGreen(c) == 0 && qBlue(c) == 0;
}

} // namespace

TEST(Mattecoat, RegistersTheSoloMaterialWithItsTable)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Mattecoat"));
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Kalvex Matte Coat"));
    EXPECT_EQ(pClass->Parent(0), Shadercoat::StaticClass());
    EXPECT_EQ(pClass->Version(), 4);
    EXPECT_EQ(pClass->FileVersion(), 2);
    bool bRecord = false;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("KV Matte Coat"))
        {
            bRecord = true;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("Kalvex Matte Coat"));
            ASSERT_NE(cPlugin.m_pInitialize, nullptr);
            cPlugin.m_pInitialize();
        }
    // Without this flag a missing plug-in record would go unnoticed, because the checks in the
    // loop would simply not run.
    EXPECT_TRUE(bRecord);

    // Made with no OpenGL context, as the layer panel may make it: no checker textures yet.
    std::unique_ptr<Mattecoat> pMaterial(NewMattecoat());
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(pMaterial->Name(), QStringLiteral("SoloDiffuse"));
    EXPECT_EQ(pMaterial->EffectFile().Value(), QStringLiteral("Effects/Mattecoat/Mattecoat.bin"));
    EXPECT_EQ(pMaterial->VertexProfile(), ShaderProfile::GLSLVertex);
    EXPECT_EQ(pMaterial->FragmentProfile(), ShaderProfile::GLSLFragment);
    EXPECT_EQ(pMaterial->CompilerOptions(), QStringList{QStringLiteral("-DKV_FLATSHADING")});
    for (const char *pID : {"SceneRender", "SoloLayer"})
    {
        const Attribute *pAttribute = pMaterial->AttributeByID(QString::fromLatin1(pID));
        ASSERT_NE(pAttribute, nullptr) << pID;
        EXPECT_FALSE(pAttribute->Visible()) << pID;
    }
    EXPECT_EQ(pMaterial->SoloLayer(), nullptr);
    EXPECT_EQ(pMaterial->Transparency(), 1.0f);
    EXPECT_TRUE(pMaterial->IsTCNeeded());
    EXPECT_FALSE(pMaterial->IsTNBNeeded());
    // Zero means no texture yet. The names become nonzero with the first draw, as the next test
    // checks, so construction must not need a context.
    EXPECT_EQ(pMaterial->BackgroundTextureName(), 0u);
    EXPECT_EQ(pMaterial->MissingTileTextureName(), 0u);
    // Pairs of a usage and what it maps to; usages 0 and 6 share the result 16.
    const std::pair<int, int> aUsages[] = {{4, 11}, {5, 12}, {0, 16}, {6, 16}};
    for (const auto &[iUsage, iMapped] : aUsages)
        EXPECT_EQ(int(pMaterial->MapVertexData(Material::VertexDataUsage(iUsage))), iMapped) << iUsage;
    EXPECT_FALSE(pMaterial->Activate(nullptr, AxisAlignedBoundingBox(), Color()));

    // Cells of 2 × 2 texels, 255 where bit 1 of row and column differ.
    uint8_t aTexel[4] = {};
    // Traced by the rule above: for (0, 2) bit 1 is 0 in the row and 1 in the column, so the value
    // is 255; for (63, 63) it is 1 in both, so the value is 204. The red variant puts that value
    // in the red channel alone, with green and blue 0, and alpha is 255 in both variants.
    const struct
    {
        int i, j;
        bool bRed;
        std::array<uint8_t, 4> m_aTexel;
    } aTexels[] = {{0, 0, false, {204, 204, 204, 255}}, {0, 2, false, {255, 255, 255, 255}},
                   {3, 1, true, {255, 0, 0, 255}},      {63, 63, true, {204, 0, 0, 255}}};
    for (const auto &c : aTexels)
    {
        Mattecoat::CheckerTexel(c.i, c.j, c.bRed, aTexel);
        EXPECT_EQ((std::array<uint8_t, 4>{aTexel[0], aTexel[1], aTexel[2], aTexel[3]}), c.m_aTexel) << c.i << "," << c.j;
    }
}

TEST(Mattecoat, ShowsTheLayerOrTheRedCheckerLitByTheScenesLights)
{
    KALVEX_REQUIRE_VIEW();
    SoloQuad q;
    ASSERT_NE(q.pMaterial, nullptr);
    q.AddDirectionalLight();
    Kernel()->Preferences()->m_bFlatLighting = true;

    // Unlit: the red checker's own texels.
    const QRgb iChecker = q.Centre();
    EXPECT_TRUE(IsCheckerRed(iChecker)) << std::hex << iChecker;
    // The option works the opposite way from the preference: it is left out while flat lighting is
    // on and passed while it is off.
    EXPECT_TRUE(q.pMaterial->CompilerOptions().isEmpty());
    EXPECT_NE(q.pMaterial->BackgroundTextureName(), 0u);
    EXPECT_NE(q.pMaterial->MissingTileTextureName(), 0u);
    // The light gets its record even in the unlit mode.
    EXPECT_EQ(q.pMaterial->LightRecordCount(), 1);

    q.ShowLayer("<64,blue,opaque,8>");
    // Unlit, the colour reaches the screen unchanged, so the comparison can be exact.
    EXPECT_EQ(q.Centre(), qRgb(0, 0, 255));

    // Lit: the light facing the square gives the layer at most its full colour; with the
    // light switch off every light is black and so is the layer.
    Kernel()->Preferences()->m_bFlatLighting = false;
    // Only a lower bound is checked for blue, since its strength depends on the light. Red must
    // stay 0: the checker showing through would raise it.
    const QRgb iLit = q.Centre();
    EXPECT_EQ(q.pMaterial->CompilerOptions(), QStringList{QStringLiteral("-DKV_FLATSHADING")});
    EXPECT_EQ(qRed(iLit), 0);
    EXPECT_GT(qBlue(iLit), 20) << std::hex << iLit;
    // The switch acts through the light's colour: the structure stays in the effect with its rgb
    // at 0, which turns the lit layer black.
    Kernel()->Preferences()->m_bLightOn = false;
    EXPECT_EQ(q.Centre(), qRgb(0, 0, 0));
    const EffectParameter *pColor = q.Parameter(QStringLiteral("newLights[0].color"));
    ASSERT_NE(pColor, nullptr);
    ASSERT_EQ(pColor->m_aFloats.size(), 4u);
    EXPECT_EQ(pColor->m_aFloats[0] + pColor->m_aFloats[1] + pColor->m_aFloats[2], 0.0f);
    EXPECT_EQ(pColor->m_aFloats[3], 1.0f) << "alpha kept";
}

TEST(Mattecoat, LightStructuresFollowTheScenesLights)
{
    KALVEX_REQUIRE_VIEW();
    SoloQuad q;
    ASSERT_NE(q.pMaterial, nullptr);
    // The first draw loads the effect; before it there would be no parameters to read.
    q.Centre();
    EXPECT_EQ(q.pMaterial->LightRecordCount(), 0);
    const EffectParameter *pCount = q.Parameter(QStringLiteral("newLightsCount"));
    ASSERT_NE(pCount, nullptr);
    EXPECT_EQ(pCount->m_iInteger, 0) << "no light: an empty array";

    DirectionalLight *pLocked = q.AddDirectionalLight();
    pLocked->SetLockedToCamera(true);
    q.f.m_cScene.m_pScene->AddLight(new PointLight(), nullptr);
    q.f.m_cScene.m_pScene->AddLight(new SpotLikeLight(), nullptr);
    q.Centre();
    // The spot-like light counts too: it keeps its place in the array although its type is
    // unknown, so index i in the effect stays light i of the scene.
    ASSERT_EQ(q.pMaterial->LightRecordCount(), 3);
    EXPECT_EQ(q.Parameter(QStringLiteral("newLightsCount"))->m_iInteger, 3);
    const int aTypes[] = {0, 1, -1};
    for (int i = 0; i < 3; ++i)
    {
        const EffectParameter *pType = q.Parameter(QStringLiteral("newLights[%1].type").arg(i));
        ASSERT_NE(pType, nullptr) << i;
        EXPECT_EQ(pType->m_iInteger, aTypes[i]) << "light " << i;
        const Mattecoat::LightParameters *pRecord = q.pMaterial->LightRecord(i);
        ASSERT_NE(pRecord, nullptr);
        // The record holds parameter indices into the material. A valid one leads to an attribute,
        // which must be hidden because the scene's light sets the colour, not the user.
        EXPECT_GE(pRecord->m_iColor, 0);
        ASSERT_NE(q.pMaterial->AttributeByParameterIndex(pRecord->m_iColor), nullptr);
        EXPECT_FALSE(q.pMaterial->AttributeByParameterIndex(pRecord->m_iColor)->Visible());
    }
    // The locked light's direction: (0, 0, 1) through its camera matrix, normalised.
    const Vector cExpected = pLocked->LockedToCameraMatrix().Transform(Vector(0.0f, 0.0f, 1.0f), 1.0f).Normalized();
    // For a directional light the position parameter carries the direction.
    const EffectParameter *pDirection = q.Parameter(QStringLiteral("newLights[0].position"));
    ASSERT_NE(pDirection, nullptr);
    ASSERT_GE(pDirection->m_aFloats.size(), 3u);
    EXPECT_NEAR(pDirection->m_aFloats[0], cExpected.x, 1e-5f);
    EXPECT_NEAR(pDirection->m_aFloats[1], cExpected.y, 1e-5f);
    EXPECT_NEAR(pDirection->m_aFloats[2], cExpected.z, 1e-5f);
}

TEST(Mattecoat, ABrokenEffectIsLoggedAndDrawingGoesOnAndTheCheckersEndWithTheMaterial)
{
    KALVEX_REQUIRE_VIEW();
    SoloQuad q;
    ASSERT_NE(q.pMaterial, nullptr);
    q.Centre();
    // The names are noted while the effect still works, to be compared with the state after the
    // failed load and after deletion.
    const uint32_t aNames[2] = {q.pMaterial->BackgroundTextureName(), q.pMaterial->MissingTileTextureName()};

    QTemporaryDir cFolder;
    QByteArray aText = "#ifdef KV_FRAGMENT\nvoid main() { gl_FragColor = ; }\n#endif\n";
    const QString sBroken = cFolder.filePath(QStringLiteral("Broken.bin"));
    // The text is coded in place under a key made from the file name, so the name given here has
    // to match that of the file written below. The log check further down looks for the plain
    // text, which shows that the loader turned it back.
    detail::CgCode(detail::CgKeyName("Broken.bin"), aText.data(), size_t(aText.size()));
    QFile cFile(sBroken);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aText);
    cFile.close();
    LogCapture cLog;
    // Setting the path silently does not bring in the new file by itself; the preference flipped
    // on the next line changes the compiler options and so causes the load.
    q.pMaterial->EffectFile().SetValue(sBroken, Attribute::tfSilent);
    Kernel()->Preferences()->m_bFlatLighting = !Kernel()->Preferences()->m_bFlatLighting; // reloads
    q.Centre();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Failed Program: "))) << cLog.Text().toStdString();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("gl_FragColor = ;")));
    // A second draw after the failure, to show that the material can be drawn again while its
    // effect is broken.
    q.Centre();

    // Both glIsTexture and the deletion of the textures need the view's context to be current.
    q.f.m_pView->makeCurrent();
    auto &gl = *detail::CurrentGLFunctions();
    // The failed load must leave the checker textures alone; they end only with the material.
    for (uint32_t iName : aNames)
        EXPECT_TRUE(gl.glIsTexture(iName));
    q.pGeometry->SetMaterialOverride(nullptr);
    delete q.pMaterial;
    // Keeps the destructor of SoloQuad from deleting the material a second time.
    q.pMaterial = nullptr;
    for (uint32_t iName : aNames)
        EXPECT_FALSE(gl.glIsTexture(iName));
    q.f.m_pView->doneCurrent();
}

TEST(Mattecoat, APaintLayerAloneOnTheMeshIsKeptAsAPicture)
{
    KALVEX_REQUIRE_VIEW();
    SoloQuad q(256);
    ASSERT_NE(q.pMaterial, nullptr);
    q.AddDirectionalLight();
    // One green layer alone on the lit square.
    TextureSet *pLayer = q.ShowLayer("<64,green,opaque,8>");
    q.Centre();
    ASSERT_NE(pLayer, nullptr);
    q.f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cImage = q.f.Paint();
    // The path is relative to the working directory of the test run.
    QDir().mkpath(QStringLiteral("output"));
    EXPECT_TRUE(cImage.save(QStringLiteral("output/mattecoat-solo.png")));
    const QRgb iCentre = cImage.pixel(128, 128);
    // The margin of 20 rules out the red checker as well as a grey or black pixel, whose red and
    // green are equal.
    EXPECT_GT(qGreen(iCentre), qRed(iCentre) + 20) << std::hex << iCentre;
}

// The spider of Debian's test models (skipped where it is not installed) under the solo
// material, its own texture as the layer shown alone: the picture is kept as test output.
TEST(Mattecoat, TheSpidersTextureAloneOnTheSpiderIsKeptAsAPicture)
{
    KALVEX_REQUIRE_VIEW();
    const QString sFolder = QStringLiteral("/usr/share/assimp/models/OBJ/");
    ObjModel cSpider;
    // The file is read only if it exists, and a failed read skips the test in the same way.
    if (!QFileInfo::exists(sFolder + QLatin1String("spider.obj")) || !cSpider.Read(sFolder + QLatin1String("spider.obj")))
        GTEST_SKIP() << "no spider.obj";
    SoloQuad q(256);
    ASSERT_NE(q.pMaterial, nullptr);
    q.pGeometry->SetMaterialOverride(nullptr);
    auto *pSpider = new XGeometry();
    // The level's ownership passes to the geometry through release().
    pSpider->AddLevel(cSpider.Level().release(), false);
    q.f.m_cScene.m_pScene->AddGeometry(pSpider, nullptr);
    auto *pPlacement = dynamic_cast<XTransformation *>(pSpider->Transformation());
    ASSERT_NE(pPlacement, nullptr);
    // Brings the model to a size of 260 units whatever its own: a model of size 520 would be
    // scaled by 0.5.
    const float fScale = 260.0f / cSpider.m_fSize;
    pPlacement->SetScale(Vector(fScale, fScale, fScale));
    // The fixture's square is moved far off along z so that it does not cut through the spider.
    q.pGeometry->Transformation()->SetPosition(Vector(0.0f, 0.0f, -1000.0f));
    pSpider->SetMaterialOverride(q.pMaterial);
    q.AddDirectionalLight();
    // The temporary byte array lives until the end of the full expression, so the pointer is valid
    // throughout the call.
    q.ShowLayer((sFolder + QLatin1String("SpiderTex.jpg")).toLatin1().constData());
    q.Centre();
    q.f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cImage = q.f.Paint();
    QDir().mkpath(QStringLiteral("output"));
    EXPECT_TRUE(cImage.save(QStringLiteral("output/mattecoat-spider.png")));
    // The destructor of SoloQuad takes the material off its own square only, so the spider has to
    // let go of it here, before the material is deleted.
    pSpider->SetMaterialOverride(nullptr);
}
