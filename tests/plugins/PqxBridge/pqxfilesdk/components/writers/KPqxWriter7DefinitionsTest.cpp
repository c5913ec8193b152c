// The version-7 writer's documents description and object definitions, read back through the
// container: which documents are described, which objects are counted under which type, the
// property templates and the progress total.
#include "WriterFixture.h"

#include "../readers/RecordingModules.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxLibrary.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "fileio/KPqxFile.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KPqxProgress.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_definitions {

namespace {

// Passed to RecordingModules by the plugin test, which needs the modules registered but looks only
// at what is written, not at the calls.
void DefinitionsIgnoreCall(const char *, const char *, void *) {}

/// The entries of "Definitions": type name and count, in file order.
std::vector<std::pair<std::string, int64_t>> DefinitionEntries(const PqxFileTree &pTree)
{
    // A tree without "Definitions" gives an empty list, and an entry without a "Count" field gives
    // -1, so a missing count can't be mistaken for a written zero. The list keeps repeated types,
    // which a map would hide.
    std::vector<std::pair<std::string, int64_t>> lEntries;
    if (const PqxFileNode *lDefinitions = pTree.Find("Definitions"))
        for (const PqxFileNode *lEntry : lDefinitions->Children("ObjectType"))
            lEntries.emplace_back(lEntry->mValues.at(0).AsText(),
                                  lEntry->Find("Count") ? lEntry->Find("Count")->mValues.at(0).AsInteger() : -1);
    return lEntries;
}

} // namespace

class PqxWriter7Definitions : public WriterFixture
{
protected:
    // Fixes the export version at PQX201200, so the tests here differ only in document, variant
    // and progress object.
    PqxFileTree WriteAndRead(KPqxDocument *pDocument, int pVariant = 1, KPqxProgress *pProgress = nullptr)
    {
        return WriteAndReadBack(pDocument, pVariant, "PQX201200", pProgress);
    }
};

TEST_F(PqxWriter7Definitions, DocumentListsGoDepthFirstAndNameEachDocumentOnce)
{
    KPqxScene *lScene = NewScene();
    KPqxScene *lSub = KPqxScene::Create(lScene, "S");
    KPqxLibrary *lLibrary = KPqxLibrary::Create(lScene, "L");
    KPqxLibrary *lInner = KPqxLibrary::Create(lLibrary, "L2");
    // L2 now has two ways in: it was created inside L, and it is connected to the root property of
    // S. Without this connection it would be met only through L and the order below would change.
    lSub->RootProperty.ConnectSrcObject(lInner);
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    std::vector<KPqxDocument *> lList;
    lWriter->DocumentList(lScene, lList);
    // The walk puts a document before its sources: the scene, then S and L2 below it, then L. On
    // reaching L it finds L2 again and must leave it out.
    EXPECT_EQ(lList, (std::vector<KPqxDocument *>{lScene, lSub, lInner, lLibrary}))
        << "L2 is a source of S and of L: listed once, where it is met first";
    lScene->Destroy();
}

TEST_F(PqxWriter7Definitions, TheDocumentsDescriptionHasEveryDocumentWithItsRootNode)
{
    KPqxScene *lScene = NewScene("main");
    PqxFileTree lTree = WriteAndRead(lScene, 0);
    EXPECT_EQ(lTree.Find("Documents/Count")->mValues.at(0).AsInteger(), 1);
    const PqxFileNode *lDocument = lTree.Find("Documents/Document");
    ASSERT_NE(lDocument, nullptr);
    EXPECT_EQ(lDocument->mValues.at(1).AsText(), "main");
    EXPECT_EQ(lDocument->mValues.at(2).AsText(), "Scene");
    // The document passed to the writer has 0 as its root node; the sub-document further down has
    // a real id instead.
    EXPECT_EQ(lDocument->Find("RootNode")->mValues.at(0).AsInteger(), 0);
    EXPECT_EQ(lDocument->Find("SceneInfo"), nullptr);
    const std::string cDashes(66, '-');
    EXPECT_NE(mWrittenText.find("\n\n; Documents Description\n;" + cDashes + "\n\n"), std::string::npos) << mWrittenText;
    EXPECT_NE(mWrittenText.find("; Object definitions\n"), std::string::npos);

    // The same scene is written a second time with a sub-document added, so the count has to go
    // from 1 to 2.
    KPqxScene *lSub = KPqxScene::Create(lScene, "sub");
    lTree = WriteAndRead(lScene, 1);
    EXPECT_EQ(lTree.Find("Documents/Count")->mValues.at(0).AsInteger(), 2);
    // The index in the path counts from zero, so [1] is the second document, the sub-document
    // after its parent.
    const PqxFileNode *lSecond = lTree.Find("Documents/Document[1]");
    ASSERT_NE(lSecond, nullptr);
    EXPECT_EQ(lSecond->mValues.at(1).AsText(), "sub");
    // A sub-document's root node is identified by its address in memory, so the expected value
    // must be taken from the live node before the scene is destroyed.
    EXPECT_EQ(lSecond->Find("RootNode")->mValues.at(0).mInteger,
              int64_t(reinterpret_cast<uintptr_t>(lSub->GetRootNode())));
    lScene->Destroy();
}

