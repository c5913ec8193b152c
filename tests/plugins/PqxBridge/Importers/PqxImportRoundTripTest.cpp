// Whole imports of files the SDK's writers and the plug-in's exporter write: selection sets,
// every kind of node the walk meets, and an application scene exported and imported again.
#include "../Exporters/SculptLayerExportFixture.h"
#include "PqxImportDriverFixture.h"
#include "SizedTestSceneView.h"

#include "AttributeInstance.h"
#include "Camera.h"
#include "Material.h"
#include "StandardMaterial/KVStandardMaterial.h"
#include "gui/CurrentScene.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "Geometry.h"
#include "Mesh.h"
#include "Transformation.h"
#include "scene/SelectionSet.h"
#include "PqxBridge/Sendlink/PqxSendlinkData.h"
#include "support/pqx/PqxImportSampleFiles.h"

#include "geometry/KPqxAxisSystem.h"
#include "scene/KPqxGlobalSettings.h"

#include "Shadercoat/AttributeSurfaceColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kalvex::test {

namespace {

/// The children of the tree node of the class, in order.
template <class Kind>
std::vector<Kind *> RoundTripChildren(const TreeNode &cParent)
{
    std::vector<Kind *> aChildren;
    // Looks at direct children only, not at the whole subtree. The cast also accepts classes
    // derived from the wanted one, and the pointers returned still belong to the tree.
    for (TreeNode *pChild = cParent.FirstChild(); pChild; pChild = pChild->NextSibling())
        if (auto *pKind = dynamic_cast<Kind *>(pChild))
            aChildren.push_back(pKind);
    return aChildren;
}

/// Each selection set of the scene by name: each mesh it lists, by the name of its geometry (the
/// first word of the mesh's name), with its faces.
std::map<QString, std::map<QString, std::vector<unsigned>>> RoundTripSelections(const Scene &cScene)
{
    // A set that lists no mesh gets no entry, so an empty result means that no set lists a mesh,
    // not that the scene has no set.
    std::map<QString, std::map<QString, std::vector<unsigned>>> aSets;
    for (const SelectionSet *pSet : RoundTripChildren<SelectionSet>(cScene))
        for (const auto &pInfo : pSet->MeshInfos())
        {
            // The index operators create the entries on first use, so a mesh listed without faces
            // appears with an empty list. Several entries for one geometry are joined under its
            // name: a mesh called "Box 2" counts for "Box". An entry without a mesh goes under the
            // empty name.
            std::vector<unsigned> &aFaces = aSets[pSet->Name()][pInfo->m_pMesh ? pInfo->m_pMesh->Name().section(QLatin1Char(' '), 0, 0) : QString()];
            for (uint32_t i = 0; i < pInfo->m_aFaces.ItemCount(); ++i)
                aFaces.push_back(pInfo->m_aFaces[i]);
        }
    return aSets;
}

/// The placements' positions, rotations (in degrees) and scales agree within 1e-5.
void ExpectRoundTripPlacement(const Transformation &cBack, const Transformation &cSent)
{
    // The parts are compared component by component, so a rotation that comes back as other angles
    // for the same orientation, such as -10 for 350, counts as a difference.
    const Vector aBack[3] = {cBack.Position(), cBack.Rotation(), cBack.Scale()};
    const Vector aSent[3] = {cSent.Position(), cSent.Rotation(), cSent.Scale()};
    for (int p = 0; p < 3; ++p)
    {
        SCOPED_TRACE(p == 0 ? "position" : p == 1 ? "rotation" : "scale");
        EXPECT_NEAR(aBack[p].x, aSent[p].x, 1e-5f);
        EXPECT_NEAR(aBack[p].y, aSent[p].y, 1e-5f);
        EXPECT_NEAR(aBack[p].z, aSent[p].z, 1e-5f);
    }
}

} // namespace

