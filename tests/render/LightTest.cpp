/*
 * Checks what lights do when they are made, edited, locked to the camera, shown and destroyed. The
 * reaction tests add lights to a LightScene and compare two records across an edit: the view's
 * redraw count and the attributes noted by the light's transformation. Edits through SetValue(...,
 * 0) set off these reactions, while tfSilent stores a value without them. The camera tests depend
 * on their order: place the light, lock it, move the camera, then unlock. Where an XLight is made
 * without a scene, a ServiceFixture is declared first so that it is torn down after the light.
 */
#include "LightTestSupport.h"

#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Manipulator.h"
#include "Texture.h"
#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"
#include "support/ExpectError.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;
using test::LightScene;

namespace {

/// A light class that supplies none of the interface.
class BareLight : public kalvex::Light
{
};

// The parameter is a copy, so Invert() can work in place while the caller's matrix keeps its
// value.
Matrix InverseOf(Matrix c)
{
    c.Invert();
    return c;
}

} // namespace

TEST(Light, TheBaseRaisesForTheSlotsItCannotAnswerAndIsNeutralElsewhere)
{
    BareLight cBare;
    Light &c = cBare;
    // Each row pairs a slot's name with a call to it. The name becomes part of the expected text,
    // kalvex::Light::Diffuse for the first row, so it has to match the method's spelling.
    const std::pair<const char *, std::function<void()>> aRaising[] = {
        {"Diffuse", [&] { c.Diffuse(); }},
        {"SetDiffuse", [&] { c.SetDiffuse(Color()); }},
        {"Intensity", [&] { c.Intensity(); }},
        {"SetIntensity", [&] { c.SetIntensity(0.5f); }},
        {"IsLockedToCamera", [&] { c.IsLockedToCamera(); }},
        {"SetLockedToCamera", [&] { c.SetLockedToCamera(true); }},
        {"Render", [&] { c.Render(); }},
        {"GetManipulator", [&] { c.GetManipulator(); }},
        {"ValidateShadowMap", [&] { c.ValidateShadowMap(); }},
        {"ShadowMatrix", [&] { c.ShadowMatrix(); }},
        {"SetAttenuation", [&] { c.SetAttenuation(0.5f); }},
        {"LockedToCameraMatrix", [&] { c.LockedToCameraMatrix(); }},
    };
    for (const auto &cSlot : aRaising)
        test::ExpectNotOverridden(cSlot.second, QStringLiteral("kalvex::Light::") + QLatin1String(cSlot.first),
                                  QStringLiteral("Light"));
    // These slots answer without an override, so a kind of light with no shadow map and no image
    // can leave them alone.
    EXPECT_EQ(c.ShadowDepthMap(), nullptr);
    EXPECT_FALSE(c.CastShadow());
    EXPECT_EQ(c.ShadowBias(), 0.0f);
    EXPECT_EQ(c.Type(), Light::ltDirectional);
    EXPECT_EQ(c.Attenuation(), 0.0f);
    EXPECT_EQ(c.HDRImage(), nullptr);
    EXPECT_EQ(c.HDRImageFilename(), nullptr);
}

