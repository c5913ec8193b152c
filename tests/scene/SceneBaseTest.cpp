/*
 * Calls the base bodies of the scene and material classes on objects that override no operation.
 * Two tables pair an operation's qualified name with a lambda that calls it; the first test runs
 * both tables and expects an error that carries that name and the name of the object's runtime
 * class. The later tests cover the base bodies that return a neutral value instead of raising, and
 * the active paint layer, which the scene hands to the interface of the service fixture.
 */
#include "ClassDesc.h"
#include "Layer.h"
#include "Color.h"
#include "Material.h"
#include "Scene.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The interface itself, as a plug-in class that supplies nothing would leave it.
class PlainScene : public Scene
{
};

/// Classes that override nothing but their registered class.
class BareScene : public Scene
{
public:
    // RuntimeClass() returns this descriptor, so an error raised by a base body can name BareScene
    // although the body belongs to Scene.
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
};
class BareMaterial : public Material
{
public:
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
};

// The quoted class name must stay equal to the one the first test expects for a BareScene object;
// the same goes for the material below.
ClassDesc BareScene::s_cMyClass(Scene::StaticClass(), Scene::StaticClass(), "BareScene", "BareScene", nullptr, 0, 0);
ClassDesc BareMaterial::s_cMyClass(Material::StaticClass(), Material::StaticClass(), "BareMaterial", "BareMaterial", nullptr,
                                   0, 0);

struct SceneCall
{
    const char *m_pOperation;
    std::function<void(Scene &)> m_fCall;
};
struct MaterialCall
{
    const char *m_pOperation;
    std::function<void(Material &)> m_fCall;
};

// Has static storage, so the lambdas of the material table can use it without a capture.
const AxisAlignedBoundingBox s_cTile(Vector(0, 0, 0), Vector(1, 1, 0));

// Results are dropped because the call is expected to raise. The string must match the qualified
// name in the error, so renaming an operation means changing its entry here too.
const SceneCall s_aSceneCalls[] = {
    {"kalvex::Scene::SetActiveCamera", [](Scene &s) { s.SetActiveCamera(nullptr); }},
    {"kalvex::Scene::CameraCount", [](Scene &s) { s.CameraCount(); }},
    {"kalvex::Scene::LightCount", [](Scene &s) { s.LightCount(); }},
    {"kalvex::Scene::GeometryCount", [](Scene &s) { s.GeometryCount(); }},
    {"kalvex::Scene::SelectedGeometryCount", [](Scene &s) { s.SelectedGeometryCount(); }},
    {"kalvex::Scene::BoundingBox", [](Scene &s) { s.BoundingBox(); }},
    {"kalvex::Scene::Export", [](Scene &s) { s.Export(QStringLiteral("out.obj"), false); }},
    {"kalvex::Scene::Save", [](Scene &s) { s.Save(QStringLiteral("out.kvx")); }},
    {"kalvex::Scene::MakeThumbnail",
     [](Scene &s) {
         // The operation takes its image by reference, so a named object is needed; its content is
         // not looked at.
         QImage cImage;
         s.MakeThumbnail(cImage, 128);
     }},
    {"kalvex::Scene::Dirty", [](Scene &s) { s.Dirty(); }},
    {"kalvex::Scene::SetDirty", [](Scene &s) { s.SetDirty(true); }},
};

const MaterialCall s_aMaterialCalls[] = {
    {"kalvex::Material::Activate", [](Material &m) { m.Activate(nullptr, s_cTile, Color()); }},
    {"kalvex::Material::Deactivate", [](Material &m) { m.Deactivate(); }},
    {"kalvex::Material::SetTransparency", [](Material &m) { m.SetTransparency(0.5f); }},
    {"kalvex::Material::TexturesVisible", [](Material &m) { m.TexturesVisible(); }},
    {"kalvex::Material::SetTexturesVisible", [](Material &m) { m.SetTexturesVisible(true); }},
    {"kalvex::Material::SetTextureTileLive", [](Material &m) { m.SetTextureTileLive(s_cTile, true, 0); }},
    {"kalvex::Material::ActivateUVArea", [](Material &m) { m.ActivateUVArea(s_cTile); }},
};

} // namespace

