// The scene assembly: the meshes handed over, the scene's own cameras, and the Sendlink axis
// pass that turns a scene to Z-up while geometry from a Z-up program keeps its coordinates.
#include "PqxExportFixture.h"

#include "PqxBridge/Exporters/MeshExporter.h"
#include "PqxBridge/Exporters/PqxSendlinkAxisPass.h"
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "ClassDesc.h"
#include "foundation/XTransformation.h"
#include "gui/CurrentScene.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace kalvex::test::pqxassembly {

namespace {

/// Sets the environment variable for the test's duration, or removes it.
class AxisPassEnvironment
{
public:
    // A null value removes the variable, while an empty string sets it to empty. The axis test
    // relies on that difference: its row with an empty value expects the pass to stay off.
    explicit AxisPassEnvironment(const char *pValue)
    {
        if (pValue)
            setenv(s_pNoAutoAxisConversion, pValue, 1);
        else
            unsetenv(s_pNoAutoAxisConversion);
    }
    // Leaves the variable unset whatever it was on entry, so the next row of a table starts
    // without it.
    ~AxisPassEnvironment() { unsetenv(s_pNoAutoAxisConversion); }
    // Not copyable, because the destructor of a copy would unset the variable while the first
    // object is still in scope.
    AxisPassEnvironment(const AxisPassEnvironment &) = delete;
    AxisPassEnvironment &operator=(const AxisPassEnvironment &) = delete;
};

/// The local values of a node, and whether it hangs directly under the root.
struct AssemblyPlacement
{
    // Translation, rotation and scaling, three values each, so "value 4" in a failure message is
    // the rotation about Y.
    std::array<double, 9> m_aValues{};
    bool m_bUnderRoot = false;
};

// Reads the node's own Lcl properties and not a global transform. Hanging the node under another
// parent therefore shows in m_bUnderRoot and not in the nine values.
AssemblyPlacement PlacementOf(pqxsdk_2012_0::KPqxNode &cNode, const pqxsdk_2012_0::KPqxScene &cScene)
{
    AssemblyPlacement cPlacement;
    const pqxsdk_2012_0::pqxDouble3 aT = cNode.LclTranslation.Get(), aR = cNode.LclRotation.Get(),
                                    aS = cNode.LclScaling.Get();
    cPlacement.m_aValues = {aT[0], aT[1], aT[2], aR[0], aR[1], aR[2], aS[0], aS[1], aS[2]};
    cPlacement.m_bUnderRoot = cNode.GetParent() == cScene.GetRootNode();
    return cPlacement;
}

void ExpectSamePlacement(const AssemblyPlacement &cGot, const AssemblyPlacement &cWanted, const char *pWhat)
{
    // The values come out of floating-point conversions and are compared with a tolerance; the
    // parent flag has to match exactly.
    for (size_t i = 0; i < cGot.m_aValues.size(); ++i)
        EXPECT_NEAR(cGot.m_aValues[i], cWanted.m_aValues[i], 1e-5) << pWhat << " value " << i;
    EXPECT_EQ(cGot.m_bUnderRoot, cWanted.m_bUnderRoot) << pWhat;
}

/// The names of the SDK cameras in the scene, sorted.
std::vector<std::string> AssembledCameraNames(const pqxsdk_2012_0::KPqxScene &cScene)
{
    // Sorted so that the expected lists don't depend on node order. The order is by character
    // code, which puts capitals first: "Shot", "Top 2", "perspective".
    std::vector<std::string> aNames;
    // A node without an attribute gives a null pointer, which dynamic_cast turns into null again,
    // so it is skipped like a node with another kind of attribute.
    for (int i = 0; i < cScene.GetNodeCount(); ++i)
        if (auto *pCamera = dynamic_cast<pqxsdk_2012_0::KPqxCamera *>(cScene.GetNode(i)->GetNodeAttribute()))
            aNames.emplace_back(pCamera->GetName());
    std::sort(aNames.begin(), aNames.end());
    return aNames;
}

// Builds meshes on the application side and finds their nodes on the SDK side. Both suites below
// are aliases of this class, which lets them share it while gtest reports them under separate
// names.
class PqxAssemblyFixture : public PqxNodeExportFixture
{
protected:
    /// A one-quad geometry named sName below its own transformation, placed by the offset and
    /// turn, every face selected.
    XSubdivisionLevel *AddAssemblyMesh(const QString &sName, const Vector &cOffset = Vector(0, 0, 0),
                                       const Vector &cTurn = Vector(0, 0, 0))
    {
        // Offset and turn sit on a transformation made for this mesh alone, so a test can place
        // one mesh without moving another.
        auto *pPlacement = new XTransformation();
        m_cApplicationScene.AddChild(pPlacement);
        pPlacement->SetPosition(cOffset);
        pPlacement->SetRotation(cTurn);
        auto *pGeometry = new XGeometry();
        pPlacement->AddChild(pGeometry);
        pGeometry->SetName(sName);
        pGeometry->SetMaterial(nullptr);
        // The geometry is handed the released level; the pointer returned is for looking up the
        // export and callers don't delete it.
        XSubdivisionLevel *pLevel = MakeLevel(Grid(1, 1)).release();
        pGeometry->AddLevel(pLevel, false);
        // The bit is or-ed in, which keeps whatever other state the face has.
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            pLevel->FaceState(f) |= Topology::stateSelected;
        return pLevel;
    }

