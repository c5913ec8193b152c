// The Create menu's commands: files merged through the scene's import and load (recorded),
// cameras and lights named by the scene's counts within the light limits, materials of a
// class chosen by index, the selection set, and the common last step of every command.
#include "ClassDesc.h"
#include "Kernel.h"
#include "Material.h"
#include "app/CreateCommand.h"
#include "app/RecordingBoxes.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/FloatingPanel.h"
#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"
#include "render/XCamera.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/ServiceFixture.h"
#include "support/TemporaryFolder.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// A scene whose import and load record their calls and add the geometries the test asks for.
class RecordingLoadScene : public XScene
{
public:
    struct Call
    {
        QString m_sOperation;
        QString m_sFile;
        int32_t m_iInclude;
        bool m_bMerge;
    };

    kalvex::Geometry *Import(LoadData &cData, const QString &sFileName) override
    {
        m_aCalls.push_back({QStringLiteral("import"), sFileName, cData.IncludeFilter(), cData.Merge()});
        AddGeometries();
        return nullptr;
    }
    bool Load(const QString &sFileName, LoadData &cData) override
    {
        m_aCalls.push_back({QStringLiteral("load"), sFileName, cData.IncludeFilter(), cData.Merge()});
        AddGeometries();
        return true;
    }
    void AddGeometries()
    {
        for (int i = 0; i < m_iGeometriesPerFile; ++i)
            AddGeometry(new XGeometry(), nullptr);
    }

    std::vector<Call> m_aCalls;
    int m_iGeometriesPerFile = 1;
};

struct CreateCommand : testing::Test
{
    CreateCommand() { detail::MakeSceneCurrent(m_pScene); }
    ~CreateCommand() override
    {
        delete m_pScene;
        detail::MakeSceneCurrent(nullptr);
    }

    void Run(const QString &sData) { detail::RunCreateCommand(sData, &m_cMainWindow, &CountMenuCheckUpdates); }
    QStringList LightNames() const
    {
        QStringList aNames;
        for (unsigned i = 0; i < m_pScene->LightCount(); ++i)
            aNames << m_pScene->Light(i)->Name();
        return aNames;
    }
    QStringList BoxTexts() const
    {
        QStringList aTexts;
        for (const auto &cBox : m_cBoxes.m_aBoxes)
            aTexts << cBox.m_sTitle + ": " + cBox.m_sText;
        return aTexts;
    }
    static void CountMenuCheckUpdates() { ++s_iMenuCheckUpdates; }

    static int s_iMenuCheckUpdates;
    QApplication &m_cApplication = test::GuiApplication();
    test::TemporaryFolder m_cTemp;
    test::ServiceFixture m_cServices;
    test::RecordingBoxes m_cBoxes;
    QWidget m_cMainWindow;
    RecordingLoadScene *m_pScene = new RecordingLoadScene();
};

int CreateCommand::s_iMenuCheckUpdates = 0;

// Factories of two material classes registered like a plug-in's, recording which one made
// the last material.
const char *s_pMadeBy = nullptr;
Node *MakeFirstTestMaterial(unsigned iCount)
{
    s_pMadeBy = "CreateTestMaterialA";
    return Material::CreateInstances(iCount);
}
Node *MakeSecondTestMaterial(unsigned iCount)
{
    s_pMadeBy = "CreateTestMaterialB";
    return Material::CreateInstances(iCount);
}

// The index a "Material<n>" entry names for the class: its place among the material base's
// descendants in registry order.
int MaterialIndex(const QString &sName)
{
    int iIndex = 0;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == Material::StaticClass() || !pClass->IsDerivedFrom(Material::StaticClass()))
            continue;
        if (pClass->Name() == sName)
            return iIndex;
        ++iIndex;
    }
    return -1;
}

} // namespace

TEST_F(CreateCommand, LightsAreNamedByTheirCountWithinTheLimits)
{
    for (int i = 0; i < 6; ++i)
        m_pScene->AddLight(new DirectionalLight());
    Run("Image Based Light");
    EXPECT_EQ(m_pScene->LightCount(), 7u);
    EXPECT_EQ(LightNames().last(), "Light 07 - Image Based");
    Run("Image Based Light");
    EXPECT_EQ(BoxTexts(), QStringList({"Warning: You can only have one image based light."}));
    Run("Point Light"); // an image-based light does not stop the others
    EXPECT_EQ(LightNames().last(), "Light 08 - Point");
    EXPECT_EQ(m_pScene->LightCount(), 8u);

    m_cBoxes.m_aBoxes.clear();
    for (const char *pEntry : {"Point Light", "Directional Light", "Image Based Light"})
        Run(QLatin1String(pEntry));
    EXPECT_EQ(m_pScene->LightCount(), 8u);
    const QString sFull = QStringLiteral("Warning: You can not have more than eight lights.");
    EXPECT_EQ(BoxTexts(), QStringList({sFull, sFull, sFull}));
    EXPECT_EQ(m_cBoxes.m_aBoxes[0].m_eIcon, QMessageBox::Warning);
}

