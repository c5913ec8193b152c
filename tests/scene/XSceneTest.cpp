/*
 * Exercises XScene through real scene nodes and checks both the scene's answers and what the
 * recording services around it were told. Most tests start from a SceneFixture, which holds a
 * scene together with its services; the tests for construction and destruction use a
 * ServiceFixture and make their scenes themselves. Where the order of events matters, listener and
 * interface write into one shared list of strings. Interface, view hooks and class registry are
 * global state, so a test that installs something there puts the former state back, before its
 * checks where it can.
 */
#include "Camera.h"
#include "ClassDesc.h"
#include "Material.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "foundation/XTransformation.h"
#include "render/XCamera.h"
#include "render/XLight.h"
#include "scene/NodeListWalk.h"
#include "scene/SceneViewHooks.h"
#include "scene/SceneTestSupport.h"
#include "support/ClassRegistryScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A material whose transparency the test chooses.
class TintMaterial : public Material
{
public:
    explicit TintMaterial(float fTransparency) : m_fTransparency(fTransparency) {}
    float Transparency() const override { return m_fTransparency; }
    // Handed out as given, without clamping, so that a test can also choose NaN.
    float m_fTransparency;
};

/// A camera of a plug-in, not the framework's.
class OtherCamera : public Camera
{
};

/// A cube from (-1, -1, -1) to (1, 1, 1).
PlainMesh CenteredCube()
{
    PlainMesh m = Cube();
    // Doubling and subtracting one takes 0 to -1 and 1 to 1, so the cube lies evenly about the
    // origin and a rotation turns it about its own centre.
    for (Vector &cPosition : m.m_aPositions)
        cPosition = Vector(cPosition.x * 2 - 1, cPosition.y * 2 - 1, cPosition.z * 2 - 1);
    return m;
}

/// The interface's calls, with what the scene held at the time, in the list of happenings.
class OrderedInterface : public RecordingInterface
{
public:
    // The list, the scene and the geometry are kept by reference and must outlive this object.
    // Passing the list that a GateListener also writes to puts the events of both into one order.
    OrderedInterface(std::vector<std::string> &aHeard, XScene &cScene, XGeometry &cGeometry)
        : m_aHeard(aHeard), m_cScene(cScene), m_cGeometry(cGeometry)
    {
    }
    void SelectGeometry(Geometry *pGeometry, bool bSelect, bool bMakeActive) override
    {
        // The comparison prints as 1 or 0, so "listed 1" means that the scene still lists the
        // geometry while it is being deselected.
        m_aHeard.push_back("deselect, listed " + std::to_string(m_cScene.GeometryIndex(&m_cGeometry) >= 0));
        // The base class still has to record the call, because the test reads m_aSelects
        // afterwards.
        RecordingInterface::SelectGeometry(pGeometry, bSelect, bMakeActive);
    }
    void ClearCursorHits() override
    {
        // Count and parent are read at the moment of the call, which shows whether the geometry
        // was already unlinked when the hits were cleared.
        m_aHeard.push_back("clear hits, count " + std::to_string(m_cScene.GeometryCount()) + ", parent " +
                           std::to_string(m_cGeometry.Parent() != nullptr));
    }

    std::vector<std::string> &m_aHeard;
    XScene &m_cScene;
    XGeometry &m_cGeometry;
};

/// The levels the view was asked to draw, by geometry name, in order.
std::vector<QString> &DrawnLevels()
{
    // A static list, because the draw hook is a lambda without captures and cannot reach a test's
    // local variables. It outlives the test, so whoever uses it clears it first.
    static std::vector<QString> s_aDrawn;
    return s_aDrawn;
}

} // namespace

