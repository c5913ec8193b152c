// The version-7 writer's body: its sections in their order for every variant and version, the
// options that leave sections out, the scene passes it runs before writing, and how failures
// of the container are reported while the file is still closed.
#include "WriterFixture.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxSceneSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_frame {

namespace {

const std::vector<std::string> cWriter7FrameSections = {"GlobalSettings", "Documents",   "References", "Definitions",
                                                        "Objects",        "Connections", "Takes"};

/// The top-level blocks of the file after the header extension, in file order.
std::vector<std::string> Writer7FrameSectionsOf(const PqxFileTree &pTree)
{
    std::vector<std::string> lNames = pTree.Root().BlockNames();
    if (!lNames.empty() && lNames.front() == "PQXHeaderExtension")
        lNames.erase(lNames.begin());
    return lNames;
}

/// A node of the document with a mesh whose texture element indexes the texture, which is not
/// connected to the node: the scene's texture pass connects it.
KPqxNode *Writer7FrameTexturedNode(KPqxDocument &pDocument, KPqxTexture *&outTexture)
{
    KPqxMesh *lMesh = KPqxMesh::Create(&pDocument, "mesh");
    KPqxNode *lNode = KPqxNode::Create(&pDocument, "node");
    lNode->SetNodeAttribute(lMesh);
    if (auto *lScene = KPqxCast<KPqxScene>(&pDocument))
        lScene->GetRootNode()->AddChild(lNode);
    outTexture = KPqxTexture::Create(&pDocument, "texture");
    KPqxLayer *lLayer = lMesh->GetLayer(lMesh->CreateLayer());
    KPqxLayerElementTexture *lElement = KPqxLayerElementTexture::Create(lMesh, "");
    lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    lElement->GetIndexArray().Add(0);
    KPqxObject *lDirect = outTexture;
    lElement->GetDirectArray().Add(&lDirect, ePqxReference);
    lLayer->SetTextures(20, lElement);
    return lNode;
}

} // namespace

class PqxWriter7Frame : public WriterFixture
{
};

TEST_F(PqxWriter7Frame, ANullDocumentOrAMissingFileWritesNothing)
{
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    EXPECT_FALSE(lWriter->WriteBody(nullptr, nullptr));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
    EXPECT_STREQ(lWriter->GetLastErrorString(), "Invalid Document Handle");

    const Owned<KPqxWriterPqx7> lNoFile = NewWriter(1);
    KPqxScene *lScene = NewScene();
    EXPECT_TRUE(lNoFile->WriteBody(lScene, nullptr));
    EXPECT_EQ(lNoFile->GetLastErrorID(), KPqxWriter::eFileNotCreated);
    EXPECT_STREQ(lNoFile->GetLastErrorString(), "File not created");
    EXPECT_FALSE(lNoFile->IsFileOpen());
    lScene->Destroy();
}

TEST_F(PqxWriter7Frame, EveryVariantAndVersionWritesTheSectionsInOrder)
{
    for (const char *lVersion : {"PQX201100", "PQX201200"}) {
        for (int lVariant = 0; lVariant < 3; ++lVariant) {
            SCOPED_TRACE(std::string(lVersion) + " variant " + std::to_string(lVariant));
            const std::string lPath = Path(std::string(lVersion) + std::to_string(lVariant) + ".pqx");
            const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant, lVersion);
            KPqxScene *lScene = NewScene();
            SyncNodeProperties(*lScene);
            const PqxSceneSnapshot lBefore(*lScene);
            ASSERT_TRUE(WriteDocument(*lWriter, lScene, lPath));
            EXPECT_EQ(PqxSceneSnapshot(*lScene), lBefore) << lBefore.Describe(PqxSceneSnapshot(*lScene));
            lScene->Destroy();
            PqxFileTree lTree;
            ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
            EXPECT_EQ(lTree.GetVersion(), std::string(lVersion) == "PQX201100" ? 7100 : 7200);
            EXPECT_EQ(Writer7FrameSectionsOf(lTree), cWriter7FrameSections);
        }
    }
}

