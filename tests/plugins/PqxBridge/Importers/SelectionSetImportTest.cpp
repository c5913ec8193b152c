// Imported selection sets: selected polygons as the faces they became, whole meshes for nodes
// held directly or flagged whole, polygons the mesh does not have, and members that are skipped.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/MeshNodeImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/SelectionSetImporter.h"

#include "Mesh.h"
#include "Store.h"
#include "scene/SelectionSet.h"

#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCamera.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test::pqxselectionsets {

using pqxsdk_2012_0::KPqxMesh;
using pqxsdk_2012_0::KPqxNode;
using pqxsdk_2012_0::KPqxSelectionNode;
using pqxsdk_2012_0::KPqxSelectionSet;
using pqxsdk_2012_0::KPqxVector4;

/// Points of a row of separate polygons: corner k of polygon p at (p * 3 + cos, sin, 0).
std::vector<KPqxVector4> PolygonRowPoints(const std::vector<int> &aSizes, std::vector<std::vector<int>> &aPolygons)
{
    std::vector<KPqxVector4> aPoints;
    for (size_t p = 0; p < aSizes.size(); ++p)
    {
        aPolygons.emplace_back();
        for (int k = 0; k < aSizes[p]; ++k)
        {
            // Corners are spread evenly over a unit circle. Centres lie 3 apart and each polygon
            // is at most 2 wide, so neighbours never touch.
            const double fAngle = 2.0 * M_PI * k / aSizes[p];
            // The index is taken before the point is added, so it is the place the point is about
            // to get. No corner is shared: sizes 3 and 5 give indices 0 to 2 and 3 to 7.
            aPolygons.back().push_back(int(aPoints.size()));
            aPoints.emplace_back(double(p) * 3.0 + std::cos(fAngle), std::sin(fAngle), 0.0);
        }
    }
    return aPoints;
}

// Builds SDK nodes and selection sets and runs them through the importers. Meshes have to be
// imported with AddImportedNode before ImportSet is called, because a set only refers to meshes
// already converted.
class PqxSelectionSetImport : public PqxImportFixture
{
protected:
    // Messages of the import then end up in m_cLoad, where the tests read them.
    PqxSelectionSetImport() { m_cData.m_pLoadData = &m_cLoad; }

    /// A node below the root holding a row of separate polygons of the sizes given, imported
    /// as the mesh node import does it.
    KPqxNode *AddImportedNode(const char *pName, const std::vector<int> &aSizes)
    {
        std::vector<std::vector<int>> aPolygons;
        const std::vector<KPqxVector4> aPoints = PolygonRowPoints(aSizes, aPolygons);
        KPqxNode *pNode = pqxsdk_2012_0::test::PqxSceneAddMeshNode(
            *m_pPqxScene, nullptr, pName, pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, aPoints, aPolygons, pName));
        // The imported node is handed over to m_aResults. A refused import gives null and leaves
        // nothing to keep.
        if (Node *pPlacement = m_cData.Importer<MeshNodeImporter>(pNode)->Get(pNode, m_cData))
            m_aResults.emplace_back(pPlacement);
        return pNode;
    }

    /// A selection node of the set selecting the object, with the polygons given.
    static KPqxSelectionNode *Select(KPqxSelectionSet *pSet, pqxsdk_2012_0::KPqxObject *pObject,
                                     const std::vector<int> &aPolygons, bool bWhole = false)
    {
        auto *pSelection = KPqxSelectionNode::Create(pSet->GetScene(), "selection");
        pSelection->SetSelectionObject(pObject);
        // With this flag the object counts as selected whole, whatever polygons are listed.
        pSelection->mIsTheNodeInSet = bWhole;
        for (const int iPolygon : aPolygons)
            pSelection->mPolygonIndexArray.Add(iPolygon);
        pSet->AddMember(pSelection);
        return pSelection;
    }

    // The caller owns the imported set. Null or an object of another type comes back as an empty
    // pointer, so tests assert on it before looking inside.
    std::unique_ptr<SelectionSet> ImportSet(KPqxSelectionSet *pSet)
    {
        return std::unique_ptr<SelectionSet>(
            dynamic_cast<SelectionSet *>(m_cData.Importer<SelectionSetImporter>(pSet)->Get(pSet, m_cData)));
    }

    // Copies the face numbers in stored order, so a comparison checks their order as well as their
    // values.
    static std::vector<unsigned> Faces(const SelectionSet::MeshInfo &cInfo)
    {
        std::vector<unsigned> aFaces;
        for (uint32_t i = 0; i < cInfo.m_aFaces.ItemCount(); ++i)
            aFaces.push_back(cInfo.m_aFaces[i]);
        return aFaces;
    }

    Scene::LoadData m_cLoad;
    // Keeps the imported nodes alive until the fixture goes, as the sets under test are compared
    // with their meshes.
    std::vector<std::unique_ptr<Node>> m_aResults;
};