TEST_F(PqxWriter7Definitions, ObjectsAreCountedByTypeInTheOrderTheyAreMet)
{
    KPqxScene *lScene = NewScene();
    PqxSceneAddNode(*lScene, nullptr, "a");
    // The node b is flagged so that the writer skips it. It sits between a and c, which shows that
    // a skipped node doesn't end the count of those after it.
    PqxSceneAddNode(*lScene, nullptr, "b")->SetObjectFlags(1, true);
    PqxSceneAddNode(*lScene, nullptr, "c");
    KPqxScene *lSub = KPqxScene::Create(lScene, "sub");
    PqxSceneAddNode(*lSub, nullptr, "inner");
    KPqxAnimCurve::Create(lScene, "no keys");
    KPqxAnimCurve *lKeyed = KPqxAnimCurve::Create(lScene, "keyed");
    lKeyed->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));

    const PqxFileTree lTree = WriteAndRead(lScene);
    EXPECT_EQ(lTree.Find("Definitions/Version")->mValues.at(0).AsInteger(), 100);
    const std::vector<std::pair<std::string, int64_t>> lEntries = DefinitionEntries(lTree);
    // Building the map drops repeated type names, so the sizes compared next differ if a type was
    // written twice.
    std::map<std::string, int64_t> lCounts(lEntries.begin(), lEntries.end());
    EXPECT_EQ(lCounts.size(), lEntries.size()) << "one entry per type";
    // Nodes: a, c and "inner"; no scene's root node and not the skipped b.
    EXPECT_EQ(lCounts["Model"], 3);
    EXPECT_EQ(lCounts["AnimationCurve"], 1) << "the curve without keys is not counted";
    EXPECT_EQ(lCounts.count("Scene"), 0u) << "a sub-document is described, not counted";
    int64_t lTotal = 0;
    for (const auto &lEntry : lEntries)
        lTotal += lEntry.second;
    // With no plugin modules registered by this test, the overall count is exactly the sum of the
    // entries.
    EXPECT_EQ(lTree.Find("Definitions/Count")->mValues.at(0).AsInteger(), lTotal);

    // The order of first occurrence: the scene's own members come in membership order.
    std::vector<std::string> lOrder;
    // Rebuilds the expected order from the scene's sources. The root node is passed over because
    // it isn't counted; being a node, it could otherwise move "Model" to an earlier place than its
    // first counted member.
    for (int i = 0; i < lScene->GetSrcObjectCount(); ++i) {
        const KPqxObject *lObject = lScene->GetSrcObject(i);
        if (lObject == lScene->GetRootNode())
            continue;
        const std::string lType = lObject->GetRuntimeClassId().GetPqxFileTypeName(true).BufferConst();
        // Types without an entry, such as "Scene" for the sub-document, are left out, and a type
        // is added only the first time it is met.
        if (lCounts.count(lType) && std::find(lOrder.begin(), lOrder.end(), lType) == lOrder.end())
            lOrder.push_back(lType);
    }
    // Entries for types that aren't among the scene's direct sources are filtered out here, so
    // that only the relative order of the shared types is compared.
    std::vector<std::string> lWritten;
    for (const auto &lEntry : lEntries)
        if (std::find(lOrder.begin(), lOrder.end(), lEntry.first) != lOrder.end())
            lWritten.push_back(lEntry.first);
    EXPECT_EQ(lWritten, lOrder);

    const PqxFileNode *lModel = nullptr;
    for (const PqxFileNode *lEntry : lTree.Find("Definitions")->Children("ObjectType")) {
        const std::string lName = lEntry->mValues.at(0).AsText();
        if (lName == "Model")
            lModel = lEntry;
        // These two types must have no property template. The check applies only if the entry is
        // present; it doesn't demand that they are written.
        if (lName == "GlobalSettings" || lName == "DocumentInfo") {
            EXPECT_EQ(lEntry->Find("PropertyTemplate"), nullptr) << lName;
        }
    }
    ASSERT_NE(lModel, nullptr);
    ASSERT_NE(lModel->Find("PropertyTemplate"), nullptr);
    EXPECT_EQ(lModel->Find("PropertyTemplate")->mValues.at(0).AsText(), "KPqxNode");
    lScene->Destroy();
}