// Puts the driver fixture's import helpers on top of the export fixture, so that one test can
// build an application scene, write it and read it back. It adds a triangle mesh with polygon
// marks, and helpers to find and compare what was imported.
class PqxImportRoundTrip : public PqxImportDriverFixtureOn<SculptLayerExportFixture>
{
protected:
    /// "Fan": a pentagon split into a fan of three triangles (the last two marked as parts of
    /// the polygon) and a lone triangle, below its own turned, scaled and moved transformation,
    /// every face selected as the export takes it.
    XSubdivisionLevel *AddFan()
    {
        auto *pPlacement = new XTransformation();
        m_cApplicationScene.AddChild(pPlacement);
        // No two axes share a value in any of the three parts, so exchanged axes would show in the
        // comparison after the import.
        pPlacement->SetPosition(Vector(1.5f, -2.0f, 3.25f));
        pPlacement->SetRotation(Vector(10.0f, 20.0f, 30.0f));
        pPlacement->SetScale(Vector(2.0f, 1.0f, 0.5f));
        auto *pGeometry = new XGeometry();
        pPlacement->AddChild(pGeometry);
        pGeometry->SetName(QStringLiteral("Fan"));
        pGeometry->SetMaterial(nullptr);
        // Room for the four triangles and eight vertices filled in below.
        auto *pLevel = new XSubdivisionLevel(4, 8, 0, 0, false);
        for (unsigned k = 0; k < 5; ++k)
        {
            // The corners lie 72 degrees apart on the unit circle, and each is 0.25 higher than
            // the one before. Corner 1, for example, is at about (0.309, 0.951, 0.25). The
            // pentagon is therefore not flat, and its vertex normals differ.
            const double fAngle = 2.0 * M_PI * k / 5.0;
            pLevel->SetVertexPosition(k, Vector(float(std::cos(fAngle)), float(std::sin(fAngle)), 0.25f * float(k)));
        }
        // The lone triangle takes vertices 5 to 7, at (3, 0, -1), (4, 1, -1) and (5, 0, -1), and
        // shares none of them with the pentagon.
        for (unsigned k = 0; k < 3; ++k)
            pLevel->SetVertexPosition(5 + k, Vector(3.0f + float(k), float(k % 2), -1.0f));
        // The first three triangles all start at vertex 0, which makes them a fan over corners 0
        // to 4.
        const unsigned aCorners[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {5, 6, 7}};
        for (unsigned f = 0; f < 4; ++f)
            for (unsigned k = 0; k < 3; ++k)
                pLevel->SetTriangleIndex(f, k, aCorners[f][k]);
        // Triangle 0 opens the pentagon and stays unmarked, while 1 and 2 continue it. Triangle 3
        // is unmarked because it is a polygon of its own.
        pLevel->SetFakeTriangle(1, true);
        pLevel->SetFakeTriangle(2, true);
        pLevel->BuildAdjacency(true);
        pGeometry->AddLevel(pLevel, false);
        pGeometry->SetActiveLevel(pLevel);
        // The flag is added with an or, which leaves the other state bits of each face as they
        // are.
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            pLevel->FaceState(f) |= Topology::stateSelected;
        return pLevel;
    }

    /// The imported geometry of the name.
    /// The base positions moved by each of the layer level's offsets, mask times delta.
    std::vector<Vector> MovedByLayer(const LayerLevel &cLevel) const
    {
        // Starts from the head's base positions, so a vertex without a record stays where it was.
        // A record with delta (0, 0, 2) and mask 0.25 raises its vertex by 0.5. The layer's
        // strength is left out on purpose, so the result is the layer at full effect and must be
        // compared with positions taken at strength 1.
        std::vector<Vector> aMoved = m_aBase;
        for (uint32_t r = 0; r < cLevel.m_aRecords.ItemCount(); ++r)
        {
            const LayerLevel::VertexData &cRecord = cLevel.m_aRecords[r];
            aMoved[cRecord.m_iVertex] += cRecord.m_vDelta * cRecord.m_fMask;
        }
        return aMoved;
    }
    // Gives the first geometry with exactly this name, or null if there is none, so callers check
    // the result first. A dynamic_cast around the call passes the null on.
    static Geometry *ImportedGeometry(Scene &cScene, const QString &sName)
    {
        for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
            if (cScene.Geometry(i)->Name() == sName)
                return cScene.Geometry(i);
        return nullptr;
    }
};