TEST_F(PqxSelectionSetImport, SelectedPolygonsBecomeTheFacesTheyWereTurnedInto)
{
    // Fans of triangles number the faces on: the triangle is face 0, the pentagon faces 1 to 3 and
    // the quad faces 4 and 5.
    KPqxNode *pMixed = AddImportedNode("Mixed", {3, 5, 4});
    KPqxNode *pQuads = AddImportedNode("Quads", {4, 4, 4});
    // The expected face numbers depend on this. A mixed mesh is split into triangles, while a mesh
    // of quads alone keeps one face per polygon.
    ASSERT_EQ(m_cData.Importer<MeshImporter>(pMixed->GetMesh())->FaceKind(), MeshImporter::faceMixed);
    ASSERT_EQ(m_cData.Importer<MeshImporter>(pQuads->GetMesh())->FaceKind(), MeshImporter::faceQuads);
    struct SelectionRow
    {
        const char *m_pCase;
        KPqxNode *m_pNode;
        std::vector<int> m_aPolygons;
        bool m_bWhole;
        bool m_bDirect;
        std::vector<unsigned> m_aFaces;
    };
    // Polygons {1, 0} must give 1, 2, 3, 0, which shows that faces are not sorted. In the
    // whole-object row the listed polygon 1 has no effect and all six faces come back.
    const SelectionRow aRows[] = {
        {"split polygons give their fans", pMixed, {0, 2}, false, false, {0, 4, 5}},
        {"in selection order", pMixed, {1, 0}, false, false, {1, 2, 3, 0}},
        {"quads are their own faces", pQuads, {0, 2}, false, false, {0, 2}},
        {"the whole-object flag gives every face", pMixed, {1}, true, false, {0, 1, 2, 3, 4, 5}},
        {"a node held directly gives every face", pQuads, {}, false, true, {0, 1, 2}},
    };
    for (const SelectionRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        auto *pSet = KPqxSelectionSet::Create(m_pPqxScene, "chosen");
        // A direct member is the scene node itself, without a selection node between it and the
        // set.
        if (cRow.m_bDirect)
            pSet->AddMember(cRow.m_pNode);
        else
            Select(pSet, cRow.m_pNode, cRow.m_aPolygons, cRow.m_bWhole);
        std::unique_ptr<SelectionSet> pImported = ImportSet(pSet);
        ASSERT_NE(pImported, nullptr);
        EXPECT_EQ(pImported->Name(), QStringLiteral("chosen"));
        ASSERT_EQ(pImported->MeshInfos().size(), 1);
        // The set must point at the mesh the node import made, not at a second conversion of it.
        EXPECT_EQ(pImported->MeshInfos()[0]->m_pMesh, m_cData.ImportedMesh(cRow.m_pNode->GetMesh()));
        EXPECT_EQ(Faces(*pImported->MeshInfos()[0]), cRow.m_aFaces);
    }
    EXPECT_FALSE(m_cData.m_bProblems) << m_cLoad.DiagnosticMessages().join(QLatin1Char('|')).toStdString();
}

// Stray numbers are dropped one by one, and the valid ones beside them still count.
TEST_F(PqxSelectionSetImport, PolygonsTheMeshDoesNotHaveAreDroppedWithOneLinePerSet)
{
    KPqxNode *pMixed = AddImportedNode("Mixed", {3, 5, 4});
    KPqxNode *pQuads = AddImportedNode("Quads", {4, 4});
    auto *pSet = KPqxSelectionSet::Create(m_pPqxScene, "stray");
    // Mixed has polygons 0 to 2, so 3 is just past the end and -1 lies before the start. Polygon 2
    // alone remains and gives faces 4 and 5.
    Select(pSet, pMixed, {2, 3, -1});
    // The stray number comes first here, so the valid polygon 1 must survive after it.
    Select(pSet, pQuads, {7, 1});
    std::unique_ptr<SelectionSet> pImported = ImportSet(pSet);
    ASSERT_NE(pImported, nullptr);
    ASSERT_EQ(pImported->MeshInfos().size(), 2);
    EXPECT_EQ(Faces(*pImported->MeshInfos()[0]), (std::vector<unsigned>{4, 5}));
    EXPECT_EQ(Faces(*pImported->MeshInfos()[1]), (std::vector<unsigned>{1}));
    // Both meshes had stray polygons, yet only the first one met, Mixed, is named. The whole list
    // is compared, so a second line would fail.
    EXPECT_EQ(m_cLoad.DiagnosticMessages(),
              QStringList{QStringLiteral("Selection set stray names polygons that mesh Mixed does not have; they were skipped.")});
    EXPECT_TRUE(m_cData.m_bProblems);
}

