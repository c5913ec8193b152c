// Whole imports of files the SDK's writers and the plug-in's exporter write: selection sets,
// every kind of node the walk meets, and an application scene exported and imported again.
#include "PqxImportDriverFixture.h"

#include "Camera.h"
#include "Geometry.h"
#include "Mesh.h"
#include "Transformation.h"
#include "scene/SelectionSet.h"
#include "support/pqx/PqxImportSampleFiles.h"

#include "scene/KPqxGlobalSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kalvex::test {

namespace {

/// The children of the tree node of the class, in order.
template <class Kind>
std::vector<Kind *> RoundTripChildren(const TreeNode &cParent)
{
    std::vector<Kind *> aChildren;
    for (TreeNode *pChild = cParent.FirstChild(); pChild; pChild = pChild->NextSibling())
        if (auto *pKind = dynamic_cast<Kind *>(pChild))
            aChildren.push_back(pKind);
    return aChildren;
}

/// Each selection set of the scene by name: each mesh it lists, by the name of its geometry (the
/// first word of the mesh's name), with its faces.
std::map<QString, std::map<QString, std::vector<unsigned>>> RoundTripSelections(const Scene &cScene)
{
    std::map<QString, std::map<QString, std::vector<unsigned>>> aSets;
    for (const SelectionSet *pSet : RoundTripChildren<SelectionSet>(cScene))
        for (const auto &pInfo : pSet->MeshInfos())
        {
            std::vector<unsigned> &aFaces = aSets[pSet->Name()][pInfo->m_pMesh ? pInfo->m_pMesh->Name().section(QLatin1Char(' '), 0, 0) : QString()];
            for (uint32_t i = 0; i < pInfo->m_aFaces.ItemCount(); ++i)
                aFaces.push_back(pInfo->m_aFaces[i]);
        }
    return aSets;
}

} // namespace

using PqxImportRoundTrip = PqxImportDriverFixture;

TEST_F(PqxImportRoundTrip, SelectionSetsTheSdkWritesComeBackWithTheFacesTheirPolygonsBecame)
{
    for (const bool bText : {false, true})
    {
        SCOPED_TRACE(bText ? "text" : "binary");
        const QString sFile = m_cTemp.filePath(bText ? QStringLiteral("sets-text.pqx") : QStringLiteral("sets.pqx"));
        {
            auto *pScene = pqxsdk_2012_0::KPqxScene::Create(Manager(), "");
            pqxsdk_2012_0::test::PqxFillSelectionSetScene(*pScene);
            ASSERT_TRUE(pqxsdk_2012_0::test::PqxWriteSdkFile(*Manager(), *pScene, sFile.toStdString(), bText));
            pScene->Destroy(true, false);
        }
        PqxImporter cImporter;
        ImportFile(cImporter, sFile);
        const auto aSets = RoundTripSelections(*cImporter.SceneCreatedByImporter());
        ASSERT_EQ(aSets.size(), 2u) << m_cLoad.DiagnosticMessages().join(QLatin1Char('|')).toStdString();
        const std::map<QString, std::vector<unsigned>> aPicked = {{QStringLiteral("Mixed"), {0, 4, 5}}};
        const std::map<QString, std::vector<unsigned>> aHeld = {{QStringLiteral("Quads"), {0, 1, 2}}};
        EXPECT_EQ(aSets.at(QStringLiteral("picked")), aPicked);
        EXPECT_EQ(aSets.at(QStringLiteral("held")), aHeld);
        EXPECT_TRUE(HUDTexts().isEmpty()) << m_cLoad.DiagnosticMessages().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(PqxImportRoundTrip, EveryKindOfNodeTakesItsOwnWayAndTheDefaultCameraByNameBecomesActive)
{
    struct DefaultCameraRow
    {
        const char *m_pDefault;
        bool m_bActive;
    };
    for (const DefaultCameraRow &cRow : {DefaultCameraRow{"Shot", true}, DefaultCameraRow{"Elsewhere", false}})
    {
        SCOPED_TRACE(cRow.m_pDefault);
        const QString sFile = m_cTemp.filePath(QStringLiteral("kinds.pqx"));
        {
            auto *pScene = pqxsdk_2012_0::KPqxScene::Create(Manager(), "");
            pqxsdk_2012_0::test::PqxFillNodeKindsScene(*pScene);
            pScene->GetGlobalSettings()->SetDefaultCamera(cRow.m_pDefault);
            ASSERT_TRUE(pqxsdk_2012_0::test::PqxWriteSdkFile(*Manager(), *pScene, sFile.toStdString(), false));
            pScene->Destroy(true, false);
        }
        m_cServices.m_cInterface.m_aHUDMessages.clear();
        PqxImporter cImporter;
        ImportFile(cImporter, sFile);
        const QStringList &aLines = m_cLoad.DiagnosticMessages();
        Scene *pScene = cImporter.SceneCreatedByImporter();
        ASSERT_EQ(pScene->GeometryCount(), 1u) << aLines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pScene->Geometry(0)->Name(), QStringLiteral("Box"));
        Camera *pShot = nullptr;
        for (unsigned i = 0; i < pScene->CameraCount(); ++i)
            if (pScene->Camera(i)->Name() == QLatin1String("Shot"))
                pShot = pScene->Camera(i);
        ASSERT_NE(pShot, nullptr);
        EXPECT_EQ(pScene->ActiveCamera() == pShot, cRow.m_bActive);
        EXPECT_EQ(aLines.filter(QStringLiteral("The file being imported contains unsupported items.")).size(), 1);
        EXPECT_EQ(HUDTexts(), QStringList{s_sPqxImportProblems});
        EXPECT_TRUE(RoundTripSelections(*pScene).empty());
        EXPECT_EQ(aLines.last(), s_sPqxImportComplete);
    }
}

} // namespace kalvex::test