    // Null entries are passed on and counted like the others, so a test can put a gap in the
    // middle of the list.
    static void SetMeshes(PqxExporter &cExporter, const std::vector<const Mesh *> &aMeshes)
    {
        cExporter.SetMeshCount(unsigned(aMeshes.size()));
        for (unsigned i = 0; i < aMeshes.size(); ++i)
            cExporter.SetMesh(i, aMeshes[i]);
    }

    /// The SDK node of the mesh in the fixture's export, or null.
    pqxsdk_2012_0::KPqxNode *AssembledNode(const Mesh *pMesh)
    {
        // The lookup goes through m_pContext. A test that exports with another context has to
        // install it there first, as the axis test does in its loop. A mesh that was not exported
        // casts to null.
        auto *pSdkMesh = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxMesh>(m_pContext->MeshExporterFor(pMesh)->ExportedObject());
        return pSdkMesh ? pSdkMesh->GetNode(0) : nullptr;
    }
};

} // namespace

using PqxSceneAssembly = PqxAssemblyFixture;

// The list has five entries but two geometries are expected: the null entry is passed over, the
// repeated "first" is not exported again, and "loose", which was added to no geometry, fails.
// "second" stands behind the failure to show that the loop goes on.
TEST_F(PqxSceneAssembly, EachMeshIsExportedOnceAndAFailedOneIsLoggedWhileTheNextGoesOn)
{
    XSubdivisionLevel *pFirst = AddAssemblyMesh(QStringLiteral("first"));
    XSubdivisionLevel *pSecond = AddAssemblyMesh(QStringLiteral("second"));
    std::unique_ptr<XSubdivisionLevel> pLoose = MakeLevel(Grid(1, 1), QStringLiteral("loose"));
    PqxExporter cExporter;
    SetMeshes(cExporter, {pFirst, nullptr, pFirst, pLoose.get(), pSecond});
    // The log is compared as a whole below, so it may hold nothing from building the meshes.
    m_cLog.Clear();
    cExporter.ExportScene(*m_pContext);
    EXPECT_EQ(m_pScene->GetGeometryCount(), 2);
    ASSERT_NE(AssembledNode(pFirst), nullptr);
    ASSERT_NE(AssembledNode(pSecond), nullptr);
    EXPECT_STREQ(AssembledNode(pSecond)->GetNodeAttribute()->GetName(), "second");
    const QString sClass = pLoose->RuntimeClass()->DisplayName();
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Fatal error exporting: %1 - %2\n\nError: Fail to export mesh: %1 - %2.\n")
                                 .arg(sClass, pLoose->Name()))
        << m_cLog.Text().toStdString();
    // The failure reaches the caller as this flag; ExportScene itself returns normally.
    EXPECT_TRUE(m_pContext->m_bProblems);

    // Through the whole export the file is still written and the heads-up message follows.
    const QString sFile = m_cTemp.filePath(QStringLiteral("assembled.pqx"));
    // The exporter still holds the five meshes, so "loose" fails again in this run and causes the
    // message checked below.
    cExporter.Export(sFile, QString());
    EXPECT_TRUE(QFile::exists(sFile));
    ASSERT_EQ(m_cServices.m_cInterface.m_aHUDMessages.size(), 1u);
    EXPECT_TRUE(m_cServices.m_cInterface.m_aHUDMessages[0].m_aTexts[0].startsWith(QStringLiteral("Problems were")));
}

