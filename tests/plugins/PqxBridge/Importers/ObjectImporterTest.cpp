// The cached conversion of one SDK object and the SDK class each object importer accepts.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/PqxImportData.h"

#include "Error.h"
#include "Node.h"
#include "Scene.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace kalvex::test::pqximport {

namespace {

/// A conversion that answers what the test sets, counting its runs.
class ScriptedObjectImporter : public ObjectImporter
{
public:
    enum Outcome
    {
        makeNode,
        answerNull,
        throwError,
        throwBadAlloc
    };

    Node *Create(pqxsdk_2012_0::KPqxObject *, PqxImportData &) override
    {
        ++m_iRuns;
        switch (m_eOutcome)
        {
        case makeNode:
            return &m_cNode;
        case answerNull:
            return nullptr;
        case throwError:
            throw new Error(QStringLiteral("conversion failed"), Error::ecGeneral, "test", __FILE__, __LINE__);
        case throwBadAlloc:
            throw std::bad_alloc();
        }
        return nullptr;
    }

    Outcome m_eOutcome = makeNode;
    int m_iRuns = 0;
    Node m_cNode;
};

} // namespace

using ObjectImporter = PqxImportFixture;

TEST_F(ObjectImporter, ASuccessfulConversionRunsOnceAndAFailedOneIsReportedEachTime)
{
    pqxsdk_2012_0::KPqxNode *pSource = AddPqxNode("arm");
    ScriptedObjectImporter cDone;
    EXPECT_EQ(cDone.Get(pSource, m_cData), &cDone.m_cNode);
    EXPECT_EQ(cDone.Get(pSource, m_cData), &cDone.m_cNode);
    EXPECT_EQ(cDone.m_iRuns, 1);
    EXPECT_FALSE(m_cData.m_bProblems);
    EXPECT_TRUE(m_cLog.Text().isEmpty());

    struct FailureRow
    {
        const char *m_pCase;
        ScriptedObjectImporter::Outcome m_eOutcome;
    };
    for (const FailureRow &cRow : {FailureRow{"null", ScriptedObjectImporter::answerNull},
                                   FailureRow{"an Error pointer", ScriptedObjectImporter::throwError},
                                   FailureRow{"std::bad_alloc", ScriptedObjectImporter::throwBadAlloc}})
    {
        SCOPED_TRACE(cRow.m_pCase);
        m_cLog.Clear();
        m_cData.m_bProblems = false;
        ScriptedObjectImporter cFailing;
        cFailing.m_eOutcome = cRow.m_eOutcome;
        EXPECT_EQ(cFailing.Get(pSource, m_cData), nullptr);
        EXPECT_EQ(cFailing.Get(pSource, m_cData), nullptr);
        EXPECT_EQ(cFailing.m_iRuns, 2);
        EXPECT_EQ(cFailing.Result(), nullptr);
        EXPECT_TRUE(m_cData.m_bProblems);
        const QString sLine = QStringLiteral("Fatal error importing: KPqxNode - arm\n");
        EXPECT_EQ(m_cLog.Text(), sLine + sLine);
        // Once it succeeds the result is kept.
        cFailing.m_eOutcome = ScriptedObjectImporter::makeNode;
        EXPECT_EQ(cFailing.Get(pSource, m_cData), &cFailing.m_cNode);
        EXPECT_EQ(cFailing.Get(pSource, m_cData), &cFailing.m_cNode);
        EXPECT_EQ(cFailing.m_iRuns, 3);
    }
}