TEST(XScene, NewSceneIsEmptyAndTakesTheNextSceneNumber)
{
    ServiceFixture cServices;
    XScene cFirst;
    // Both scenes are alive at once and nothing may create another between them, or the numbers
    // would differ by more than one.
    XScene cTemporary;
    EXPECT_EQ(cTemporary.SceneNumber(), cFirst.SceneNumber() + 1);
    EXPECT_TRUE(cFirst.FileName().isEmpty());
    EXPECT_EQ(cFirst.ActiveCamera(), nullptr);
    EXPECT_EQ(cFirst.ActiveLight(), nullptr);
    EXPECT_EQ(cFirst.EditedCurve(), nullptr);
    EXPECT_EQ(cFirst.CameraCount(), 0u);
    EXPECT_EQ(cFirst.LightCount(), 0u);
    EXPECT_EQ(cFirst.GeometryCount(), 0u);
    EXPECT_EQ(cFirst.CurveCount(), 0u);
    EXPECT_FALSE(cFirst.Dirty());
    // Has to stop the test on null, since the next line dereferences the result of the same
    // lookup.
    ASSERT_NE(cFirst.AttributeByID(QStringLiteral("Active Camera")), nullptr);
    EXPECT_EQ(cFirst.AttributeByID(QStringLiteral("Active Camera"))->Name(), QStringLiteral("Active Camera"));
    EXPECT_EQ(cFirst.AttributeByID(QStringLiteral("Active Light"))->Name(), QStringLiteral("Active Light"));
}

TEST(XScene, AddingCountsGeometriesOnceAndCamerasEveryTime)
{
    SceneFixture f;
    std::vector<std::string> aHeard;
    GateListener cListener(aHeard);

    XGeometry *pGeometry = f.AddGeometry(Grid(1, 1));
    // Adding the same geometry again changes nothing: the count stays 1 and the listener hears a
    // single "added".
    f.m_pScene->AddGeometry(pGeometry, nullptr);
    EXPECT_EQ(f.m_pScene->GeometryCount(), 1u);
    EXPECT_EQ(aHeard, (std::vector<std::string>{"added"}));
    // The scene is the grandparent because a transformation node stands between it and the
    // geometry.
    EXPECT_EQ(detail::GrandparentOf(*pGeometry), f.m_pScene);

    auto *pCamera = new XCamera();
    f.m_pScene->AddCamera(pCamera);
    f.m_pScene->AddCamera(pCamera);
    // The count goes up with each call, while access by index finds the nodes really there: two
    // calls with one camera give a count of 2, but index 1 is null.
    EXPECT_EQ(f.m_pScene->CameraCount(), 2u);
    EXPECT_EQ(f.m_pScene->Camera(0), pCamera);
    EXPECT_EQ(f.m_pScene->Camera(1), nullptr);

    // A camera taken from a scene in which it is active leaves that scene without one.
    XScene cOther;
    auto *pMoved = new XCamera();
    cOther.AddCamera(pMoved);
    cOther.SetActiveCamera(pMoved);
    ASSERT_EQ(cOther.ActiveCamera(), pMoved);
    f.m_pScene->AddCamera(pMoved);
    EXPECT_EQ(cOther.ActiveCamera(), nullptr);
    EXPECT_EQ(detail::GrandparentOf(*pMoved), f.m_pScene);
    // The count is not lowered when a camera moves to another scene, so it still reads 1 here
    // although the camera now hangs below the other scene.
    EXPECT_EQ(cOther.CameraCount(), 1u);
}

TEST(XScene, AddLightPlacesItsTransformationAtTheOriginQuietly)
{
    SceneFixture f;
    std::vector<std::string> aHeard;
    GateListener cListener(aHeard);
    auto *pTransformation = new XTransformation();
    // Position, rotation and scale all get values other than the defaults, so the checks can tell
    // that only the position is reset.
    pTransformation->SetPosition(Vector(3, 4, 5));
    pTransformation->SetRotation(Vector(0, 30, 0));
    pTransformation->SetScale(Vector(2, 2, 2));
    auto *pLight = new XLight();

    EXPECT_EQ(f.m_pScene->AddLight(pLight, pTransformation), pLight);
    EXPECT_EQ(pTransformation->Position(), Vector(0, 0, 0));
    EXPECT_NEAR(pTransformation->Rotation().y, 30.0f, 1e-4f);
    EXPECT_EQ(pTransformation->Scale(), Vector(2, 2, 2));
    EXPECT_EQ(f.m_pScene->LightCount(), 1u);
    EXPECT_EQ(f.m_pScene->Light(0), pLight);
    EXPECT_EQ(f.m_pScene->Light(1), nullptr);
    EXPECT_EQ(pLight->Parent(), pTransformation);
    // The listener, which hears a geometry being added, hears nothing for a light.
    EXPECT_TRUE(aHeard.empty());
}

