/*
 * Checks the integers that stand for levels and geometries in undo records. A level's identifier
 * packs level index, geometry identifier and scene number into 32 bits, and the tests go from
 * object to number and back, including null, unknown and oversized values. The last test stores a
 * record in an operation buffer, deletes the geometry it names, builds it again under the same
 * identifier and expects the popped record to point at the new objects.
 */
#include "Error.h"
#include "Stream.h"
#include "objectmodel/InternalOperation.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/SceneTestSupport.h"
#include "support/ExpectError.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

TEST(XSceneIdentifiers, LevelsAndGeometriesMapToIntegersAndBack)
{
    SceneFixture f;
    XGeometry *pFirst = f.AddGeometry(Grid(1, 1));
    XGeometry *pGeometry = f.AddGeometry(Grid(1, 1), 4);
    // A fixed identifier gives known numbers: level 3 of geometry 5 is 5 × 256 + 3 = 1283 below
    // the scene bits.
    pGeometry->RestoreGeometryID(5);
    ASSERT_EQ(pGeometry->GeometryID(), 5);
    XSubdivisionLevel *pLevel3 = SceneFixture::Level(*pGeometry, 3);
    ASSERT_NE(pLevel3, nullptr);

    // Bits 0–7 level index, 8–23 geometry identifier, 24–31 scene number.
    const uint32_t iScene = uint32_t(f.m_pScene->SceneNumber()) << 24;
    struct Case
    {
        XSubdivisionLevel *m_pLevel;
        int m_iID;
    };
    // Null and -1 stand for each other in both directions.
    for (const Case &c : {Case{pLevel3, int(iScene + 5 * 256 + 3)}, Case{SceneFixture::Level(*pGeometry, 0), int(iScene + 5 * 256)},
                          Case{pFirst->GetLowestLevel(), int(iScene + uint32_t(pFirst->GeometryID()) * 256)},
                          Case{nullptr, -1}})
    {
        EXPECT_EQ(f.m_pScene->LevelID(c.m_pLevel), c.m_iID);
        EXPECT_EQ(XScene::LevelByID(c.m_iID), c.m_pLevel);
        // Another scene number in the top bits names the same level of the current scene.
        if (c.m_iID != -1)
        {
            // The exclusive-or flips the low seven bits of the scene number, so scene 0 becomes
            // 127, while the lower 24 bits stay. -1 is left out because it means no level and is
            // not a packed value.
            EXPECT_EQ(XScene::LevelByID(int(uint32_t(c.m_iID) ^ (0x7Fu << 24))), c.m_pLevel);
        }
    }
    // An identifier past the highest level names nothing and makes no level.
    EXPECT_EQ(XScene::LevelByID(int(iScene + 5 * 256 + 4)), nullptr);
    // Four levels have the indices 0 to 3, so index 4 above was just past the end, and the lookup
    // must not have added it.
    EXPECT_EQ(pGeometry->LevelCount(), 4u);

    EXPECT_EQ(XScene::GeometryByID(0), pFirst);
    EXPECT_EQ(XScene::GeometryByID(5), pGeometry);
    EXPECT_EQ(XScene::GeometryByID(XGeometry::NextGeometryID() + 7), nullptr);
    EXPECT_EQ(XScene::GeometryID(nullptr), -1);
    EXPECT_EQ(XScene::GeometryID(pGeometry), 5);
}

TEST(XSceneIdentifiers, TheThirdSceneOfAProcessPacksItsNumberOnTop)
{
    ServiceFixture cServices;
    TemporaryFolder cTemp;
    // Scene numbers count every scene of the process; run alone, the third scene is number 2.
    std::vector<std::unique_ptr<XScene>> aScenes;
    // Makes at least one scene and stops at number 2 or higher. A higher number means earlier
    // tests had already used up number 2, and the fixed value below would not apply.
    do
        aScenes.push_back(std::make_unique<XScene>());
    while (aScenes.back()->SceneNumber() < 2);
    if (aScenes.back()->SceneNumber() != 2)
        GTEST_SKIP() << "other tests of this run made scenes before";
    XScene &cScene = *aScenes.back();
    detail::MakeSceneCurrent(&cScene);
    auto *pGeometry = new XGeometry();
    pGeometry->AddLevel(MakeLevel(Grid(1, 1)).release(), false);
    // One level plus three subdivisions puts the highest level at index 3.
    for (int i = 0; i < 3; ++i)
        pGeometry->GetHighestLevel()->MapNextLevel(true);
    cScene.AddGeometry(pGeometry, nullptr);
    pGeometry->RestoreGeometryID(5);
    // 2 × 16777216 + 5 × 256 + 3 = 33555715.
    EXPECT_EQ(cScene.LevelID(pGeometry->GetHighestLevel()), 33555715);
    aScenes.clear();
}