TEST(XLight, ANewLightHasItsAttributesInOrderWithTheirDefaults)
{
    // Locals are destroyed in reverse order, so the services outlive pNode. They have to, because
    // a light's destructor reports to the properties dialogs, which belong to the fixture.
    test::ServiceFixture cServices;
    std::unique_ptr<Node> pNode(Light::CreateInstances(1));
    auto *pLight = dynamic_cast<XLight *>(pNode.get());
    ASSERT_NE(pLight, nullptr);
    EXPECT_EQ(pLight->RuntimeClass()->Name(), QStringLiteral("XLight"));
    EXPECT_EQ(pLight->Name(), QStringLiteral("Light"));

    const char *aOrder[] = {"Diffuse",          "Intensity",  "Light Decay",    "Scale",
                            "Locked To Camera", "Show Manipulator", "Show Light", "Cast Shadows",
                            "Light Type",       "Depth Map Bias",   "Depth Map Resolution"};
    // Guards the index arithmetic below: the 11 names use indices 10 down to 0, with Diffuse at 10
    // and Depth Map Resolution at 0. More attributes are allowed, but they have to be older than
    // Diffuse and so sit at index 11 or above.
    ASSERT_GE(pLight->AttributeCount(), std::size(aOrder));
    for (unsigned i = 0; i < std::size(aOrder); ++i)
        // The node lists its attributes newest first.
        EXPECT_EQ(pLight->AttributeByIndex(int(std::size(aOrder) - 1 - i))->ID(), QString::fromLatin1(aOrder[i]));

    const Color cDiffuse = pLight->Diffuse();
    // Four channels of 1 add up to 4, so one comparison covers opaque white.
    EXPECT_EQ(cDiffuse.r + cDiffuse.g + cDiffuse.b + cDiffuse.a, 4.0f);
    EXPECT_FLOAT_EQ(pLight->Intensity(), 0.8f);
    EXPECT_EQ(pLight->Attenuation(), 0.0f);
    EXPECT_EQ(pLight->m_fScale.Value(), 1.0f);
    EXPECT_FALSE(pLight->IsLockedToCamera());
    EXPECT_FALSE(pLight->m_bShowManipulator.Value());
    EXPECT_FALSE(pLight->m_bShowLight.Value());
    EXPECT_FALSE(pLight->CastShadow());
    EXPECT_EQ(pLight->m_iLightType.Value(), 0);
    EXPECT_FALSE(pLight->m_iLightType.Visible());
    EXPECT_EQ(pLight->ShadowBias(), 6.0f);
    // The value is an index into the list of sizes, which double from 64: index 3 gives 64 * 2^3 =
    // 512, and the last index, 6, gives 4096.
    EXPECT_EQ(pLight->m_iDepthMapResolution.Value(), 3);
    EXPECT_EQ(pLight->ShadowMapSide(), 512);
    ASSERT_EQ(pLight->m_iDepthMapResolution.ItemCount(), 7u);
    EXPECT_EQ(pLight->m_iDepthMapResolution.Item(0), QStringLiteral("64 x 64"));
    EXPECT_EQ(pLight->m_iDepthMapResolution.Item(6), QStringLiteral("4096 x 4096"));
    // The three members have different attribute classes. The casts give the braced list one
    // element type, without which the loop would not compile.
    for (const Attribute *pShadow : {static_cast<const Attribute *>(&pLight->m_bCastShadows),
                                     static_cast<const Attribute *>(&pLight->m_fDepthMapBias),
                                     static_cast<const Attribute *>(&pLight->m_iDepthMapResolution)})
        EXPECT_EQ(pShadow->Category(), QStringLiteral("Shadows"));
    EXPECT_TRUE(pLight->CameraMatrix().IsIdentity());
    EXPECT_TRUE(pLight->ShadowMatrix().IsIdentity());
    EXPECT_EQ(pLight->Info(), QStringLiteral("Intensity: 0.80"));
    EXPECT_EQ(pLight->Type(), Light::ltDirectional);
    EXPECT_EQ(pLight->HDRImageFilename(), nullptr);
}