// Covers nodes with no attribute, a camera, a refused mesh, a mesh never imported and the root
// node, some held directly and some through a selection node.
TEST_F(PqxSelectionSetImport, MembersWithoutAConvertedMeshAreSkippedSilently)
{
    KPqxNode *pEmpty = AddPqxNode("Empty");
    KPqxNode *pCamera = AddPqxNode("Camera");
    pCamera->SetNodeAttribute(pqxsdk_2012_0::KPqxCamera::Create(m_pPqxScene, "lens"));
    // A mesh whose polygon of two corners the mesh import refuses.
    KPqxNode *pBroken = pqxsdk_2012_0::test::PqxSceneAddMeshNode(
        *m_pPqxScene, nullptr, "Broken",
        pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0)}, {{0, 1}}));
    // The refusal has to happen before the set is imported, so that the set meets a mesh whose
    // conversion was tried and gave nothing.
    EXPECT_EQ(m_cData.Importer<MeshNodeImporter>(pBroken)->Get(pBroken, m_cData), nullptr);
    KPqxNode *pUnconverted = pqxsdk_2012_0::test::PqxSceneAddMeshNode(*m_pPqxScene, nullptr, "Unconverted",
                                                                      pqxsdk_2012_0::test::PqxCubeMesh(m_pPqxScene));
    auto *pSet = KPqxSelectionSet::Create(m_pPqxScene, "nothing");
    pSet->AddMember(pEmpty);
    pSet->AddMember(pBroken);
    Select(pSet, pCamera, {0});
    Select(pSet, pBroken, {0});
    Select(pSet, pUnconverted, {0}, true);
    Select(pSet, m_pPqxScene->GetRootNode(), {0});
    // Counted only now, because refusing the broken mesh may have left messages of its own. Just
    // what the set import adds is tested.
    const qsizetype iBefore = m_cLoad.DiagnosticMessages().size();
    std::unique_ptr<SelectionSet> pImported = ImportSet(pSet);
    // The set itself is still imported; it merely holds no meshes.
    ASSERT_NE(pImported, nullptr);
    EXPECT_TRUE(pImported->MeshInfos().isEmpty());
    EXPECT_EQ(m_cLoad.DiagnosticMessages().size(), iBefore);
    // Uses count on the map, since asking for the importer through m_cData could add the very
    // entry that must be absent.
    EXPECT_EQ(m_cData.m_cImporters.count(pUnconverted->GetMesh()), 0u) << "a set converts no mesh itself";
    // Nothing for another kind of object.
    EXPECT_EQ(m_cData.Importer<SelectionSetImporter>(pEmpty)->Create(pEmpty, m_cData), nullptr);
}

TEST_F(PqxSelectionSetImport, EachPolygonCoversItsFanOfTrianglesAfterTheOneBefore)
{
    std::vector<std::vector<int>> aPolygons;
    const std::vector<KPqxVector4> aPoints = PolygonRowPoints({3, 5, 4, 6}, aPolygons);
    KPqxMesh *pMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, aPoints, aPolygons);
    Store<SelectionSetImporter::IndexRange> aRanges;
    // Works on the SDK mesh directly, so the mesh needs neither a node nor an import first.
    SelectionSetImporter::BuildFaceRanges(*pMesh, aRanges);
    ASSERT_EQ(aRanges.ItemCount(), 4u);
    // First and last face of each polygon, both inclusive. A polygon of n corners gives n - 2
    // triangles, so 3, 5, 4 and 6 corners give 1, 3, 2 and 4 faces, and each range starts one
    // after the previous end.
    const uint32_t aExpected[][2] = {{0, 0}, {1, 3}, {4, 5}, {6, 9}};
    for (uint32_t p = 0; p < 4; ++p)
    {
        EXPECT_EQ(aRanges[p].m_iFirst, aExpected[p][0]) << p;
        EXPECT_EQ(aRanges[p].m_iLast, aExpected[p][1]) << p;
    }
}

} // namespace kalvex::test::pqxselectionsets