TEST(XSceneIdentifiers, NumbersThatDoNotFitAreRefused)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(1, 1));
    // The geometry identifier has 16 bits. 65536 would need a 17th and spill into the scene
    // number, so the call must throw instead of naming a wrong level.
    pGeometry->m_iGeometryID = 65536;
    ExpectError([&] { f.m_pScene->LevelID(pGeometry->GetLowestLevel()); },
                QStringLiteral("Level 0 of geometry 65536 cannot be identified in an undo record"));
    // The largest identifier that fits. The mask takes off the scene number, and level 0 adds
    // nothing.
    pGeometry->m_iGeometryID = 65535;
    EXPECT_EQ(f.m_pScene->LevelID(pGeometry->GetLowestLevel()) & 0xFFFFFF, 65535 * 256);
}

namespace {

/// An undo record that names three scene objects.
class ReferenceRecord : public Operations::Operation
{
public:
    static constexpr int s_iTypeCode = 77;
    int TypeCode() const override { return s_iTypeCode; }
    void Serialize(Stream &cStream) override
    {
        // The loop variable is a reference to the pointer, so reading replaces the entry itself.
        // One loop for both directions keeps the order of reading equal to that of writing.
        for (Node *&pNode : m_aNodes)
        {
            if (cStream.IsStoring())
                cStream.WritePointer(pNode);
            else
                pNode = cStream.ReadPointer();
        }
    }
    Node *m_aNodes[3] = {};
};

} // namespace

TEST(XSceneIdentifiers, UndoRecordsNameALevelAcrossRecreatingItsGeometry)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 1), 2);
    const int iID = pGeometry->GeometryID();
    QTemporaryDir cDir;
    // Declared after the folder, so the buffer is destroyed before the folder that holds its file
    // is removed.
    OperationBuffer cBuffer(cDir.filePath(QStringLiteral("undo.kvu")));
    ReferenceRecord cRecord;
    cRecord.m_aNodes[0] = SceneFixture::Level(*pGeometry, 1);
    cRecord.m_aNodes[1] = pGeometry;
    cRecord.m_aNodes[2] = pGeometry->Parent();
    ASSERT_TRUE(cBuffer.Store(&cRecord, false));

    // Undo deletes the geometry and later makes it again under its old identifier.
    f.m_pScene->RemoveGeometry(pGeometry);
    delete pGeometry;
    auto *pAgain = new XGeometry();
    pAgain->AddLevel(MakeLevel(Grid(2, 1)).release(), false);
    // The record names level 1, so the new geometry needs a second level for that reference to
    // resolve.
    ASSERT_TRUE(pAgain->GetHighestLevel()->MapNextLevel(true));
    pAgain->RestoreGeometryID(iID);
    f.m_pScene->AddGeometry(pAgain, nullptr);

    // Pop needs an object of the right class to read into: code 77 gives a new ReferenceRecord,
    // other codes give null.
    OperationBuffer::SetOperationFactory(
        [](int iCode) -> Operations::Operation * { return iCode == ReferenceRecord::s_iTypeCode ? new ReferenceRecord : nullptr; });
    bool bJoined = true;
    std::unique_ptr<Node> pPopped(cBuffer.Pop(bJoined));
    // The factory is static, so it is taken out before the first assertion that could leave the
    // test and keep it set for later ones.
    OperationBuffer::SetOperationFactory(nullptr);
    auto *pRead = dynamic_cast<ReferenceRecord *>(pPopped.get());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_aNodes[0], static_cast<Node *>(SceneFixture::Level(*pAgain, 1)));
    EXPECT_EQ(pRead->m_aNodes[1], static_cast<Node *>(pAgain));
    EXPECT_EQ(pRead->m_aNodes[2], static_cast<Node *>(pAgain->Parent()));
}