TEST_F(PqxWriter7Frame, WithoutAnimationThereIsNoTakesSection)
{
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Animation", false);
    const std::string lPath = Path("still.pqx");
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(0);
    KPqxScene *lScene = NewScene();
    ASSERT_TRUE(WriteDocument(*lWriter, lScene, lPath));
    lScene->Destroy();
    PqxFileTree lTree;
    ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
    const std::vector<std::string> lExpected(cWriter7FrameSections.begin(), cWriter7FrameSections.end() - 1);
    EXPECT_EQ(Writer7FrameSectionsOf(lTree), lExpected);
}

TEST_F(PqxWriter7Frame, OnlyAScenesTexturesAreConnectedToItsNodesBeforeWriting)
{
    for (const bool lIsScene : {true, false}) {
        SCOPED_TRACE(lIsScene ? "scene" : "plain document");
        KPqxDocument *lDocument = lIsScene ? static_cast<KPqxDocument *>(NewScene())
                                           : KPqxDocument::Create(mManager, "document");
        KPqxTexture *lTexture = nullptr;
        KPqxNode *lNode = Writer7FrameTexturedNode(*lDocument, lTexture);
        ASSERT_FALSE(lNode->RootProperty.IsConnectedSrcObject(lTexture));
        SyncNodeProperties(*lDocument);
        const PqxSceneSnapshot lBefore(*lDocument);
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        ASSERT_TRUE(WriteDocument(*lWriter, lDocument, Path("passes.pqx")));
        EXPECT_EQ(lNode->RootProperty.IsConnectedSrcObject(lTexture), lIsScene);
        EXPECT_EQ(PqxSceneSnapshot(*lDocument) == lBefore, !lIsScene) << "the record sees the new connection";
        lDocument->Destroy();
    }
}

