/*
 * Checks the default behaviour of importers and operations through small subclasses that override
 * only what is needed. An importer derives its supported types from its extension, and it creates
 * and owns the scene that receives its meshes. Base methods that need an override must report
 * which method is missing. The last test follows an operation from the kernel's DoOperation to the
 * store calls recorded by the service fixture, and checks the scene's modified flag on the way.
 */
#include "ClassDesc.h"
#include "Importer.h"
#include "Kernel.h"
#include "Operation.h"
#include "ReplaceGeometryOperation.h"
#include "Scene.h"
#include "TransferDetailOperation.h"
#include "Transformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// An importer of one file type, overriding only what such an importer must.
class ObjOnlyImporter : public Importer
{
public:
    explicit ObjOnlyImporter(const QString &sExtension) : m_sExtension(sExtension) {}
    QString Extension() const override { return m_sExtension; }
    QString Description() const override { return QStringLiteral("Objects"); }
    QString m_sExtension;
};

/// Counts its executions; changes something when asked to.
class CountingOperation : public Operation
{
public:
    // The return value tells the caller whether anything changed; the kernel test uses both
    // answers.
    bool ExecuteAndInvert() override
    {
        ++s_iExecutions;
        return m_bChanges;
    }
    bool m_bChanges = true;
    // Shared by all instances and kept between tests, so a test must set it to 0 before counting.
    static inline int s_iExecutions = 0;
};

} // namespace

TEST(Importer, SupportedExtensionsComeFromTheExtension)
{
    ObjOnlyImporter cObj(QStringLiteral("obj"));
    ASSERT_EQ(cObj.SupportedExtensions().size(), 1);
    EXPECT_EQ(cObj.SupportedExtensions()[0].Extension(), QStringLiteral("obj"));
    EXPECT_EQ(cObj.SupportedExtensions()[0].Description(), QStringLiteral("Objects"));
    EXPECT_EQ(int(cObj.SupportedExtensions()[0].ImageFormat()), 8) << "a single type implies the same pixel format for every reader and writer";
    EXPECT_TRUE(cObj.IsSupported(QStringLiteral("obj")));
    // The comparison is case-sensitive, so a caller with "OBJ" has to convert it first.
    EXPECT_FALSE(cObj.IsSupported(QStringLiteral("OBJ")));

    // Braces are needed: with round brackets this line would declare a function instead of an
    // object.
    ObjOnlyImporter cNone{QString()};
    EXPECT_TRUE(cNone.SupportedExtensions().isEmpty());
    // An empty extension means no supported type at all, so even an empty query must not match.
    EXPECT_FALSE(cNone.IsSupported(QString()));
    EXPECT_FALSE(cNone.IsSupported(QStringLiteral("obj")));
}

TEST(Importer, BaseOperationsAreReportedAsNotOverridden)
{
    // Created through the class description, which returns a Node, hence the cast and the check
    // before use.
    std::unique_ptr<Node> pNode(Importer::StaticClass()->CreateInstances(1));
    auto *pImporter = dynamic_cast<Importer *>(pNode.get());
    ASSERT_NE(pImporter, nullptr);
    Scene::LoadData cData;
    ExpectNotOverridden([&] { pImporter->Extension(); }, "kalvex::Importer::Extension", "kalvex::Importer");
    ExpectNotOverridden([&] { pImporter->Description(); }, "kalvex::Importer::Description", "kalvex::Importer");
    // IsSupported is not reported itself: it asks for the extension, so the error names Extension.
    ExpectNotOverridden([&] { pImporter->IsSupported(QStringLiteral("obj")); }, "kalvex::Importer::Extension",
                        "kalvex::Importer");
    ExpectNotOverridden([&] { pImporter->Import(QStringLiteral("a.obj"), cData); }, "kalvex::Importer::Import",
                        "kalvex::Importer");

    std::unique_ptr<Node> pTransfer(TransferDetailOperation::StaticClass()->CreateInstances(1));
    auto *pOperation = dynamic_cast<TransferDetailOperation *>(pTransfer.get());
    ASSERT_NE(pOperation, nullptr);
    ExpectNotOverridden([&] { pOperation->SetSourceGeometry(nullptr); },
                        "kalvex::TransferDetailOperation::SetSourceGeometry", "TransferDetailOperation");
    ExpectNotOverridden([&] { pOperation->TargetSubdivisionLevel(); },
                        "kalvex::TransferDetailOperation::TargetSubdivisionLevel", "TransferDetailOperation");
    // Unlike the two methods above, this one has a default answer, null, and reports nothing.
    EXPECT_EQ(pOperation->CreatePropertiesWindow(nullptr, true), nullptr);
    std::unique_ptr<Node> pReplace(ReplaceGeometryOperation::StaticClass()->CreateInstances(1));
    ExpectNotOverridden([&] { dynamic_cast<ReplaceGeometryOperation &>(*pReplace).SetGeometries(nullptr, nullptr); },
                        "kalvex::ReplaceGeometryOperation::SetGeometries", "kalvex::ReplaceGeometryOperation");
}