TEST_F(PqxImportRoundTrip, SelectionSetsTheSdkWritesComeBackWithTheFacesTheirPolygonsBecame)
{
    for (const bool bText : {false, true})
    {
        SCOPED_TRACE(bText ? "text" : "binary");
        // Each format gets a file of its own, so the second pass cannot pick up what the first one
        // wrote.
        const QString sFile = m_cTemp.filePath(bText ? QStringLiteral("sets-text.pqx") : QStringLiteral("sets.pqx"));
        {
            // The SDK scene lives only inside this block. It is destroyed before the import, which
            // can then take its sets from nothing but the file.
            auto *pScene = pqxsdk_2012_0::KPqxScene::Create(Manager(), "");
            pqxsdk_2012_0::test::PqxFillSelectionSetScene(*pScene);
            ASSERT_TRUE(pqxsdk_2012_0::test::PqxWriteSdkFile(*Manager(), *pScene, sFile.toStdString(), bText));
            pScene->Destroy(true, false);
        }
        PqxImporter cImporter;
        ImportFile(cImporter, sFile);
        const auto aSets = RoundTripSelections(*cImporter.SceneCreatedByImporter());
        // The messages go with the failure, because they tell why sets are missing. The names are
        // tested by the lookups below, which throw if one is absent.
        ASSERT_EQ(aSets.size(), 2u) << m_cLoad.DiagnosticMessages().join(QLatin1Char('|')).toStdString();
        // The numbers are faces of the imported mesh, and their order matters because the vectors
        // are compared element by element: 0, 5, 4 would fail.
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
    // The scene is the same in both passes except for the name of the default camera, so only that
    // name can decide which camera becomes active.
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
        // The services live as long as the test while the importer is new in each pass, so
        // messages of the first pass would otherwise be counted in the second.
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
        // Tests both directions: the camera must be active when the file names it, and must not be
        // when the file names another.
        EXPECT_EQ(pScene->ActiveCamera() == pShot, cRow.m_bActive);
        // The unsupported item gives one line and the problem message, yet the geometry and the
        // camera counted above are imported all the same.
        EXPECT_EQ(aLines.filter(QStringLiteral("The file being imported contains unsupported items.")).size(), 1);
        EXPECT_EQ(HUDTexts(), QStringList{s_sPqxImportProblems});
        EXPECT_TRUE(RoundTripSelections(*pScene).empty());
        EXPECT_EQ(aLines.last(), s_sPqxImportComplete);
    }
}

