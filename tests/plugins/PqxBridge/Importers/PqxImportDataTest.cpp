// The state of one import: one importer per SDK object, owned and deleted in address order, the
// reports, the "Import Joints" copy and the typed shortcuts.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/PqxImportPreferences.h"

#include "AttributeInstance.h"
#include "Error.h"
#include "Mesh.h"
#include "Preferences.h"
#include "Scene.h"

#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace kalvex::test::pqximportdata {

namespace {

/// The importers deleted so far, in order.
std::vector<const ObjectImporter *> &DeletedPqxImporters()
{
    static std::vector<const ObjectImporter *> s_aDeleted;
    return s_aDeleted;
}

/// Importer classes that record their destruction.
template <int Kind>
class DeletionCountingImporter : public ObjectImporter
{
public:
    ~DeletionCountingImporter() override { DeletedPqxImporters().push_back(this); }
};

using FirstCountingImporter = DeletionCountingImporter<1>;
using SecondCountingImporter = DeletionCountingImporter<2>;

/// The lookup of one importer class, as a row of a table.
using ImporterLookup = std::function<ObjectImporter *(PqxImportData &, const pqxsdk_2012_0::KPqxObject *)>;

template <class Kind>
ImporterLookup LookupOf()
{
    return [](PqxImportData &cData, const pqxsdk_2012_0::KPqxObject *pSource) -> ObjectImporter * {
        return cData.Importer<Kind>(pSource);
    };
}

} // namespace

using PqxImportData = PqxImportFixture;

TEST_F(PqxImportData, OneObjectKeepsItsImporterAndAnotherClassIsRefusedAsATypeMismatch)
{
    pqxsdk_2012_0::KPqxNode *pNode = AddPqxNode("node");
    auto *pMesh = pqxsdk_2012_0::KPqxMesh::Create(m_pPqxScene, "mesh");
    struct LookupRow
    {
        const char *m_pCase;
        pqxsdk_2012_0::KPqxObject *m_pSource;
        ImporterLookup m_fFirst;
        ImporterLookup m_fOther;
    };
    const LookupRow aRows[] = {
        {"skeleton node, then mesh node", pNode, LookupOf<SkeletonNodeImporter>(), LookupOf<MeshNodeImporter>()},
        {"mesh node, then camera node", pNode, LookupOf<MeshNodeImporter>(), LookupOf<CameraNodeImporter>()},
        {"mesh, then shape", pMesh, LookupOf<MeshImporter>(), LookupOf<ShapeImporter>()},
    };
    for (const LookupRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        kalvex::PqxImportData cData;
        ObjectImporter *pImporter = cRow.m_fFirst(cData, cRow.m_pSource);
        ASSERT_NE(pImporter, nullptr);
        EXPECT_EQ(cRow.m_fFirst(cData, cRow.m_pSource), pImporter);
        EXPECT_EQ(cData.m_cImporters.size(), 1u);
        Error *pCaught = nullptr;
        try
        {
            cRow.m_fOther(cData, cRow.m_pSource);
        }
        catch (Error *pError)
        {
            pCaught = pError;
        }
        ASSERT_NE(pCaught, nullptr);
        EXPECT_EQ(pCaught->Message(), QStringLiteral("Importer Type mismatch"));
        EXPECT_EQ(pCaught->Code(), Error::ecGeneral);
        EXPECT_STREQ(pCaught->Function(), "PqxImportData::Importer");
        EXPECT_STREQ(pCaught->File(), "plugins/PqxBridge/Importers");
        EXPECT_EQ(pCaught->Line(), 129u);
        pCaught->Discard();
        // The first importer stays the object's.
        EXPECT_EQ(cRow.m_fFirst(cData, cRow.m_pSource), pImporter);
        EXPECT_EQ(cRow.m_fOther(cData, nullptr), nullptr);
    }
}

TEST_F(PqxImportData, DestructionDeletesEveryImporterOnceInAscendingAddressOrder)
{
    std::vector<pqxsdk_2012_0::KPqxNode *> aNodes;
    for (const char *pName : {"a", "b", "c", "d", "e"})
        aNodes.push_back(AddPqxNode(pName));
    DeletedPqxImporters().clear();
    std::vector<const ObjectImporter *> aExpected;
    {
        kalvex::PqxImportData cData;
        // Asked for in a scrambled order and under two classes.
        for (size_t i : {3u, 0u, 4u, 1u, 2u})
        {
            if (i % 2)
                EXPECT_EQ(cData.Importer<FirstCountingImporter>(aNodes[i]), cData.Importer<FirstCountingImporter>(aNodes[i]));
            else
                EXPECT_EQ(cData.Importer<SecondCountingImporter>(aNodes[i]), cData.Importer<SecondCountingImporter>(aNodes[i]));
        }
        std::vector<pqxsdk_2012_0::KPqxNode *> aSorted = aNodes;
        std::sort(aSorted.begin(), aSorted.end(), std::less<>());
        for (pqxsdk_2012_0::KPqxNode *pNode : aSorted)
            aExpected.push_back(cData.m_cImporters.at(pNode).get());
        EXPECT_TRUE(DeletedPqxImporters().empty());
    }
    EXPECT_EQ(DeletedPqxImporters(), aExpected);
    DeletedPqxImporters().clear();
}