TEST(XScene, RemoveGeometryAnnouncesDeselectsUnlinksAndClearsHitsInOrder)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(1, 1));
    // The listener and the interface come after the geometry was added, so the list starts with
    // the removal and holds no "added".
    std::vector<std::string> aHeard;
    GateListener cListener(aHeard);
    OrderedInterface cInterface(aHeard, *f.m_pScene, *pGeometry);
    detail::InterfaceServices *pPrevious = detail::InterfaceServices::Install(&cInterface);

    f.m_pScene->RemoveGeometry(pGeometry);
    // Put back before the checks: a failing ASSERT returns at once and would leave a pointer to
    // the destroyed local interface installed.
    detail::InterfaceServices::Install(pPrevious);

    // Deselection comes while the geometry is still listed; by the time the hits are cleared the
    // scene holds 0 geometries and the geometry has no parent. The listener hears one event before
    // all this and one after it.
    EXPECT_EQ(aHeard, (std::vector<std::string>{"removing", "deselect, listed 1", "clear hits, count 0, parent 0", "removed"}));
    ASSERT_EQ(cInterface.m_aSelects.size(), 1u);
    EXPECT_EQ(cInterface.m_aSelects[0].m_pGeometry, pGeometry);
    EXPECT_FALSE(cInterface.m_aSelects[0].m_bSelect);
    EXPECT_EQ(f.m_pScene->Transformation(0), nullptr);
    EXPECT_EQ(pGeometry->Parent(), nullptr);
    // Removal unlinks the geometry but does not destroy it, so the caller has to delete it.
    delete pGeometry;
}

TEST(XScene, RemoveCurveLeavesCurvesOfOtherScenes)
{
    SceneFixture f;
    XScene cOther;
    auto *pCurve = new NURBSCurve();
    cOther.AddCurve(pCurve, nullptr);
    // The curve belongs to cOther, so this call must leave both its count and its list as they
    // were.
    f.m_pScene->RemoveCurve(pCurve);
    EXPECT_EQ(cOther.CurveCount(), 1u);
    EXPECT_EQ(cOther.Curve(0), pCurve);

    cOther.RemoveCurve(pCurve);
    EXPECT_EQ(cOther.CurveCount(), 0u);
    EXPECT_EQ(cOther.Curve(0), nullptr);
    delete pCurve->Parent();
}

TEST(XScene, ListsByIndexWalkTheNodeListNewestFirst)
{
    SceneFixture f;
    auto *pA = new TintMaterial(1.0f);
    auto *pB = new TintMaterial(1.0f);
    auto *pC = new TintMaterial(1.0f);
    // Added in the order A, B, C and listed newest first, so C has index 0 and A has index 2.
    for (Material *pMaterial : {pA, pB, pC})
        f.m_pScene->AddChild(pMaterial);
    pA->SetName(QStringLiteral("A"));
    XScene cOther;
    auto *pForeign = new TintMaterial(1.0f);
    cOther.AddChild(pForeign);
    pForeign->SetName(QStringLiteral("Foreign"));

    EXPECT_EQ(f.m_pScene->MaterialCount(), 3u);
    EXPECT_EQ(f.m_pScene->Material(0), pC);
    EXPECT_EQ(f.m_pScene->Material(2), pA);
    EXPECT_EQ(f.m_pScene->Material(3), nullptr);
    // An index out of range on either side gives null, here -1 as well as 3 in a list of three.
    EXPECT_EQ(f.m_pScene->Material(-1), nullptr);
    EXPECT_EQ(f.m_pScene->MaterialIndex(pA), 2);
    EXPECT_EQ(f.m_pScene->MaterialIndex(pForeign), -1);
    // The search by name is static and reaches materials of every scene, whereas MaterialIndex
    // above answers -1 for the same material.
    EXPECT_EQ(XScene::MaterialByName(QStringLiteral("Foreign")), pForeign);
    EXPECT_EQ(XScene::MaterialByName(QStringLiteral("Missing")), nullptr);

    XGeometry *pFirst = f.AddGeometry(Grid(1, 1));
    XGeometry *pSecond = f.AddGeometry(Grid(1, 1));
    // Geometries keep the order in which they were added, unlike the materials and
    // transformations: Geometry(0) is the first one, but Transformation(0) belongs to the second.
    // The same index therefore does not pair a geometry with its transformation.
    EXPECT_EQ(f.m_pScene->Geometry(0), pFirst);
    EXPECT_EQ(f.m_pScene->Geometry(2), nullptr);
    EXPECT_EQ(f.m_pScene->GeometryIndex(pSecond), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(f.m_pScene->TransformationIndex(f.m_pScene->Transformation(i)), i);
    EXPECT_EQ(f.m_pScene->Transformation(0), pSecond->Parent());
    EXPECT_EQ(f.m_pScene->Transformation(2), nullptr);
}

TEST(XScene, SelectedGeometriesComeFromTheInterfaceWithinBounds)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(1, 1));
    // Written straight into the interface without any call on the scene, which shows that the
    // scene asks the interface for the selection.
    f.m_cServices.m_cInterface.m_aSelectedGeometries = {pGeometry};
    EXPECT_EQ(f.m_pScene->SelectedGeometryCount(), 1u);
    EXPECT_EQ(f.m_pScene->SelectedGeometry(0), pGeometry);
    EXPECT_EQ(f.m_pScene->SelectedGeometry(1), nullptr);
}