TEST_F(PqxImportRoundTrip, AFileWhoseOriginalUpAxisIsZMarksTheExchangeDataOfItsMeshes)
{
    *PqxExportPreferences::s_cProcessSendlinkData->m_pAttribute = true;
    struct UpAxisRow
    {
        pqxsdk_2012_0::KPqxAxisSystem::EPreDefinedAxisSystem m_eSystem;
        bool m_bZUp;
    };
    for (const UpAxisRow &cRow : {UpAxisRow{pqxsdk_2012_0::KPqxAxisSystem::eZUp, true},
                                  UpAxisRow{pqxsdk_2012_0::KPqxAxisSystem::eYUp, false}})
    {
        SCOPED_TRACE(cRow.m_bZUp);
        const QString sFile = m_cTemp.filePath(QStringLiteral("up.pqx"));
        {
            auto *pScene = pqxsdk_2012_0::KPqxScene::Create(Manager(), "");
            pqxsdk_2012_0::test::PqxSceneAddMeshNode(*pScene, nullptr, "Box", pqxsdk_2012_0::test::PqxCubeMesh(pScene, "Box"));
            // Only the record of the original up axis changes. The mesh is built the same way in
            // both passes, so a difference in the mark can come from this setting alone.
            pScene->GetGlobalSettings()->SetOriginalUpAxis(pqxsdk_2012_0::KPqxAxisSystem(cRow.m_eSystem));
            ASSERT_TRUE(pqxsdk_2012_0::test::PqxWriteSdkFile(*Manager(), *pScene, sFile.toStdString(), false));
            pScene->Destroy(true, false);
        }
        PqxImporter cImporter;
        ImportFile(cImporter, sFile);
        Geometry *pBox = ImportedGeometry(*cImporter.SceneCreatedByImporter(), QStringLiteral("Box"));
        ASSERT_NE(pBox, nullptr) << m_cLoad.DiagnosticMessages().join(QLatin1Char('|')).toStdString();
        // The exchange data hangs on the geometry as a child node, so a missing child and a wrong
        // mark are told apart by the assertion before the comparison.
        auto *pSendlink = dynamic_cast<PqxSendlinkData *>(pBox->ChildByClass(PqxSendlinkData::StaticClass(), false));
        ASSERT_NE(pSendlink, nullptr);
        EXPECT_EQ(pSendlink->m_bZUp, cRow.m_bZUp);
        // Expected in both passes, as the box was added without a parent and its up axis plays no
        // part in this.
        EXPECT_TRUE(pSendlink->m_bRootParent);
    }
    *PqxExportPreferences::s_cProcessSendlinkData->m_pAttribute = false;
}

TEST_F(PqxImportRoundTrip, AGeometryExportedWithEveryLevelSelectedComesBackAsItsFinestLevel)
{
    CurrentScene cCurrent;
    XSubdivisionLevel *pFinest = AddHead();
    // Levels 0 and 1 are selected here, and the level that AddHead returned is left as it came.
    // All three are then handed to the exporter.
    for (int l = 0; l < 2; ++l)
    {
        XSubdivisionLevel *pLevel = m_pHead->GetLevel(l);
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            pLevel->FaceState(f) |= Topology::stateSelected;
    }
    const QString sFile = m_cTemp.filePath(QStringLiteral("levels.pqx"));
    {
        PqxExporter cExporter;
        // The count is set first and then each place up to it is filled, in the order from coarse
        // to fine.
        cExporter.SetMeshCount(3);
        for (int l = 0; l < 3; ++l)
            cExporter.SetMesh(unsigned(l), m_pHead->GetLevel(l));
        cExporter.Export(sFile, QString());
    }
    PqxImporter cImporter;
    ImportFile(cImporter, sFile);
    const std::string sLines = m_cLoad.DiagnosticMessages().join(QLatin1Char('|')).toStdString();
    Scene &cScene = *cImporter.SceneCreatedByImporter();
    ASSERT_EQ(cScene.GeometryCount(), 1u) << sLines;
    auto *pBack = dynamic_cast<XGeometry *>(ImportedGeometry(cScene, QStringLiteral("Head")));
    ASSERT_NE(pBack, nullptr) << sLines;
    // Three levels went into the export and a single one comes back. The comparisons below show
    // that it is the finest.
    ASSERT_EQ(pBack->LevelCount(), 1u);
    XSubdivisionLevel *pLevel = pBack->GetLevel(0);
    // The counts are asserted before the loop, because it indexes both meshes by the same vertex
    // number.
    ASSERT_EQ(pLevel->FaceCount(), pFinest->FaceCount());
    ASSERT_EQ(pLevel->VertexCount(), pFinest->VertexCount());
    for (unsigned v = 0; v < pFinest->VertexCount(); ++v)
    {
        const Vector &cBack = pLevel->VertexPosition(v), &cSent = pFinest->VertexPosition(v);
        // Exact equality is wanted, not closeness: the coordinates must pass through the file
        // without any rounding.
        ASSERT_TRUE(cBack.x == cSent.x && cBack.y == cSent.y && cBack.z == cSent.z) << "vertex " << v;
    }
}