TEST_F(CreateCommand, DirectionalLightAndCamerasCountedAfterTheDefaultViews)
{
    Run("Directional Light");
    EXPECT_EQ(LightNames(), QStringList({"Light 01 - Directional"}));
    ASSERT_TRUE(m_pScene->Light(0)->IsKindOf(DirectionalLight::StaticClass()));

    for (int i = 0; i < 4; ++i)
        m_pScene->AddCamera(new XCamera());
    Run("Camera");
    ASSERT_EQ(m_pScene->CameraCount(), 5u);
    for (int i = 0; i < 8; ++i)
        m_pScene->AddCamera(new XCamera());
    Run("Camera"); // thirteen cameras before it
    QStringList aNames;
    for (unsigned i = 0; i < m_pScene->CameraCount(); ++i)
        if (m_pScene->Camera(i)->Name().startsWith("Camera 0"))
            aNames << m_pScene->Camera(i)->Name();
    aNames.sort();
    EXPECT_EQ(aNames, QStringList({"Camera 01", "Camera 010"}));
}

// Files: the extension picks import or load (case-sensitively), with their options; one
// geometry in the scene afterwards becomes the active one.
TEST_F(CreateCommand, FilesMergeAndASingleGeometryBecomesActive)
{
    Run("/meshes/Head.obj");
    Run("/scenes/Body.kvx");
    Run("/meshes/Capitals.OBJ");
    ASSERT_EQ(m_pScene->m_aCalls.size(), 2u);
    EXPECT_EQ(m_pScene->m_aCalls[0].m_sOperation, "import");
    EXPECT_EQ(m_pScene->m_aCalls[0].m_sFile, "/meshes/Head.obj");
    EXPECT_TRUE(m_pScene->m_aCalls[0].m_bMerge);
    EXPECT_EQ(m_pScene->m_aCalls[1].m_sOperation, "load");
    EXPECT_EQ(m_pScene->m_aCalls[1].m_sFile, "/scenes/Body.kvx");
    // geometries 1 + curves 16 + transformation palettes 64
    EXPECT_EQ(m_pScene->m_aCalls[1].m_iInclude, 81);
    EXPECT_TRUE(m_pScene->m_aCalls[1].m_bMerge);
    // Only the first file left exactly one geometry in the scene.
    EXPECT_EQ(m_cServices.m_cInterface.m_aActiveGeometries, std::vector<Geometry *>({m_pScene->Geometry(0)}));
}

TEST_F(CreateCommand, MaterialsOfTheIndexedClassWithUniqueNames)
{
    static ClassDesc *s_pSecond = new ClassDesc(Material::StaticClass(), Material::StaticClass(), "CreateTestMaterialB",
                                                "CreateTestMaterialB", &MakeSecondTestMaterial, 0, 0);
    static ClassDesc *s_pFirst = new ClassDesc(Material::StaticClass(), Material::StaticClass(), "CreateTestMaterialA",
                                               "CreateTestMaterialA", &MakeFirstTestMaterial, 0, 0);
    (void)s_pFirst;
    (void)s_pSecond;
    const int iSecond = MaterialIndex("CreateTestMaterialB");
    ASSERT_GE(iSecond, 0);
    for (int i = 0; i < 3; ++i)
    {
        s_pMadeBy = nullptr;
        Run(QStringLiteral("Material%1").arg(iSecond));
        EXPECT_STREQ(s_pMadeBy, "CreateTestMaterialB");
    }
    ASSERT_EQ(m_pScene->MaterialCount(), 3u);
    QStringList aNames;
    for (unsigned i = 0; i < m_pScene->MaterialCount(); ++i)
        aNames << m_pScene->Material(i)->Name();
    aNames.sort();
    EXPECT_EQ(aNames, QStringList({"Material", "Material_1", "Material_2"}));
    QStringList aPanels;
    for (const auto *pPanel : m_cMainWindow.findChildren<GUI::FloatingPanel *>())
        aPanels << pPanel->windowTitle();
    aPanels.sort();
    EXPECT_EQ(aPanels, aNames) << "one floating panel per material, over the main window";

    s_pMadeBy = nullptr;
    Run(QStringLiteral("Material%1").arg(MaterialIndex("CreateTestMaterialA")));
    EXPECT_STREQ(s_pMadeBy, "CreateTestMaterialA");
    int iClasses = 0;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        iClasses += pClass != Material::StaticClass() && pClass->IsDerivedFrom(Material::StaticClass());
    Run(QStringLiteral("Material%1").arg(iClasses)); // one past the last class
    EXPECT_EQ(m_pScene->MaterialCount(), 4u);
}

// Every command ends alike: a redraw that survives one frame, the object list rebuilt, the
// check marks updated and no wait cursor left; an unknown text does only that.
TEST_F(CreateCommand, EveryCommandEndsWithTheSameLastStep)
{
    auto *pCamera = new XCamera();
    m_pScene->AddCamera(pCamera);
    m_pScene->SetActiveCamera(pCamera);
    pCamera->EndRedrawFrame();
    ASSERT_FALSE(pCamera->IsRedrawPending());
    s_iMenuCheckUpdates = 0;

    Run("SelectionSet");
    EXPECT_EQ(m_cServices.m_cInterface.m_aExecutedFunctions, QStringList({"Create selection set"}));
    Run("Nothing at all");
    EXPECT_EQ(s_iMenuCheckUpdates, 2);
    EXPECT_EQ(m_cServices.m_cDialogs.m_iSceneInfoRefreshes, 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(pCamera->IsRedrawPending());
    EXPECT_TRUE(pCamera->IsRedrawRepeated());
    pCamera->EndRedrawFrame();
    EXPECT_TRUE(pCamera->IsRedrawPending()) << "the request survives one frame";
    pCamera->EndRedrawFrame();
    EXPECT_FALSE(pCamera->IsRedrawPending());
}