TEST(Importer, ItsSceneHoldsTheAddedMeshesAndGoesWithIt)
{
    ServiceFixture cServices;
    // Held by a plain pointer because the test deletes the importer itself, to see what becomes of
    // the scene.
    auto *pImporter = new ObjOnlyImporter(QStringLiteral("obj"));
    Scene *pScene = pImporter->SceneCreatedByImporter();
    ASSERT_NE(pScene, nullptr);
    // The second call must return the same scene, or meshes could end up in different ones.
    EXPECT_EQ(pImporter->SceneCreatedByImporter(), pScene);
    EXPECT_NE(dynamic_cast<XScene *>(pScene), nullptr);

    // Released from its smart pointer, so the test no longer deletes the level. It must then be
    // the active level of the new geometry, which takes over the level's name.
    XSubdivisionLevel *pLevel = MakeLevel(Cube(), QStringLiteral("Crate")).release();
    pImporter->AddMesh(pLevel);
    ASSERT_EQ(pScene->GeometryCount(), 1u);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(pGeometry->Name(), QStringLiteral("Crate"));
    EXPECT_EQ(pGeometry->GetActiveLevel(), pLevel);
    EXPECT_NE(pGeometry->Transformation(), nullptr);
    EXPECT_EQ(pGeometry->Transformation()->Parent(), pScene);

    // Read before the delete, as the scene pointer cannot be used afterwards. The loop compares
    // the number with the nodes still in the global list.
    const int iSceneID = pScene->ID();
    delete pImporter;
    bool bAlive = false;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        bAlive |= pNode->ID() == iSceneID;
    EXPECT_FALSE(bAlive);
}

TEST(KernelDoOperation, RecordsWhatChangedAndAlwaysMarksTheSceneModified)
{
    ServiceFixture cServices;
    auto *pScene = new XScene();
    detail::MakeSceneCurrent(pScene);
    // The operation class must be registered for undo to make it again; here only the record
    // is looked at.
    CountingOperation::s_iExecutions = 0;

    // A plain Operation changes nothing, so the answer is false, yet the scene must be marked as
    // modified.
    Operation cBase;
    EXPECT_FALSE(Kernel()->DoOperation(&cBase, false));
    EXPECT_TRUE(pScene->Dirty());
    EXPECT_FALSE(Kernel()->DoOperation(nullptr, false));

    // Cleared so that the check after the next operation cannot pass on the mark left by the
    // first.
    pScene->SetDirty(false);
    CountingOperation cChange;
    EXPECT_TRUE(Kernel()->DoOperation(&cChange, true));
    EXPECT_EQ(CountingOperation::s_iExecutions, 1);
    EXPECT_TRUE(pScene->Dirty());
    ASSERT_FALSE(cServices.m_cInterface.m_aStores.empty());
    const RecordingInterface::StoreCall &cCall = cServices.m_cInterface.m_aStores.back();
    EXPECT_TRUE(cCall.m_bStored);
    EXPECT_TRUE(cCall.m_bClearOther);
    EXPECT_TRUE(cCall.m_bChained);
    // [join flag 1][kind −1][class name]...
    ASSERT_GE(cCall.m_aRecord.size(), 5);
    EXPECT_EQ(cCall.m_aRecord[0], 1);
    int32_t iKind = 0;
    // The number starts at byte 1 of the record, which need not be aligned for an int, so it is
    // copied out instead of read through a cast. One flag byte and four for the number make the
    // five bytes required above.
    std::memcpy(&iKind, cCall.m_aRecord.constData() + 1, 4);
    EXPECT_EQ(iKind, -1);

    CountingOperation cNoChange;
    cNoChange.m_bChanges = false;
    EXPECT_FALSE(Kernel()->DoOperation(&cNoChange, false));
    // An operation without a change still reaches the store call, but with nothing to store.
    EXPECT_FALSE(cServices.m_cInterface.m_aStores.back().m_bStored);

    // The scene stops being the current one before it is deleted, so the kernel is not left with a
    // pointer to a deleted scene.
    detail::MakeSceneCurrent(nullptr);
    delete pScene;
}