TEST_F(PqxImportData, AReportGoesToTheLoadDataWhenThereIsOneAndElseToTheLog)
{
    m_cData.Report(QStringLiteral("to the log\n"));
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("to the log\n"));
    EXPECT_TRUE(m_cData.m_bProblems);

    m_cLog.Clear();
    m_cData.m_bProblems = false;
    Scene::LoadData cLoad;
    cLoad.AddDiagnosticMessage(QStringLiteral("earlier"));
    m_cData.m_pLoadData = &cLoad;
    m_cData.Report(QStringLiteral("to the load\n"));
    EXPECT_EQ(cLoad.DiagnosticMessages(), (QStringList{QStringLiteral("earlier"), QStringLiteral("to the load\n")}));
    EXPECT_TRUE(m_cLog.Text().isEmpty());
    EXPECT_TRUE(m_cData.m_bProblems);
}

TEST_F(PqxImportData, ImportJointsIsReadAtConstructionAndNotAgain)
{
    auto pPreferences = std::make_unique<Preferences>();
    PqxImportPreferences::Register();
    auto *pJoints = dynamic_cast<AttributeInstance<bool> *>(pPreferences->AttributeByID(QStringLiteral("Import Joints")));
    ASSERT_NE(pJoints, nullptr);
    for (const bool bStored : {false, true})
    {
        pJoints->SetValue(bStored, Attribute::tfSilent);
        kalvex::PqxImportData cData;
        EXPECT_EQ(cData.m_bImportJoints, bStored);
        pJoints->SetValue(!bStored, Attribute::tfSilent);
        EXPECT_EQ(cData.m_bImportJoints, bStored);
    }
    // Without preferences the default holds.
    pPreferences.reset();
    EXPECT_TRUE(kalvex::PqxImportData().m_bImportJoints);
}

TEST_F(PqxImportData, EachTypedShortcutGivesNullWhenTheConversionIsNotOfItsClass)
{
    using namespace pqxsdk_2012_0;
    KPqxMesh *pMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0)},
                                                {{0, 1, 2}}, "TestMesh");
    KPqxNode *pNode = pqxsdk_2012_0::test::PqxSceneAddMeshNode(*m_pPqxScene, nullptr, "holder", pMesh);
    KPqxObject *pCamera = KPqxCamera::Create(m_pPqxScene, "camera");
    KPqxObject *pSkeleton = KPqxSkeleton::Create(m_pPqxScene, "skeleton");
    struct ShortcutRow
    {
        const char *m_pCase;
        std::function<const void *(kalvex::PqxImportData &)> m_fShortcut;
    };
    for (const ShortcutRow &cRow : {
             ShortcutRow{"mesh of a node", [&](kalvex::PqxImportData &d) -> const void * { return d.ImportedMesh(pNode); }},
             ShortcutRow{"skeleton of a mesh", [&](kalvex::PqxImportData &d) -> const void * { return d.SkeletonTransformation(pMesh); }},
             ShortcutRow{"joint of a camera", [&](kalvex::PqxImportData &d) -> const void * { return d.JointBone(pCamera); }},
             ShortcutRow{"mesh of a skeleton", [&](kalvex::PqxImportData &d) -> const void * { return d.ImportedMesh(pSkeleton); }},
         })
    {
        SCOPED_TRACE(cRow.m_pCase);
        kalvex::PqxImportData cData;
        EXPECT_EQ(cRow.m_fShortcut(cData), nullptr);
        EXPECT_TRUE(cData.m_bProblems);
    }
    kalvex::PqxImportData cData;
    Mesh *pImported = cData.ImportedMesh(pMesh);
    ASSERT_NE(pImported, nullptr);
    EXPECT_EQ(cData.ImportedMesh(pMesh), pImported);
    EXPECT_EQ(pImported->FaceCount(), 1u);
    delete pImported;
}

} // namespace kalvex::test::pqximportdata