// No meshes are set, so the cameras are all there is to export. "Top 2" and the lower-case
// "perspective" are expected in the result, so leaving out the standard views must not take such
// similar names with them.
TEST_F(PqxSceneAssembly, TheScenesCamerasOtherThanTheFourStandardViewsAreExportedWhenAsked)
{
    struct CameraRow
    {
        const char *m_pCase;
        bool m_bExportCameras;
        bool m_bOwnCameras;
        std::vector<std::string> m_aExpected;
    };
    const CameraRow aRows[] = {
        {"cameras on", true, true, {"Shot", "Top 2", "perspective"}},
        {"cameras off", false, true, {}},
        {"the standard views alone", true, false, {}},
    };
    for (const CameraRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        // Made anew for each row, so cameras added in one row don't count in the next: the last
        // row expects none after two rows that added three.
        CurrentScene cCurrent;
        XScene::Current()->CreateDefaultCameras();
        if (cRow.m_bOwnCameras)
            for (const char *pName : {"perspective", "Shot", "Top 2"})
                XScene::Current()->AddCamera(new XCamera())->SetName(QString::fromLatin1(pName));
        *PqxExportPreferences::s_cExportCameras->m_pAttribute = cRow.m_bExportCameras;
        pqxsdk_2012_0::KPqxScene *pScene = pqxsdk_2012_0::KPqxScene::Create(Manager(), "");
        std::unique_ptr<PqxExportOptions> pContext(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
        pContext->m_pScene = pScene;
        PqxExporter cExporter;
        cExporter.ExportScene(*pContext);
        EXPECT_EQ(AssembledCameraNames(*pScene), cRow.m_aExpected);
        EXPECT_FALSE(pContext->m_bProblems);
        // The context points to the scene and therefore goes first, in the same order as in the
        // fixture's TearDown.
        pContext.reset();
        pScene->Destroy(true, false);
    }
}

using PqxSendlinkAxisPass = PqxAssemblyFixture;

// A first export without the pass records the reference placements; then each row exports new
// meshes into a scene of its own. The scene turns when the preference is on, the variable is
// unset, and the data says Z-up without a root parent. Even then "kept" must hold its old values
// while "turned" takes the converted ones.
TEST_F(PqxSendlinkAxisPass, ASceneWithZUpGeometryOfItsOwnParentIsTurnedWithoutIt)
{
    enum class KeptData
    {
        none,
        zUpOwnParent,
        rootParent,
        notZUp
    };
    struct AxisRow
    {
        const char *m_pCase;
        bool m_bPreference;
        const char *m_pVariable; ///< null: not set
        KeptData m_eData;
        bool m_bTurned;
    };
    // The first five rows each differ from the last one in a single condition, so a failing row
    // points to the condition that was not honoured.
    const AxisRow aRows[] = {
        {"preference off", false, nullptr, KeptData::zUpOwnParent, false},
        {"variable set, empty", true, "", KeptData::zUpOwnParent, false},
        {"no data", true, nullptr, KeptData::none, false},
        {"root parent", true, nullptr, KeptData::rootParent, false},
        {"not Z-up", true, nullptr, KeptData::notZUp, false},
        {"Z-up with a parent of its own", true, nullptr, KeptData::zUpOwnParent, true},
    };
    const Vector cKeptOffset(1, 2, 3), cKeptTurn(10, 20, 30), cTurnedOffset(4, -5, 6), cTurnedTurn(0, 45, 0);

    // What the nodes are without the pass, and what the SDK's conversion makes of the second.
    AssemblyPlacement cKeptBefore, cTurnedBefore, cTurnedConverted;
    {
        // Uses the fixture's own context and scene, which have to be read before the loop replaces
        // m_pContext.
        XSubdivisionLevel *pKept = AddAssemblyMesh(QStringLiteral("kept"), cKeptOffset, cKeptTurn);
        XSubdivisionLevel *pTurned = AddAssemblyMesh(QStringLiteral("turned"), cTurnedOffset, cTurnedTurn);
        PqxExporter cExporter;
        SetMeshes(cExporter, {pKept, pTurned});
        cExporter.ExportScene(*m_pContext);
        cKeptBefore = PlacementOf(*AssembledNode(pKept), *m_pScene);
        cTurnedBefore = PlacementOf(*AssembledNode(pTurned), *m_pScene);
        // Converts the nodes in place, so both "before" placements have to be taken above this
        // line.
        PqxZUpAxisSystem().ConvertScene(m_pScene);
        cTurnedConverted = PlacementOf(*AssembledNode(pTurned), *m_pScene);
        // Were the two equal, the rows could not tell a turned scene from an untouched one.
        ASSERT_NE(cTurnedConverted.m_aValues, cTurnedBefore.m_aValues) << "the conversion moves the node";
    }
    const pqxsdk_2012_0::KPqxAxisSystem cSceneDefault;

    for (const AxisRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        AxisPassEnvironment cVariable(cRow.m_pVariable);
        *PqxExportPreferences::s_cProcessSendlinkData->m_pAttribute = cRow.m_bPreference;
        // Meshes are not reused between rows, because data added below a geometry would still be
        // there in the next row.
        XSubdivisionLevel *pKept = AddAssemblyMesh(QStringLiteral("kept"), cKeptOffset, cKeptTurn);
        XSubdivisionLevel *pTurned = AddAssemblyMesh(QStringLiteral("turned"), cTurnedOffset, cTurnedTurn);
        if (cRow.m_eData != KeptData::none)
        {
            auto *pData = new PqxSendlinkData();
            // For rootParent the Z-up flag is true as well, so that row is refused for its parent
            // alone.
            pData->m_bZUp = cRow.m_eData != KeptData::notZUp;
            pData->m_bRootParent = cRow.m_eData == KeptData::rootParent;
            pKept->Geometry()->AddChild(pData);
        }
        pqxsdk_2012_0::KPqxScene *pScene = pqxsdk_2012_0::KPqxScene::Create(Manager(), "");
        // Installed as the fixture's context because AssembledNode looks there. The fixture's
        // m_pScene stays alive for TearDown.
        m_pContext.reset(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
        m_pContext->m_pScene = pScene;
        PqxExporter cExporter;
        SetMeshes(cExporter, {pKept, pTurned});
        cExporter.ExportScene(*m_pContext);

        EXPECT_EQ(pScene->GetGlobalSettings()->GetAxisSystem(), cRow.m_bTurned ? PqxZUpAxisSystem() : cSceneDefault);
        pqxsdk_2012_0::KPqxNode *pKeptNode = AssembledNode(pKept);
        ASSERT_NE(pKeptNode, nullptr);
        ExpectSamePlacement(PlacementOf(*pKeptNode, *pScene), cKeptBefore, "kept");
        ExpectSamePlacement(PlacementOf(*AssembledNode(pTurned), *pScene), cRow.m_bTurned ? cTurnedConverted : cTurnedBefore,
                            "turned");
        if (cRow.m_bTurned)
        {
            pqxsdk_2012_0::KPqxNode *pRoot = pScene->GetRootNode();
            // "kept" is exported first and would normally stand before "turned". Being the last
            // child shows that it was taken off the root and appended again after the conversion.
            EXPECT_EQ(pRoot->GetChild(pRoot->GetChildCount() - 1), pKeptNode) << "put back after the converted ones";
        }
        m_pContext.reset();
        pScene->Destroy(true, false);
    }
    *PqxExportPreferences::s_cProcessSendlinkData->m_pAttribute = false;
    // Gives the fixture a context over its own scene again, as SetUp had left it.
    m_pContext.reset(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
    m_pContext->m_pScene = m_pScene;
}

} // namespace kalvex::test::pqxassembly