TEST_F(PqxImportRoundTrip, AnExportedSceneComesBackWithItsMeshesPlacementsLayersMaterialAndCamera)
{
    CurrentScene cCurrent;
    // The imported camera takes its film from the view.
    SizedTestSceneView cView;
    XScene *pApplicationScene = XScene::Current();
    pApplicationScene->CreateDefaultCameras();
    auto *pShot = new XCamera();
    pApplicationScene->AddCamera(pShot)->SetName(QStringLiteral("Shot"));
    // The camera looks along (10, -180, -470). All three components differ, so an exchanged or
    // mirrored axis changes the direction.
    const Vector cShotAt(0.0f, 200.0f, 500.0f), cAimedAt(10.0f, 20.0f, 30.0f);
    pShot->SetPosition(cShotAt);
    pShot->SetTarget(cAimedAt, Vector(0.0f, 1.0f, 0.0f));
    // The angle is in radians, about 34.377 degrees in the file. With the import's factor it
    // returns as about 0.59998. That is some 0.00002 short of 0.6 and outside the tolerance of the
    // last check, so the check works out the shortened value.
    pShot->SetFOV(0.6f);
    // Read after the camera has been aimed, so the reference is the up vector the camera itself
    // holds, not the one passed to SetTarget.
    const Vector cShotUp = pShot->Up();

    XSubdivisionLevel *pHead = AddHead(nullptr, true);
    // Half the coordinates move to the second tile.
    for (unsigned t = 0; t < pHead->TCCount() / 2; ++t)
        pHead->VertexTC(t).u += 1.0f;
    auto *pHeadPlacement = dynamic_cast<Transformation *>(m_pHead->Parent());
    ASSERT_NE(pHeadPlacement, nullptr);
    pHeadPlacement->SetPosition(Vector(-4.0f, 0.5f, 2.0f));
    pHeadPlacement->SetRotation(Vector(0.0f, 45.0f, 0.0f));
    // Follows the placement and works on the finished level. The dents and scars it records are
    // the source of the expected positions further down.
    AddDentsAndScars(*pHead);
    SetLayersAsBlendShapes(true);
    // The geometry only gets the bare pointer, while this test owns the material. It is therefore
    // taken off the geometry again at the end, before the owner is destroyed.
    auto pMaterial = std::make_unique<KVStandardMaterial>();
    // The three colour channels differ, so an exchange of red, green and blue cannot pass.
    pMaterial->AttributeByID(QStringLiteral("Diffuse"))->SetFromString(QStringLiteral("C 1 0.5 0.25 1"));
    m_pHead->SetMaterial(pMaterial.get());
    XSubdivisionLevel *pFan = AddFan();
    // Taken at strength 1 although the visible layer has 0.7, because MovedByLayer leaves the
    // strength out. An offset of 0.2 must come back as 0.2 and not as 0.14.
    const std::vector<Vector> aDented = LayeredPositions(m_aDents, 1.0f);

    // Both formats must meet the same checks, so the exact comparisons below also require the text
    // form to keep every digit a float needs.
    for (const bool bAscii : {false, true})
    {
        SCOPED_TRACE(bAscii ? "text" : "binary");
        *PqxExportPreferences::s_cExportAscii->m_pAttribute = bAscii;
        const QString sFile = m_cTemp.filePath(bAscii ? QStringLiteral("trip-text.pqx") : QStringLiteral("trip.pqx"));
        {
            PqxExporter cExporter;
            cExporter.SetMeshCount(2);
            cExporter.SetMesh(0, pHead);
            cExporter.SetMesh(1, pFan);
            cExporter.Export(sFile, QString());
        }
        // Without this, a message from the binary pass would fail the check of the text pass.
        m_cServices.m_cInterface.m_aHUDMessages.clear();
        PqxImporter cImporter;
        ImportFile(cImporter, sFile);
        const QStringList &aLines = m_cLoad.DiagnosticMessages();
        const std::string sLines = aLines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(HUDTexts().isEmpty()) << sLines;
        EXPECT_EQ(aLines.last(), s_sPqxImportComplete);
        EXPECT_TRUE(aLines.filter(QStringLiteral("Selection set")).isEmpty());
        Scene &cScene = *cImporter.SceneCreatedByImporter();
        // Every face of the fan was selected for the export, yet that selection must not come back
        // as a selection set.
        EXPECT_TRUE(RoundTripSelections(cScene).empty());

        // The quad mesh: the same vertices, faces and coordinates, at the same placement.
        auto *pHeadBack = dynamic_cast<XGeometry *>(ImportedGeometry(cScene, QStringLiteral("Head")));
        ASSERT_NE(pHeadBack, nullptr) << sLines;
        XSubdivisionLevel *pHeadLevel = pHeadBack->GetLevel(0);
        ASSERT_NE(pHeadLevel, nullptr);
        ASSERT_EQ(pHeadLevel->VertexCount(), pHead->VertexCount());
        ASSERT_EQ(pHeadLevel->FaceCount(), pHead->FaceCount());
        // The corner loop below uses the quad accessors, so the level must have four sides before
        // they are called.
        ASSERT_EQ(pHeadLevel->SideCount(), 4u);
        ASSERT_TRUE(pHeadLevel->HasTC());
        // The visible layer moves the vertices it holds, there and here alike.
        for (unsigned v = 0; v < pHead->VertexCount(); ++v)
        {
            const Vector &cBack = pHeadLevel->VertexPosition(v), &cSent = pHead->VertexPosition(v);
            ASSERT_TRUE(cBack.x == cSent.x && cBack.y == cSent.y && cBack.z == cSent.z) << "vertex " << v;
        }
        for (unsigned f = 0; f < pHead->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                ASSERT_EQ(pHeadLevel->QuadIndex(f, k), pHead->QuadIndex(f, k)) << "face " << f;
                // Coordinates are looked up through each mesh's own index and compared by value,
                // since the import may number them differently. A coordinate at u 1.25 must come
                // back as 1.25, not wrapped to 0.25.
                const TC &cBack = pHeadLevel->VertexTC(pHeadLevel->QuadTCI(f, k)), &cSent = pHead->VertexTC(pHead->QuadTCI(f, k));
                ASSERT_EQ(cBack.u, cSent.u) << "face " << f << " corner " << k;
                ASSERT_EQ(cBack.v, cSent.v) << "face " << f << " corner " << k;
            }
        auto *pHeadBackPlacement = dynamic_cast<Transformation *>(pHeadBack->Parent());
        ASSERT_NE(pHeadBackPlacement, nullptr);
        ExpectRoundTripPlacement(*pHeadBackPlacement, *pHeadPlacement);

        // The visible sculpt layer, named after its shape: its strength and where it moves the
        // vertices.
        Layer3D *pDents = nullptr;
        // The layer is found by name, so the test does not depend on the order in which the file's
        // shapes become layers. If the name is missing or belongs to another kind of layer, the
        // pointer stays null and the assertion stops the test.
        for (unsigned l = 0; l < pHeadBack->LayerCount(); ++l)
            if (pHeadBack->Layer(l)->Name() == QLatin1String("DentsShape"))
                pDents = dynamic_cast<Layer3D *>(pHeadBack->Layer(l));
        ASSERT_NE(pDents, nullptr) << sLines;
        // Transparency is where a layer keeps its strength here: 0.7 for the visible layer, and 0
        // below for the hidden one.
        EXPECT_NEAR(pDents->Transparency(), 0.7f, 1e-6f);
        // A layer keeps its offsets per subdivision level, so they are asked for with the imported
        // level and not with the one that was exported.
        const LayerLevel *pDentsLevel = pDents->FindLayerLevel(pHeadLevel);
        ASSERT_NE(pDentsLevel, nullptr);
        const std::vector<Vector> aMoved = MovedByLayer(*pDentsLevel);
        // The result has one position for each base vertex, so vertices the layer does not touch
        // are compared as well and must not have moved.
        for (size_t v = 0; v < aMoved.size(); ++v)
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR((&aMoved[v].x)[i], (&aDented[v].x)[i], 1e-5f) << "vertex " << v;

        // The hidden layer comes back shown at strength 0, its offsets kept: mask times delta.
        Layer3D *pScars = nullptr;
        for (unsigned l = 0; l < pHeadBack->LayerCount(); ++l)
            if (pHeadBack->Layer(l)->Name() == QLatin1String("ScarsShape"))
                pScars = dynamic_cast<Layer3D *>(pHeadBack->Layer(l));
        ASSERT_NE(pScars, nullptr) << sLines;
        EXPECT_TRUE(pScars->Visible());
        EXPECT_EQ(pScars->Transparency(), 0.0f);
        const LayerLevel *pScarsLevel = pScars->FindLayerLevel(pHeadLevel);
        ASSERT_NE(pScarsLevel, nullptr);
        const std::vector<Vector> aScarred = MovedByLayer(*pScarsLevel);
        // Full strength again, although the layer itself is at 0. What is tested is that the
        // offsets survived, so that raising the strength brings the scars back.
        const std::vector<Vector> aScarsWanted = LayeredPositions(m_aScars, 1.0f);
        for (size_t v = 0; v < aScarred.size(); ++v)
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR((&aScarred[v].x)[i], (&aScarsWanted[v].x)[i], 1e-5f) << "vertex " << v;

        // The material's diffuse colour.
        Material *pMaterialBack = pHeadBack->Material();
        ASSERT_NE(pMaterialBack, nullptr);
        // The cast tests the attribute's kind along with its presence, since only a surface colour
        // has the channels read below.
        auto *pDiffuse = dynamic_cast<AttributeSurfaceColor *>(pMaterialBack->AttributeByID(QStringLiteral("Diffuse")));
        ASSERT_NE(pDiffuse, nullptr);
        EXPECT_NEAR(pDiffuse->GetColor().r, 1.0f, 1e-6f);
        EXPECT_NEAR(pDiffuse->GetColor().g, 0.5f, 1e-6f);
        EXPECT_NEAR(pDiffuse->GetColor().b, 0.25f, 1e-6f);

        // The triangle mesh: the fan comes back with its marks.
        auto *pFanBack = dynamic_cast<XGeometry *>(ImportedGeometry(cScene, QStringLiteral("Fan")));
        ASSERT_NE(pFanBack, nullptr);
        XSubdivisionLevel *pFanLevel = pFanBack->GetLevel(0);
        ASSERT_NE(pFanLevel, nullptr);
        // Three sides show that the fan was kept as triangles, although three of its faces belong
        // to one pentagon.
        ASSERT_EQ(pFanLevel->SideCount(), 3u);
        ASSERT_EQ(pFanLevel->VertexCount(), pFan->VertexCount());
        ASSERT_EQ(pFanLevel->FaceCount(), pFan->FaceCount());
        for (unsigned v = 0; v < pFan->VertexCount(); ++v)
        {
            const Vector &cBack = pFanLevel->VertexPosition(v), &cSent = pFan->VertexPosition(v);
            EXPECT_TRUE(cBack.x == cSent.x && cBack.y == cSent.y && cBack.z == cSent.z) << "vertex " << v;
        }
        // The fan was never drawn: the export computed its normals (of its unevenly scaled
        // surface) on it, and the import keeps the file's, packed again to within one step.
        for (unsigned v = 0; v < pFan->VertexCount(); ++v)
        {
            const Vector cBack = pFanLevel->VertexNormal(v), cSent = pFan->VertexNormal(v);
            // Makes sure that there is a normal to compare. Two zero vectors would agree within
            // the tolerance and prove nothing.
            ASSERT_GT(cSent.LengthSquare(), 0.9f) << "vertex " << v;
            EXPECT_NEAR(cBack.x, cSent.x, 4e-5f) << "vertex " << v;
            EXPECT_NEAR(cBack.y, cSent.y, 4e-5f) << "vertex " << v;
            EXPECT_NEAR(cBack.z, cSent.z, 4e-5f) << "vertex " << v;
        }
        for (unsigned f = 0; f < pFan->FaceCount(); ++f)
        {
            // Faces 1 and 2 must be marked and faces 0 and 3 not. Losing the marks would turn the
            // pentagon into three separate triangles.
            EXPECT_EQ(pFanLevel->IsFakeTriangle(f), pFan->IsFakeTriangle(f)) << "face " << f;
            for (unsigned k = 0; k < 3; ++k)
                EXPECT_EQ(pFanLevel->TriangleIndex(f, k), pFan->TriangleIndex(f, k)) << "face " << f;
        }
        auto *pFanPlacement = dynamic_cast<Transformation *>(pFan->Geometry()->Parent());
        auto *pFanBackPlacement = dynamic_cast<Transformation *>(pFanBack->Parent());
        ASSERT_NE(pFanBackPlacement, nullptr);
        // This placement turns about three axes and scales each one differently, so it tests the
        // order of the rotations more strictly than the head's single turn.
        ExpectRoundTripPlacement(*pFanBackPlacement, *pFanPlacement);

        // The camera: where it stood, looking at the point it was aimed at.
        Camera *pShotBack = nullptr;
        for (unsigned i = 0; i < cScene.CameraCount(); ++i)
            if (cScene.Camera(i)->Name() == QLatin1String("Shot"))
                pShotBack = cScene.Camera(i);
        ASSERT_NE(pShotBack, nullptr) << sLines;
        const Vector cBackAt = pShotBack->Position();
        // The tolerance is wider than for the meshes, as the camera stands hundreds of units from
        // the origin, where floats are coarser.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((&cBackAt.x)[i], (&cShotAt.x)[i], 1e-3f);
        const auto *pAim = dynamic_cast<const AttributeInstance<Vector> *>(pShotBack->AttributeByID(QStringLiteral("aim")));
        ASSERT_NE(pAim, nullptr);
        // Both vectors are brought to length 1, so only the direction counts and the aim may lie
        // nearer or farther along the same line. The wanted direction is about (0.020, -0.358,
        // -0.934).
        Vector cLooking = pAim->Value() - cBackAt, cWanted = cAimedAt - cShotAt;
        cLooking.Normalize();
        cWanted.Normalize();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((&cLooking.x)[i], (&cWanted.x)[i], 1e-4f);
        // The quarter turn the export gives the camera for the file's camera axis is turned
        // back on import: the camera's up and field of view are those it had.
        const Vector cBackUp = pShotBack->Up();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((&cBackUp.x)[i], (&cShotUp.x)[i], 1e-4f);
        // The import turns the file's degrees into radians by the factor 0.017452778, a little
        // under pi / 180: the angle comes back smaller by that ratio.
        EXPECT_NEAR(pShotBack->FOV(), 0.6 * 180.0 / 3.14159265358979 * 0.017452778, 1e-6);
    }
    // Detaches the material while it still exists, since the unique_ptr deletes it when the test
    // returns and the geometry would keep a dangling pointer.
    m_pHead->SetMaterial(nullptr);
}

} // namespace kalvex::test