TEST_F(ObjectImporter, EachImporterAcceptsOnlyItsSdkClassAndStartsEmpty)
{
    using namespace pqxsdk_2012_0;
    KPqxNode *pNode = AddPqxNode("node");
    KPqxMesh *pMesh = KPqxMesh::Create(m_pPqxScene, "mesh");
    KPqxObject *pChannel = KPqxBlendShapeChannel::Create(m_pPqxScene, "channel");
    KPqxObject *pSkin = KPqxSkin::Create(m_pPqxScene, "skin");
    KPqxObject *pLambert = KPqxSurfaceLambert::Create(m_pPqxScene, "lambert");
    KPqxObject *pPhong = KPqxSurfacePhong::Create(m_pPqxScene, "phong");
    KPqxObject *pSet = KPqxSelectionSet::Create(m_pPqxScene, "set");
    KPqxObject *pCamera = KPqxCamera::Create(m_pPqxScene, "camera");
    KPqxObject *pSkeleton = KPqxSkeleton::Create(m_pPqxScene, "skeleton");

    struct ClassRow
    {
        const char *m_pClass;
        std::function<kalvex::ObjectImporter *(PqxImportData &, KPqxObject *)> m_fFor;
        // Each row has an import state of its own: one object converts through one kind only.
        bool (*m_pAccepts)(const KPqxObject *);
        std::vector<KPqxObject *> m_aAccepted;
        KPqxObject *m_pOther;
    };
    const ClassRow aRows[] = {
        {"MeshImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<MeshImporter>(s); }, &MeshImporter::Accepts,
         {pMesh}, pNode},
        {"ShapeImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<ShapeImporter>(s); },
         &ShapeImporter::Accepts, {pChannel}, pMesh},
        {"SkinImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<SkinImporter>(s); }, &SkinImporter::Accepts,
         {pSkin}, pChannel},
        {"SkeletonNodeImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<SkeletonNodeImporter>(s); },
         &SkeletonNodeImporter::Accepts, {pNode}, pSkeleton},
        {"MaterialImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<MaterialImporter>(s); },
         &MaterialImporter::Accepts, {pLambert, pPhong}, pSet},
        {"MeshNodeImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<MeshNodeImporter>(s); },
         &MeshNodeImporter::Accepts, {pNode}, pMesh},
        {"CameraNodeImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<CameraNodeImporter>(s); },
         &CameraNodeImporter::Accepts, {pNode}, pCamera},
        {"SelectionSetImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<SelectionSetImporter>(s); },
         &SelectionSetImporter::Accepts, {pSet}, pLambert},
        {"CameraImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<CameraImporter>(s); },
         &CameraImporter::Accepts, {pCamera}, pNode},
        {"JointImporter", [](PqxImportData &d, KPqxObject *s) { return d.Importer<JointImporter>(s); },
         &JointImporter::Accepts, {pSkeleton}, pCamera},
    };
    for (const ClassRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pClass);
        PqxImportData cRowData;
        for (KPqxObject *pAccepted : cRow.m_aAccepted)
            EXPECT_TRUE(cRow.m_pAccepts(pAccepted)) << pAccepted->GetName();
        EXPECT_FALSE(cRow.m_pAccepts(cRow.m_pOther)) << cRow.m_pOther->GetName();
        EXPECT_FALSE(cRow.m_pAccepts(nullptr));
        kalvex::ObjectImporter *pImporter = cRow.m_fFor(cRowData, cRow.m_pOther);
        ASSERT_NE(pImporter, nullptr);
        EXPECT_EQ(pImporter->Result(), nullptr);
        EXPECT_EQ(pImporter->Create(cRow.m_pOther, cRowData), nullptr);
        EXPECT_EQ(pImporter->Create(nullptr, cRowData), nullptr);
        EXPECT_EQ(pImporter->Get(cRow.m_pOther, cRowData), nullptr);
        EXPECT_TRUE(m_cLog.Text().endsWith(QStringLiteral("Fatal error importing: %1 - %2\n")
                                               .arg(QString::fromUtf8(static_cast<const char *>(cRow.m_pOther->GetRuntimeClassId().GetName())),
                                                    QString::fromUtf8(cRow.m_pOther->GetName()))));
    }
    EXPECT_EQ(m_cData.Importer<MeshImporter>(pMesh)->FaceKind(), 3);
    EXPECT_EQ(m_cData.Importer<ShapeImporter>(pChannel)->Geometry(), nullptr);
    SkinImporter *pSkinImporter = m_cData.Importer<SkinImporter>(pSkin);
    EXPECT_EQ(pSkinImporter->Geometry(), nullptr);
    pSkinImporter->SetGeometry(pMesh);
    EXPECT_EQ(pSkinImporter->Geometry(), pMesh);
    const SelectionSetImporter::IndexRange cRange;
    EXPECT_EQ(sizeof(cRange), 8u);
    EXPECT_EQ(cRange.m_iFirst, 0u);
    EXPECT_EQ(cRange.m_iLast, 0u);
}

} // namespace kalvex::test::pqximport