TEST(XScene, ActiveCameraChangeGoesThroughTheInterfaceOnlyOnTheCurrentScene)
{
    SceneFixture f;
    auto *pCamera = new XCamera();
    f.m_pScene->AddCamera(pCamera);
    f.m_pScene->SetActiveCamera(pCamera);
    EXPECT_EQ(f.m_pScene->ActiveCamera(), pCamera);
    EXPECT_EQ(f.m_cServices.m_cInterface.m_aCameraChanges, (std::vector<Camera *>{pCamera}));

    OtherCamera cForeign;
    // A camera that is not an XCamera leaves the scene without an active camera, even though one
    // was active before.
    f.m_pScene->SetActiveCamera(&cForeign);
    EXPECT_EQ(f.m_pScene->ActiveCamera(), nullptr);

    XScene cOther;
    auto *pOtherCamera = new XCamera();
    cOther.AddCamera(pOtherCamera);
    cOther.SetActiveCamera(pOtherCamera);
    EXPECT_EQ(cOther.ActiveCamera(), pOtherCamera);
    // Still the one entry made for pCamera: neither the foreign camera nor the change on cOther
    // added another.
    EXPECT_EQ(f.m_cServices.m_cInterface.m_aCameraChanges.size(), 1u);
}

TEST(XScene, InfoCountsGeometriesCamerasAndLights)
{
    SceneFixture f;
    f.AddGeometry(Grid(1, 1));
    for (int i = 0; i < 4; ++i)
        f.m_pScene->AddCamera(new XCamera());
    f.m_pScene->AddLight(new XLight());
    EXPECT_EQ(f.m_pScene->Info(), QStringLiteral("Geometries: 1\tCameras: 4\tLights: 1"));
}

TEST(XScene, BoundingBoxTakesEveryCornerIntoWorldSpace)
{
    SceneFixture f;
    const AxisAlignedBoundingBox cEmpty = f.m_pScene->BoundingBox();
    EXPECT_EQ(cEmpty.low, Vector(0, 0, 0));
    // An empty scene gives an inverted box, high below low on each axis, so callers can tell it
    // from a box of a single point.
    EXPECT_EQ(cEmpty.high, Vector(-1, -1, -1));

    XGeometry *pGeometry = f.AddGeometry(CenteredCube());
    // Turned by 45 degrees, the corners low and high alone would not do: (1, 1, 1) and (-1, -1,
    // -1) land at ±√2 on one of the axes x and z and at 0 on the other. Only with all eight
    // corners do both axes reach ±√2.
    pGeometry->TransformationImpl()->SetRotation(Vector(0, 45, 0));
    const AxisAlignedBoundingBox cBox = f.m_pScene->BoundingBox();
    // The corner (1, y, 1) turns onto an axis at distance √2.
    const float fHalfDiagonal = std::sqrt(2.0f);
    EXPECT_NEAR(cBox.low.x, -fHalfDiagonal, 1e-4f);
    EXPECT_NEAR(cBox.high.x, fHalfDiagonal, 1e-4f);
    EXPECT_NEAR(cBox.low.z, -fHalfDiagonal, 1e-4f);
    EXPECT_NEAR(cBox.high.z, fHalfDiagonal, 1e-4f);
    EXPECT_NEAR(cBox.low.y, -1.0f, 1e-4f);
    EXPECT_NEAR(cBox.high.y, 1.0f, 1e-4f);
}