TEST(SceneBase, OperationsWithoutNeutralAnswerNameThemselvesAndTheObjectsClass)
{
    PlainScene cPlain;
    BareScene cBare;
    for (const SceneCall &cCase : s_aSceneCalls)
    {
        // PlainScene does not override RuntimeClass(), so it reports the descriptor it inherits
        // and the error says "Scene", not "PlainScene".
        ExpectNotOverridden([&] { cCase.m_fCall(cPlain); }, cCase.m_pOperation, QStringLiteral("Scene"));
        ExpectNotOverridden([&] { cCase.m_fCall(cBare); }, cCase.m_pOperation, QStringLiteral("BareScene"));
    }

    std::unique_ptr<Node> pCreated(Material::CreateInstances(1));
    // The cast only borrows the object: pCreated keeps ownership and must outlive the loop below.
    auto *pMaterial = dynamic_cast<Material *>(pCreated.get());
    ASSERT_NE(pMaterial, nullptr);
    BareMaterial cBareMaterial;
    for (const MaterialCall &cCase : s_aMaterialCalls)
    {
        ExpectNotOverridden([&] { cCase.m_fCall(*pMaterial); }, cCase.m_pOperation, QStringLiteral("Material"));
        ExpectNotOverridden([&] { cCase.m_fCall(cBareMaterial); }, cCase.m_pOperation, QStringLiteral("BareMaterial"));
    }
}

TEST(SceneBase, NeutralBodiesAnswerNothing)
{
    // Declared before the scene, so the services are destroyed after it.
    ServiceFixture cServices;
    PlainScene cScene;
    EXPECT_EQ(cScene.ActiveCamera(), nullptr);
    EXPECT_EQ(cScene.ActiveLight(), nullptr);
    EXPECT_EQ(cScene.AddCamera(nullptr), nullptr);
    EXPECT_EQ(cScene.AddLight(nullptr), nullptr);
    EXPECT_EQ(cScene.AddGeometry(nullptr, nullptr), nullptr);
    EXPECT_EQ(cScene.Camera(0), nullptr);
    EXPECT_EQ(cScene.Light(0), nullptr);
    EXPECT_EQ(cScene.SelectedGeometry(0), nullptr);
    EXPECT_EQ(cScene.Geometry(0), nullptr);
    EXPECT_EQ(cScene.FileName(), QString());
    EXPECT_EQ(cScene.ActiveTexture(), nullptr);
    EXPECT_NO_THROW(cScene.RemoveGeometry(nullptr));
}

TEST(SceneBase, ActivePaintLayerGoesThroughTheInterface)
{
    ServiceFixture cServices;
    PlainScene cScene;
    Layer cLayer;
    cScene.SetActivePaintLayer(&cLayer);
    // Checks both ends: the setter must reach the interface, and the getter must return the same
    // layer.
    EXPECT_EQ(cServices.m_cInterface.m_pActivePaintLayer, &cLayer);
    EXPECT_EQ(cScene.ActivePaintLayer(), &cLayer);
}

TEST(MaterialBase, NeutralBodiesDescribeAnOpaqueMaterialWithoutTextures)
{
    std::unique_ptr<Node> pCreated(Material::CreateInstances(1));
    auto *pMaterial = dynamic_cast<Material *>(pCreated.get());
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(pMaterial->Transparency(), 1.0f);
    EXPECT_FALSE(pMaterial->IsTCNeeded());
    EXPECT_FALSE(pMaterial->IsTNBNeeded());
    EXPECT_EQ(pMaterial->TextureCount(), 0u);
    EXPECT_EQ(pMaterial->TextureTileCount(), 0u);
    EXPECT_EQ(pMaterial->Texture(0), nullptr);
    EXPECT_FALSE(pMaterial->IsTextureTileLive(s_cTile));
    const AxisAlignedBoundingBox cArea = pMaterial->TextureTileArea(0);
    // The area of a tile that does not exist has its high corner below its low corner on every
    // axis, 0 against -1, and that is what IsEmpty() must recognise.
    EXPECT_EQ(cArea.low, Vector(0, 0, 0));
    EXPECT_EQ(cArea.high, Vector(-1, -1, -1));
    EXPECT_TRUE(cArea.IsEmpty());
    for (int iCode : {0, 4, 5, 11, 15, 16, 17})
        EXPECT_EQ(int(pMaterial->MapVertexData(Material::VertexDataUsage(iCode))), 16) << iCode;
}