TEST_F(PqxWriter7Frame, TwoWritesOfOneScenePrintTheSameWithRenumberedIdentities)
{
    // The creation stamps of both files are the same moment.
    KPqxFile::SetClock([](KPqxFileTimeStamp &outNow) {
        outNow = KPqxFileTimeStamp{2027, 1, 2, 9, 0, 0, 0};
    });
    std::vector<std::string> lPrints;
    for (int lRound = 0; lRound < 2; ++lRound) {
        const std::string lPath = Path("print" + std::to_string(lRound) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(0);
        KPqxScene *lScene = NewScene("printed");
        ASSERT_TRUE(WriteDocument(*lWriter, lScene, lPath));
        lScene->Destroy();
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        const PqxFileNode *lRoot = lTree.Find("Documents/Document[0]/RootNode");
        ASSERT_NE(lRoot, nullptr);
        EXPECT_EQ(lRoot->mValues.at(0).AsInteger(), 0);
        EXPECT_EQ(lTree.Find("Documents/Document[1]"), nullptr);
        lPrints.push_back(lTree.Print());
    }
    KPqxFile::SetClock(nullptr);
    EXPECT_EQ(lPrints[0], lPrints[1]);
    EXPECT_NE(lPrints[0].find("Document: #1, \"printed\", \"Scene\" {"), std::string::npos) << lPrints[0];
    EXPECT_NE(lPrints[0].find("RootNode: #0"), std::string::npos) << lPrints[0];
}

TEST_F(PqxWriter7Frame, ContainerFailuresAreRecordedAndTheBodyStillAnswersTrue)
{
    // The size of an empty body written into a growing memory file.
    size_t lFullSize = 0;
    {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        KPqxScene *lScene = NewScene();
        KPqxFile lFile;
        lFile.SetVersion7(true);
        ASSERT_TRUE(lFile.ProjectCreateMemoryDirect(nullptr, 0, lWriter.get(), 7200, true, false));
        EXPECT_TRUE(lWriter->WriteBody(lScene, &lFile));
        lFullSize = size_t(lFile.GetStreamPosition());
        lFile.ProjectClose();
        lScene->Destroy();
    }
    ASSERT_GT(lFullSize, 100u);

    struct Row
    {
        const char *mCase;
        /// Gives the writer its file: the one handed to the body (null: the writer's own).
        std::function<KPqxFile *(KPqxWriterPqx7 &, std::vector<unsigned char> &, KPqxFile &)> mFile;
        int mCode;
        const char *mTextStart;
    };
    const Row cRows[] = {
        {"a stream that is not open refuses the file start",
         [](KPqxWriterPqx7 &, std::vector<unsigned char> &, KPqxFile &pFile) { return &pFile; },
         KPqxWriter::eFileNotCreated, "Unable to create file"},
        {"the writer's own file could not be created",
         [this](KPqxWriterPqx7 &pWriter, std::vector<unsigned char> &, KPqxFile &) {
             EXPECT_FALSE(pWriter.FileCreate(Path("missing/out.pqx").c_str()));
             pWriter.GetError().ResetLastError();
             return nullptr;
         },
         KPqxWriter::eFileNotCreated, "Unable to create file"},
        {"a fixed-size memory file fills up after the header",
         [lFullSize](KPqxWriterPqx7 &pWriter, std::vector<unsigned char> &pBlock, KPqxFile &pFile) {
             pBlock.resize(lFullSize - 40);
             EXPECT_TRUE(pFile.ProjectCreateMemoryDirect(pBlock.data(), pBlock.size(), &pWriter, 7200, true, false));
             return &pFile;
         },
         KPqxWriter::eOutOfDiskSpace, "Out of disk space"},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        KPqxScene *lScene = NewScene();
        std::vector<unsigned char> lBlock;
        KPqxFile lFile;
        lFile.SetVersion7(true);
        KPqxFile *lHanded = lRow.mFile(*lWriter, lBlock, lFile);
        KPqxFile *lOwn = lWriter->GetState().mFile;
        EXPECT_TRUE(lWriter->WriteBody(lScene, lHanded));
        EXPECT_EQ(lWriter->GetLastErrorID(), lRow.mCode);
        EXPECT_EQ(std::string(lWriter->GetLastErrorString()).rfind(lRow.mTextStart, 0), 0u)
            << lWriter->GetLastErrorString();
        EXPECT_EQ(lWriter->GetState().mFile, lOwn) << "the writer's own file is back in place";
        lScene->Destroy();
    }
}

TEST_F(PqxWriter7Frame, WritingUpToTheObjectsWritesTheWholeBodysFirstSections)
{
    KPqxFile::SetClock([](KPqxFileTimeStamp &outNow) {
        outNow = KPqxFileTimeStamp{2027, 1, 2, 9, 0, 0, 0};
    });
    KPqxScene *lScene = NewScene("partial");
    for (const char *lName : {"a", "b"})
        lScene->GetRootNode()->AddChild(KPqxNode::Create(lScene, lName));
    // One writer, the shorter body first: the whole body after it is written as by a new writer.
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(0);
    std::vector<std::string> lPrints;
    std::vector<std::vector<std::string>> lSections;
    for (const bool lThroughObjects : {true, false}) {
        KPqxFile lFile;
        lFile.SetVersion7(true);
        ASSERT_TRUE(lFile.ProjectCreateMemoryDirect(nullptr, 0, lWriter.get(), 7200, false, false));
        EXPECT_TRUE(lThroughObjects ? lWriter->WriteBodyThroughObjects(lScene, &lFile)
                                    : lWriter->WriteBody(lScene, &lFile));
        EXPECT_EQ(lWriter->GetLastErrorID(), -1) << lWriter->GetLastErrorString();
        void *lBytes = nullptr;
        size_t lSize = 0;
        ASSERT_TRUE(lFile.ProjectClose(&lBytes, &lSize));
        PqxFileTree lTree;
        const bool lRead = lTree.ReadMemory(lBytes, lSize);
        KPqxMemFree(lBytes);
        ASSERT_TRUE(lRead) << lTree.GetError();
        lSections.push_back(Writer7FrameSectionsOf(lTree));
        lPrints.push_back(lTree.Print());
    }
    KPqxFile::SetClock(nullptr);
    lScene->Destroy();
    EXPECT_EQ(lSections[0], std::vector<std::string>(cWriter7FrameSections.begin(), cWriter7FrameSections.end() - 2));
    EXPECT_EQ(lSections[1], cWriter7FrameSections);
    const size_t lConnections = lPrints[1].find("Connections:");
    ASSERT_NE(lConnections, std::string::npos) << lPrints[1];
    EXPECT_EQ(lPrints[0], lPrints[1].substr(0, lConnections));
    EXPECT_NE(lPrints[0].find("\"Model::b\""), std::string::npos) << lPrints[0];
}

} // namespace pqxsdk_2012_0::test::writer7_frame