TEST(XScene, RenderDrawsOpaqueMaterialsFirstAndSkipsWhatShowsNothing)
{
    SceneFixture f;
    struct Row
    {
        const char *m_pName;
        float m_fTransparency; ///< negative: no material
        bool m_bVisible;
        bool m_bAllHidden;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Row aRows[] = {{"half", 0.5f, true, false},       {"opaque", 1.0f, true, false},
                         {"nan", fNaN, true, false},        {"bare", -1.0f, true, false},
                         {"invisible", 1.0f, false, false}, {"hidden", 1.0f, true, true}};
    std::vector<XGeometry *> aGeometries;
    for (const Row &cRow : aRows)
    {
        XGeometry *pGeometry = f.AddGeometry(Grid(1, 1));
        pGeometry->SetName(QString::fromUtf8(cRow.m_pName));
        pGeometry->SetVisible(cRow.m_bVisible);
        if (cRow.m_bAllHidden)
        {
            // The one face of the 1 by 1 grid is hidden and the level's count of hidden faces set
            // to match, so the geometry itself stays visible but has nothing to show.
            XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
            pLevel->SetFaceVisible(0, false);
            pLevel->m_iHiddenFaceCount = 1;
        }
        aGeometries.push_back(pGeometry);
    }
    // Created after the geometries, so that none of them starts with a material; the last
    // one is the scene's material 0.
    for (size_t i = 0; i < std::size(aRows); ++i)
        if (aRows[i].m_fTransparency >= 0.0f || std::isnan(aRows[i].m_fTransparency))
        {
            // NaN fails every comparison, so the condition asks for it separately; "bare" with -1
            // passes neither part and stays without a material.
            auto *pMaterial = new TintMaterial(aRows[i].m_fTransparency);
            f.m_pScene->AddChild(pMaterial);
            aGeometries[i]->SetMaterial(pMaterial);
        }
    // Added last and so listed first, which makes it material 0.
    auto *pDefault = new TintMaterial(1.0f);
    f.m_pScene->AddChild(pDefault);
    ASSERT_EQ(f.m_pScene->Material(0), pDefault);

    DrawnLevels().clear();
    detail::s_cSceneViewHooks.m_pDrawLevel = [](SubdivisionLevel &cLevel, bool bFlag) {
        EXPECT_TRUE(bFlag);
        DrawnLevels().push_back(cLevel.Geometry()->Name());
    };
    f.m_pScene->Render(true);
    // Taken out before the checks, so that later drawing does not reach this test's hook.
    detail::s_cSceneViewHooks.m_pDrawLevel = nullptr;

    // The geometries were added as half, opaque, nan, bare. The opaque ones come first, with
    // "bare" among them through the default material's 1.0, then the others; each group keeps the
    // order of adding, and NaN counts as not opaque.
    EXPECT_EQ(DrawnLevels(), (std::vector<QString>{"opaque", "bare", "half", "nan"}));
    // Rendering leaves the scene's material 0 assigned to the geometry that had none.
    EXPECT_EQ(aGeometries[3]->Material(), pDefault);
    EXPECT_EQ(f.m_cServices.m_cLayerPanels.m_iRebuilds, 1);
}

TEST(XScene, UniqueMaterialNamePrefixesTheSourceFileAndCounts)
{
    SceneFixture f;
    auto *pSkin = new TintMaterial(1.0f);
    f.m_pScene->AddChild(pSkin);
    pSkin->SetName(QStringLiteral("Skin"));

    struct Case
    {
        const char *m_pName;
        const char *m_pFile;
        const char *m_pExpected;
    };
    // Only "Skin" is taken, and the loop adds no material, so each case starts from the same
    // names. A taken name gets the file's name without folder and extension in front, with either
    // kind of slash; a free name stays as it is; without a file a number is added, starting at 2.
    for (const Case &c : {Case{"Skin", "art/head.kvx", "head.Skin"}, Case{"Eyes", "art/head.kvx", "Eyes"},
                          Case{"Skin", "", "Skin 2"}, Case{"Skin", "C:\\art\\head.kvx", "head.Skin"}})
        EXPECT_EQ(f.m_pScene->UniqueMaterialName(c.m_pName, c.m_pFile), QString::fromUtf8(c.m_pExpected)) << c.m_pFile;

    // Merging the same file again: the prefixed name is taken by the first merge.
    auto *pMerged = new TintMaterial(1.0f);
    f.m_pScene->AddChild(pMerged);
    // The name is really given to a material here, so "head.Skin" is taken too and the next
    // request has to count on from it.
    pMerged->SetName(f.m_pScene->UniqueMaterialName(QStringLiteral("Skin"), QStringLiteral("art/head.kvx")));
    EXPECT_EQ(f.m_pScene->UniqueMaterialName(QStringLiteral("Skin"), QStringLiteral("art/head.kvx")),
              QStringLiteral("head.Skin 2"));
}

TEST(XScene, DefaultMaterialNeedsTheStandardMaterialClass)
{
    // Declared before the fixture and so destroyed after it: the scene and its default material
    // are gone before the registry scope ends.
    ClassRegistryScope cRegistry;
    SceneFixture f;
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("KVStandardMaterial")), nullptr);
    // Without the class the call does nothing and the scene stays without materials.
    f.m_pScene->CreateDefaultMaterial();
    EXPECT_EQ(f.m_pScene->MaterialCount(), 0u);

    // Registered as a plug-in's class would be, until the test ends.
    new ClassDesc(Material::StaticClass(), Material::StaticClass(), "KVStandardMaterial", "Standard Material",
                  &Material::CreateInstances, 0, 0);
    // The same call now finds the class by its name and adds exactly one material, directly below
    // the scene.
    f.m_pScene->CreateDefaultMaterial();
    ASSERT_EQ(f.m_pScene->MaterialCount(), 1u);
    EXPECT_EQ(f.m_pScene->Material(0)->Name(), QStringLiteral("Default Material"));
    EXPECT_EQ(f.m_pScene->Material(0)->Parent(), f.m_pScene);
}