// With the option on, both characters are counted under "Character". With it off, they are counted
// under the type name of their class, again as one entry of 2.
TEST_F(PqxWriter7Definitions, CharactersAreOneTypeUnlessTheOptionIsOff)
{
    for (const bool lOption : {true, false}) {
        SCOPED_TRACE(lOption ? "Character on" : "Character off");
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Character", lOption);
        KPqxScene *lScene = NewScene();
        KPqxCharacter::Create(lScene, "one");
        KPqxCharacter::Create(lScene, "two");
        const std::vector<std::pair<std::string, int64_t>> lEntries = DefinitionEntries(WriteAndRead(lScene));
        const std::map<std::string, int64_t> lCounts(lEntries.begin(), lEntries.end());
        const std::string lClassType = KPqxCharacter::ClassId.GetPqxFileTypeName(true).BufferConst();
        if (lOption) {
            EXPECT_EQ(lCounts.at("Character"), 2);
        } else {
            // count() on a map tells whether the key exists, so 1 here means one entry named
            // "Character", not one character. It is expected only if the class itself uses that
            // name.
            EXPECT_EQ(lCounts.count("Character"), lClassType == "Character" ? 1u : 0u);
            EXPECT_EQ(lCounts.at(lClassType), 2);
        }
        lScene->Destroy();
    }
}

TEST_F(PqxWriter7Definitions, PluginsAddTheirEntryAndTheProgressTotalIsTheCount)
{
    RecordingModules lModules(*mManager, &DefinitionsIgnoreCall);
    KPqxScene *lScene = NewScene();
    PqxSceneAddNode(*lScene, nullptr, "a");
    KPqxProgress lProgress;
    // A deliberately wrong total. If the writer didn't replace it with its own, the few objects
    // written here would leave the progress far below 100.
    lProgress.SetTotal(1000.0f);
    const PqxFileTree lTree = WriteAndRead(lScene, 1, &lProgress);
    const std::vector<std::pair<std::string, int64_t>> lEntries = DefinitionEntries(lTree);
    ASSERT_FALSE(lEntries.empty());
    EXPECT_EQ(lEntries.back(), (std::pair<std::string, int64_t>{"PluginParameters", 4}));
    int64_t lObjects = 0;
    // The last entry is the plugins' and is left out of the sum. The list was asserted non-empty
    // above, since back() needs an element.
    for (size_t i = 0; i + 1 < lEntries.size(); ++i)
        lObjects += lEntries[i].second;
    // The plugin entry says 4 but adds only 1 to the overall count: with 5 objects,
    // "Definitions/Count" would be 6, not 9.
    EXPECT_EQ(lTree.Find("Definitions/Count")->mValues.at(0).AsInteger(), lObjects + 1);
    // The total is the objects counted, and writing them reached it.
    EXPECT_EQ(lProgress.GetProgress(), 100.0f);
    lScene->Destroy();
}

TEST_F(PqxWriter7Definitions, ACancelledWriteFailsAndLeavesTheOldFile)
{
    const std::string lPath = Path("cancelled.pqx");
    const std::vector<unsigned char> lOld = {'o', 'l', 'd'};
    // The target must exist before FileCreate, so that its bytes can show whether the cancelled
    // write touched it.
    WriteFileBytes(lPath, lOld);
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    KPqxScene *lScene = NewScene();
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    // Set after FileCreate and before Write, so the file is already open when the writer meets the
    // cancellation.
    lWriter->GetState().mCancelled = true;
    // Write still returns true here. The cancellation shows in the error id and text, so a caller
    // that checks only the return value doesn't notice it.
    EXPECT_TRUE(lWriter->Write(lScene));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eUnidentifiedError);
    EXPECT_STREQ(lWriter->GetLastErrorString(), "Operation canceled");
    EXPECT_TRUE(lWriter->FileClose());
    // Checked after FileClose, because closing is the last step that could replace the old file or
    // leave the temporary one behind.
    EXPECT_EQ(ReadFileBytes(lPath), lOld);
    EXPECT_FALSE(std::filesystem::exists(Path("cancelled.tmp")));
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer7_definitions