TEST(XLight, SettersStoreQuietlyWhileEditsReactAndReachTheTransformation)
{
    LightScene f;
    XLight *pLight = f.Add<XLight>();
    auto &cTransformation = LightScene::TransformationOf(*pLight);

    // The setters only store: no redraw is asked for and the transformation hears nothing. The
    // same attributes changed through SetValue(..., 0) further down do both.
    pLight->SetIntensity(0.5f);
    pLight->SetDiffuse(Color(0.5f, 0.5f, 0.5f, 1.0f));
    pLight->SetAttenuation(0.25f);
    EXPECT_EQ(pLight->Intensity(), 0.5f);
    EXPECT_EQ(pLight->Attenuation(), 0.25f);
    EXPECT_EQ(f.m_cView.m_iRedraws, 0);
    EXPECT_TRUE(cTransformation.m_aHeard.empty());

    // One edit per row: the attribute and the redraws it causes.
    struct Case
    {
        std::function<void()> m_fEdit;
        const Attribute *m_pAttribute;
        int m_iRedraws;
    };
    // The rows run in order on one light and build on each other. Scale comes twice: while the
    // light itself is not shown, its change redraws nothing, but after the row that turns on
    // m_bShowLight it costs one redraw. Moving that row would break the expected counts.
    const Case aCases[] = {
        {[&] { pLight->m_fIntensity.SetValue(0.7f, 0); }, &pLight->m_fIntensity, 1},
        {[&] { pLight->m_cDiffuse.SetValue(Color(1.0f, 0.0f, 0.0f, 1.0f), 0); }, &pLight->m_cDiffuse, 1},
        {[&] { pLight->m_fDecay.SetValue(0.5f, 0); }, &pLight->m_fDecay, 1},
        {[&] { pLight->m_fDepthMapBias.SetValue(2.0f, 0); }, &pLight->m_fDepthMapBias, 1},
        {[&] { pLight->m_bCastShadows.SetValue(true, 0); }, &pLight->m_bCastShadows, 1},
        {[&] { pLight->m_fScale.SetValue(2.0f, 0); }, &pLight->m_fScale, 0},
        {[&] { pLight->m_bShowLight.SetValue(true, 0); }, &pLight->m_bShowLight, 1},
        {[&] { pLight->m_fScale.SetValue(3.0f, 0); }, &pLight->m_fScale, 1},
    };
    for (size_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE(i);
        // Redraws add up over the rows, so only the difference counts. The heard list is emptied
        // instead, so that its single entry must come from this row's edit. Even the scale edit
        // that redraws nothing has to reach the transformation.
        const int iBefore = f.m_cView.m_iRedraws;
        cTransformation.m_aHeard.clear();
        aCases[i].m_fEdit();
        EXPECT_EQ(f.m_cView.m_iRedraws - iBefore, aCases[i].m_iRedraws);
        ASSERT_EQ(cTransformation.m_aHeard.size(), 1u);
        EXPECT_EQ(cTransformation.m_aHeard[0], aCases[i].m_pAttribute);
    }
}

TEST(XLight, LightTypeHidesLockAndDecayAndTheManipulatorFollowsTheType)
{
    LightScene f;
    XLight *pLight = f.Add<XLight>();
    // Set silently, so the light does not react to the lock itself. The lock is there only to show
    // that the change of type below clears it as well as hiding it.
    pLight->m_bLockedToCamera.SetValue(true, Attribute::tfSilent);

    pLight->m_iLightType.SetValue(1, 0);
    EXPECT_FALSE(pLight->m_bLockedToCamera.Value());
    EXPECT_FALSE(pLight->m_bLockedToCamera.Visible());
    EXPECT_FALSE(pLight->m_fDecay.Visible());
    EXPECT_EQ(pLight->Type(), Light::ltPoint);

    pLight->m_bShowManipulator.SetValue(true, 0);
    Manipulator *pManipulator = pLight->GetManipulator();
    ASSERT_NE(pManipulator, nullptr);
    EXPECT_EQ(pManipulator->Target(), pLight->Transformation());
    EXPECT_EQ(pManipulator->Mode(), 0);
    EXPECT_EQ(pManipulator->Size(), 50.0f);
    EXPECT_EQ(pManipulator->StartHandle(), Manipulator::None);
    EXPECT_EQ(pManipulator->Previous(), nullptr);

    // Going back to type 0 shows the lock and the decay again, the reverse of what type 1 did.
    pLight->m_iLightType.SetValue(0, 0);
    EXPECT_TRUE(pLight->m_bLockedToCamera.Visible());
    EXPECT_TRUE(pLight->m_fDecay.Visible());
    // The manipulator is fetched again rather than read through pManipulator, so the check holds
    // whether the change of type alters the old one or makes another.
    ASSERT_NE(pLight->GetManipulator(), nullptr);
    EXPECT_EQ(pLight->GetManipulator()->Mode(), 2);

    pLight->m_bShowManipulator.SetValue(false, 0);
    EXPECT_EQ(pLight->GetManipulator(), nullptr);
}