TEST(XScene, DestructionLetsGoOfEverythingThatPointsIntoIt)
{
    TemporaryFolder cTemp;
    ServiceFixture cServices;
    // On the heap, so that the test can destroy the scene while the services that point into it
    // are still alive and can be checked.
    auto *pScene = new XScene();
    detail::MakeSceneCurrent(pScene);
    auto *pCamera = new XCamera();
    pScene->AddCamera(pCamera);
    pScene->SetActiveCamera(pCamera);
    auto *pCurve = new NURBSCurve();
    pScene->AddCurve(pCurve, nullptr);
    pScene->SetEditedCurve(pCurve);
    cServices.m_cInterface.SetCurveEditor(new NURBSCurveEditor(pCurve));

    static Camera *s_pViewCamera = nullptr;
    // Static for the same reason as the list of drawn levels: the two hooks below capture nothing.
    // It is set here and not only at its definition, which runs just once.
    s_pViewCamera = pCamera;
    detail::s_cSceneViewHooks.m_pViewCamera = [] { return s_pViewCamera; };
    detail::s_cSceneViewHooks.m_pSetViewCamera = [](Camera *p) { s_pViewCamera = p; };
    delete pScene;
    detail::s_cSceneViewHooks.m_pViewCamera = nullptr;
    detail::s_cSceneViewHooks.m_pSetViewCamera = nullptr;

    // The view was showing the scene's camera, so the destructor has to set the view's camera to
    // null through the hook.
    EXPECT_EQ(s_pViewCamera, nullptr);
    EXPECT_EQ(cServices.m_cInterface.CurveEditor(), nullptr);
    EXPECT_EQ(cServices.m_cInterface.m_iUndoHistoryClears, 1);
    // Every dialog lets go, before the scene's nodes go and detach their own.
    ASSERT_FALSE(cServices.m_cDialogs.m_aRemovedTargets.empty());
    // The null target stands for every dialog and has to come first; targets of single nodes may
    // follow it.
    EXPECT_EQ(cServices.m_cDialogs.m_aRemovedTargets.front(), nullptr);
    EXPECT_EQ(Kernel()->Scene(), nullptr);
    // Compares addresses: the scene services in force after the deletion are the fixture's own
    // object.
    EXPECT_EQ(&detail::SceneServices::Current(), &cServices.m_cScene);
}