TEST(XLight, TheKindsMakeTheirManipulatorInTheirMode)
{
    LightScene f;
    // The expected modes are 2 for the directional and image-based kinds and 0 for the point
    // light, matching what a plain XLight gives for its light types 0 and 1.
    const std::pair<XLight *, int> aCases[] = {
        {f.Add<DirectionalLight>(), 2}, {f.Add<PointLight>(), 0}, {f.Add<IBLLight>(), 2}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.first->RuntimeClass()->Name().toStdString());
        // Taken inside the loop because the three lights share one view, whose count keeps
        // growing. Showing a manipulator must add exactly one redraw.
        const int iBefore = f.m_cView.m_iRedraws;
        cCase.first->m_bShowManipulator.SetValue(true, 0);
        ASSERT_NE(cCase.first->GetManipulator(), nullptr);
        EXPECT_EQ(cCase.first->GetManipulator()->Mode(), cCase.second);
        EXPECT_EQ(cCase.first->GetManipulator()->Target(), cCase.first->Transformation());
        EXPECT_EQ(f.m_cView.m_iRedraws - iBefore, 1);
        EXPECT_TRUE(cCase.first->Render());
    }
}

TEST(XLight, UnlockingBakesTheCameraMotionIntoTheTransformation)
{
    LightScene f;
    XLight *pLight = f.Add<XLight>();
    XTransformation &cLight = *pLight->TransformationImpl();
    cLight.SetPosition(Vector(10.0f, 20.0f, 30.0f));
    cLight.SetRotation(Vector(0.0f, 30.0f, 0.0f));
    // Both matrices are copied before the lock and before the camera moves, since the expected
    // result at the end is worked out from these old placements.
    const Matrix cOld = cLight.LocalToWorldMatrix();
    const Matrix cOldCamera = f.CameraTransformation().LocalToWorldMatrix();

    // Locking with the current value does nothing; with a new one it stores the camera.
    pLight->SetLockedToCamera(false);
    EXPECT_TRUE(pLight->CameraMatrix().IsIdentity());
    pLight->SetLockedToCamera(true);
    test::ExpectMatrixNear(pLight->CameraMatrix(), cOldCamera, 1e-4f);

    // The camera moves by (40, -5, -20), from (0, 0, 500) to (40, -5, 480). The target gets the
    // same x and y, so the camera still looks along -z and its turn is unchanged.
    f.m_pCamera->SetPosition(Vector(40.0f, -5.0f, 480.0f));
    f.m_pCamera->SetTarget(Vector(40.0f, -5.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    const Matrix cNewCamera = f.CameraTransformation().LocalToWorldMatrix();
    // While locked, the placement follows the camera's turn (here none) without moving.
    test::ExpectMatrixNear(pLight->LockedToCameraMatrix(), cOld, 1e-3f);

    // Read after the camera has moved, so that any redraws from the move are left out and only the
    // unlocking is counted.
    const int iBefore = f.m_cView.m_iRedraws;
    pLight->SetLockedToCamera(false);
    EXPECT_EQ(f.m_cView.m_iRedraws - iBefore, 1);
    // The light's old placement is taken into the old camera's space and out again through the new
    // camera. Matrices apply from left to right here, with the translation in row 3, so the order
    // of the factors matters. As the camera did not turn, the product only adds its motion: x goes
    // from 10 to 10 + 40 = 50.
    test::ExpectMatrixNear(cLight.LocalToWorldMatrix(), cOld * InverseOf(cOldCamera) * cNewCamera, 1e-3f);
    EXPECT_NEAR(cLight.LocalToWorldMatrix()(3, 0), 50.0f, 1e-3f);
}

TEST(XLight, UnlockingADirectionalLightKeepsOnlyItsTurnAndAPointLightOnlyItsPosition)
{
    LightScene f;
    DirectionalLight *pDirectional = f.Add<DirectionalLight>();
    PointLight *pPoint = f.Add<PointLight>();
    for (XLight *pLight : {static_cast<XLight *>(pDirectional), static_cast<XLight *>(pPoint)})
    {
        pLight->TransformationImpl()->SetPosition(Vector(10.0f, 20.0f, 30.0f));
        pLight->TransformationImpl()->SetScale(Vector(2.0f, 2.0f, 2.0f));
        // The lock goes through a reacting edit and must come before the camera moves, because the
        // motion that unlocking applies is measured from the camera stored at this point.
        pLight->m_bLockedToCamera.SetValue(true, 0);
    }
    // The camera swings a quarter turn about y around the origin.
    f.m_pCamera->SetPosition(Vector(500.0f, 0.0f, 0.0f));
    f.m_pCamera->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    for (XLight *pLight : {static_cast<XLight *>(pDirectional), static_cast<XLight *>(pPoint)})
        pLight->m_bLockedToCamera.SetValue(false, 0);

    const XTransformation &cDirectional = *pDirectional->TransformationImpl();
    // Row 3 holds the translation and row 2 the image of the z axis. The position of (10, 20, 30)
    // is gone after unlocking: a directional light ends up at the origin and keeps just its turn
    // and scale.
    const Matrix cD = cDirectional.LocalToWorldMatrix();
    test::ExpectNear(Vector(cD(3, 0), cD(3, 1), cD(3, 2)), Vector(0.0f, 0.0f, 0.0f), 1e-4f);
    // The light's +z turned with the camera, from +z to +x, and its scale stayed 2.
    test::ExpectNear(Vector(cD(2, 0), cD(2, 1), cD(2, 2)), Vector(2.0f, 0.0f, 0.0f), 1e-3f);
    test::ExpectNear(cDirectional.m_cScale.Value(), Vector(2.0f, 2.0f, 2.0f), 1e-4f);
    // The refreshed angles give the same turn back.
    const auto ExpectTurnToX = [](const Vector &cDegrees) {
        // Different sets of angles can describe the same turn, so the test rebuilds the matrix and
        // looks at where +z ends up instead of comparing angles.
        Matrix cTurn;
        // FromEuler takes radians while Rotation() gives degrees, hence the factor: 90 degrees
        // become about 1.5708.
        cTurn.FromEuler(cDegrees * (3.14159265f / 180.0f));
        test::ExpectNear(Vector(cTurn(2, 0), cTurn(2, 1), cTurn(2, 2)), Vector(1.0f, 0.0f, 0.0f), 1e-4f);
    };
    ExpectTurnToX(cDirectional.Rotation());

    const XTransformation &cPoint = *pPoint->TransformationImpl();
    // The stored position stays at (10, 20, 30). Carried around the origin with the camera's
    // quarter turn, it would have become (30, 20, -10). The angles do take the turn, as the next
    // check shows.
    test::ExpectNear(cPoint.m_cTranslate.Value(), Vector(10.0f, 20.0f, 30.0f), 1e-4f);
    ExpectTurnToX(cPoint.Rotation());
    test::ExpectNear(cPoint.m_cScale.Value(), Vector(2.0f, 2.0f, 2.0f), 1e-4f);
}

TEST(XLight, ALockedLightStoresTheCameraWhenAskedBeforeAnyWasStored)
{
    LightScene f;
    XLight *pLight = f.Add<XLight>();
    pLight->m_bLockedToCamera.SetValue(true, Attribute::tfSilent);
    // This has to be read before IsLockedToCamera(). The silent edit stored no camera, and it is
    // the query itself that fills in the matrix when it finds the light locked without one.
    EXPECT_TRUE(pLight->CameraMatrix().IsIdentity());
    EXPECT_TRUE(pLight->IsLockedToCamera());
    test::ExpectMatrixNear(pLight->CameraMatrix(), f.CameraTransformation().LocalToWorldMatrix(), 1e-5f);
}

TEST(LightKinds, EachKindStartsWithItsOwnAttributes)
{
    test::ServiceFixture cServices;
    DirectionalLight cDirectional;
    PointLight cPoint;
    IBLLight cImage;
    for (XLight *pLight : {static_cast<XLight *>(&cDirectional), static_cast<XLight *>(&cPoint),
                           static_cast<XLight *>(&cImage)})
    {
        SCOPED_TRACE(pLight->RuntimeClass()->Name().toStdString());
        // A light constructed directly is called "Light 01", while the one from CreateInstances(1)
        // in the earlier test is plain "Light".
        EXPECT_EQ(pLight->Name(), QStringLiteral("Light 01"));
        EXPECT_FALSE(pLight->CastShadow());
        EXPECT_EQ(pLight->m_iDepthMapResolution.ItemCount(), 7u);
        EXPECT_EQ(pLight->ShadowMapSide(), 512);
        EXPECT_FALSE(pLight->IsLockedToCamera());
        EXPECT_TRUE(pLight->CameraMatrix().IsIdentity());
    }
    EXPECT_EQ(cDirectional.Type(), Light::ltDirectional);
    // This kind hides its decay, unlike a plain XLight of type 0, which shows it.
    EXPECT_FALSE(cDirectional.m_fDecay.Visible());
    EXPECT_TRUE(cDirectional.m_bCastShadows.Visible());
    EXPECT_TRUE(cDirectional.m_iDepthMapResolution.Visible());

    EXPECT_EQ(cPoint.Type(), Light::ltPoint);
    EXPECT_TRUE(cPoint.m_fDecay.Visible());
    EXPECT_FALSE(cPoint.m_bLockedToCamera.Visible());
    for (const Attribute *pShadow : {static_cast<const Attribute *>(&cPoint.m_bCastShadows),
                                     static_cast<const Attribute *>(&cPoint.m_fDepthMapBias),
                                     static_cast<const Attribute *>(&cPoint.m_iDepthMapResolution)})
        EXPECT_FALSE(pShadow->Visible());
    // Whatever its attributes say, a point light casts no shadow.
    cPoint.m_bCastShadows.SetValue(true, 0);
    EXPECT_FALSE(cPoint.CastShadow());
    EXPECT_EQ(cPoint.ShadowDepthMap(), nullptr);

    EXPECT_EQ(cImage.Type(), Light::ltImageBased);
    EXPECT_FALSE(cImage.m_bShowLight.Visible());
    EXPECT_FALSE(cImage.m_cDiffuse.Visible());
    EXPECT_EQ(cImage.ShadowDepthMap(), nullptr);
    // The name comes back as a pointer, which the base class leaves null, so it is asserted before
    // the next line dereferences it.
    ASSERT_NE(cImage.HDRImageFilename(), nullptr);
    EXPECT_EQ(*cImage.HDRImageFilename(), QStringLiteral("Textures/Lightprobes/kalvex3PointDefault.tif"));
    EXPECT_TRUE(cImage.m_sImageFile.MustExist());
    // Just the start is compared, so the list of file patterns after the bracket can change
    // without breaking the test.
    EXPECT_TRUE(cImage.m_sImageFile.Filter().startsWith(QStringLiteral("All image files (")));
    EXPECT_EQ(cImage.Info(), QStringLiteral("Intensity: 0.80"));
}

TEST(LightKinds, TheDefaultLightProbeShipsWithTheBuildAndReadsAsAnImage)
{
    test::ServiceFixture cServices;
    const QString sProbe = QDir(QStringLiteral(KALVEX_OUTPUT_DIR)).filePath(QString::fromLatin1(IBLLight::s_pDefaultProbe));
    // Checked on its own, so that a probe missing from the output folder is not mistaken for one
    // that cannot be read.
    ASSERT_TRUE(QFileInfo(sProbe).isFile());
    // Read by the concrete image class, linked in. Its name is read, not only its address:
    // a comparison of an address with null folds away, and the linker then drops the library.
    ASSERT_EQ(ImageStore::StaticClass()->Name(), QStringLiteral("ImageStore"));
    std::unique_ptr<Image> pProbe(Kernel()->LoadImage(sProbe));
    ASSERT_NE(pProbe, nullptr);
    EXPECT_EQ(pProbe->Width(), 64u);
    EXPECT_EQ(pProbe->Height(), 32u);
}

TEST(LightKinds, ReactionsDifferByKind)
{
    LightScene f;
    DirectionalLight *pDirectional = f.Add<DirectionalLight>();
    PointLight *pPoint = f.Add<PointLight>();
    IBLLight *pImage = f.Add<IBLLight>();
    struct Case
    {
        XLight *m_pLight;
        Attribute *m_pAttribute;
        std::function<void()> m_fEdit;
        int m_iRedraws;
        bool m_bPassedOn;
    };
    // Redraws and passing on are separate reactions. A directional light's decay reaches the
    // transformation without a redraw, while a new image file redraws the view and is kept from
    // the transformation. The depth map bias of a point light is passed on but draws nothing, as
    // such a light casts no shadow.
    const Case aCases[] = {
        {pDirectional, &pDirectional->m_fDecay, [&] { pDirectional->m_fDecay.SetValue(0.5f, 0); }, 0, true},
        {pDirectional, &pDirectional->m_iDepthMapResolution, [&] { pDirectional->m_iDepthMapResolution.SetValue(1, 0); }, 1, true},
        {pPoint, &pPoint->m_fDepthMapBias, [&] { pPoint->m_fDepthMapBias.SetValue(1.0f, 0); }, 0, true},
        {pPoint, &pPoint->m_fDecay, [&] { pPoint->m_fDecay.SetValue(0.5f, 0); }, 1, true},
        {pImage, &pImage->m_fIntensity, [&] { pImage->m_fIntensity.SetValue(0.5f, 0); }, 1, true},
        {pImage, &pImage->m_cDiffuse, [&] { pImage->m_cDiffuse.SetValue(Color(0.0f, 1.0f, 0.0f, 1.0f), 0); }, 0, true},
        {pImage, &pImage->m_sImageFile, [&] { pImage->m_sImageFile.SetValue(QStringLiteral("probe.tif"), 0); }, 1, false},
    };
    for (size_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE(i);
        auto &cTransformation = LightScene::TransformationOf(*aCases[i].m_pLight);
        cTransformation.m_aHeard.clear();
        const int iBefore = f.m_cView.m_iRedraws;
        aCases[i].m_fEdit();
        EXPECT_EQ(f.m_cView.m_iRedraws - iBefore, aCases[i].m_iRedraws);
        EXPECT_EQ(cTransformation.m_aHeard.size(), aCases[i].m_bPassedOn ? 1u : 0u);
    }
    // Without shadows, a new resolution makes no texture.
    EXPECT_EQ(pDirectional->ShadowMapSide(), 128);
    EXPECT_FALSE(pDirectional->CastShadow());
}

TEST(XLight, ALightLeavesTheOpenPropertiesDialogsWhenDestroyed)
{
    test::ServiceFixture cServices;
    for (XLight *pLight : {new XLight(), static_cast<XLight *>(new PointLight()), static_cast<XLight *>(new IBLLight())})
    {
        // The address is converted to Node * while the light is still alive. After the delete it
        // is compared but never dereferenced.
        Node *pNode = pLight;
        // Each light is destroyed with its manipulator switched on, so the destructor runs in that
        // state too.
        pLight->m_bShowManipulator.SetValue(true, 0);
        delete pLight;
        // back() needs a list that is not empty. Only the last entry is compared, so other targets
        // may be reported before the light.
        ASSERT_FALSE(cServices.m_cDialogs.m_aRemovedTargets.empty());
        EXPECT_EQ(cServices.m_cDialogs.m_aRemovedTargets.back(), pNode);
    }
}
