// The writer base: its message table, the node-name check, the selected top node, the SDK
// plug-ins' write hooks and parameter blocks, and whether a format is built in.
#include "WriterFixture.h"

#include "../readers/RecordingModules.h"

#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer_base {

namespace {

// One recorded plug-in call. The argument is kept as a bare address to compare and must not be
// dereferenced: a parameters object is expected to be gone by the time a test reads its record.
struct HookCall
{
    std::string mPlugin;
    std::string mCall;
    void *mArgument;
};

// The recorder is handed over as a plain function with no context argument, so the log it fills
// has to live at file scope. It outlives each test, which is why the fixture and the tests clear
// it.
std::vector<HookCall> s_WriterBaseCalls;

void RecordWriterBaseCall(const char *pPlugin, const char *pCall, void *pArgument)
{
    s_WriterBaseCalls.push_back({pPlugin, pCall, pArgument});
}

/// Writes a marker field holding the object's name where its property block goes, so a test
/// sees which object the base asked it for.
class MarkingWriter : public KPqxWriterPqx7
{
public:
    using KPqxWriterPqx7::KPqxWriterPqx7;
    // The base calls this for the object whose properties belong in the open block. Overriding it
    // puts one predictable field there in place of the real property output.
    bool WriteObjectProperties(KPqxObject *pObject) override
    {
        GetState().mFile->FieldWriteStringField("Marked", pObject->GetName());
        return true;
    }
};

// Answers the registry's queries for the test format. Both lists end with a null entry and hold
// one item, so registering this function should add exactly one writer. Requests other than these
// two get null.
const void *WriterBaseTestFormatInfo(int pRequest, int)
{
    static const char *const sExtensions[] = {"wbt", nullptr};
    static const char *const sDescriptions[] = {"Writer base test (*.wbt)", nullptr};
    if (pRequest == eInfoExtensions)
        return sExtensions;
    if (pRequest == eInfoDescriptions)
        return sDescriptions;
    return nullptr;
}

} // namespace

class PqxWriterBase : public WriterFixture
{
protected:
    // Cleared on both sides of a test, so neither earlier calls nor ones made during setup and
    // teardown elsewhere are counted.
    PqxWriterBase() { s_WriterBaseCalls.clear(); }
    ~PqxWriterBase() override { s_WriterBaseCalls.clear(); }

    /// The parameter blocks the writer writes into a binary memory file, read back.
    PqxFileTree WriteParameters(MarkingWriter &pWriter, bool pWithId)
    {
        // The lambda looks up the writer's file when it runs, not when it is created, so it writes
        // into whatever file the writer holds at that moment.
        return WriteInto(pWriter, true, [&] { pWriter.WritePluginsParameters(*pWriter.GetState().mFile, pWithId); });
    }
};

TEST_F(PqxWriterBase, MessageTableGivesTheTextOfEachCodeAndKeepsACallersText)
{
    // The position in this array is the error code, so the order matters: entry 6 is the text
    // expected for eUnidentifiedError.
    const char *const cTexts[] = {"File is corrupted",
                                  "File not opened",
                                  "File not created",
                                  "Out of disk space",
                                  "Invalid Document Handle",
                                  "Unsupported Document Type",
                                  "Unidentified error",
                                  "Out of memory resources for embedding textures"};
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    // -1 is the state of a writer that has had no error yet; 0 is already a real code.
    EXPECT_EQ(lWriter->GetLastErrorID(), -1);
    for (int lCode = 0; lCode < 8; ++lCode) {
        lWriter->GetError().SetLastErrorID(lCode);
        EXPECT_EQ(lWriter->GetLastErrorID(), lCode);
        EXPECT_STREQ(lWriter->GetLastErrorString(), cTexts[lCode]);
    }
    // The code stays 6, but the caller's text replaces the table's "Unidentified error".
    lWriter->GetError().SetLastErrorWithText(KPqxWriter::eUnidentifiedError, "the disk went away");
    EXPECT_EQ(lWriter->GetLastErrorID(), 6);
    EXPECT_STREQ(lWriter->GetLastErrorString(), "the disk went away");
}

TEST_F(PqxWriterBase, CheckNodeNamesReportsEveryBadNameInDepthFirstOrder)
{
    struct Row
    {
        const char *mName;
        bool mClean;
    };
    // One row for each kind of whitespace that makes a name bad (space, tab, newline), and one
    // name that passes.
    const Row cRows[] = {{"my node", false}, {"tab\tname", false}, {"line\nname", false}, {"clean_name", true}};
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    for (const Row &lRow : cRows) {
        KPqxScene *lScene = NewScene();
        KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, lRow.mName);
        PqxSceneAddNode(*lScene, nullptr, "well_named");
        // Starting from a non-empty report shows that the check appends to the caller's string.
        // For "my node" the result is "report:", a newline, four spaces and the name; a clean
        // scene leaves it untouched.
        KString lReport("report:");
        EXPECT_EQ(lWriter->CheckNodeNames(lScene->GetRootNode(), lReport), lRow.mClean) << lRow.mName;
        const std::string lExpected = lRow.mClean ? "report:" : std::string("report:\n    ") + lRow.mName;
        EXPECT_EQ(std::string(lReport.BufferConst()), lExpected);
        EXPECT_EQ(lNode->GetChildCount(), 0);
        lScene->Destroy();
    }

    // root
    //   A ("a a")  ->  B  ->  C ("deep one")  ->  D ("after fail")
    //   S          ->  T ("sib\tling")
    KPqxScene *lScene = NewScene();
    // A bad name must not end the descent, so "after fail" hangs below the bad "deep one", and the
    // well-named B and S each have a bad name beneath them.
    KPqxNode *lA = PqxSceneAddNode(*lScene, nullptr, "a a");
    KPqxNode *lC = PqxSceneAddNode(*lScene, PqxSceneAddNode(*lScene, lA, "B"), "deep one");
    PqxSceneAddNode(*lScene, lC, "after fail");
    PqxSceneAddNode(*lScene, PqxSceneAddNode(*lScene, nullptr, "S"), "sib\tling");
    KString lReport;
    EXPECT_FALSE(lWriter->CheckNodeNames(lScene->GetRootNode(), lReport));
    // The order tells the walks apart: level by level, "sib\tling" would come before "deep one",
    // but here A's whole branch is finished before S is entered.
    EXPECT_EQ(std::string(lReport.BufferConst()), "\n    a a\n    deep one\n    after fail\n    sib\tling");
    lScene->Destroy();
}

TEST_F(PqxWriterBase, FindSelectedTopNodeFollowsTheChainOfOnlyChildren)
{
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    KPqxScene *lEmpty = NewScene();
    EXPECT_EQ(lWriter->FindSelectedTopNode(lEmpty), nullptr) << "a root without children";
    EXPECT_EQ(lWriter->FindSelectedTopNode(nullptr), nullptr);

    KPqxScene *lTwo = NewScene();
    // The selected node is a direct child of the root, yet the result is null, because the second
    // child breaks the chain before selection counts.
    PqxSceneAddNode(*lTwo, nullptr, "one")->SetSelected(true);
    PqxSceneAddNode(*lTwo, nullptr, "two");
    EXPECT_EQ(lWriter->FindSelectedTopNode(lTwo), nullptr) << "the root has two children";

    KPqxScene *lChain = NewScene();
    KPqxNode *lB = PqxSceneAddChain(*lChain, {"A", "B"});
    EXPECT_EQ(lWriter->FindSelectedTopNode(lChain), nullptr) << "nothing selected";
    // Only the end of the chain is selected, so the search has to pass through the unselected A to
    // reach B.
    lB->SetSelected(true);
    EXPECT_EQ(lWriter->FindSelectedTopNode(lChain), lB);
    lEmpty->Destroy();
    lTwo->Destroy();
    lChain->Destroy();
}

TEST_F(PqxWriterBase, WithoutPluginsTheHooksDoNothingAndNoParametersAreWritten)
{
    MarkingWriter lWriter(*mManager, mExporter, 1, 0);
    KPqxScene *lScene = NewScene();
    lWriter.PluginsWriteBegin(lScene);
    lWriter.PluginsWriteEnd(lScene);
    // Taken before writing, so that a parameters object created and left behind would show as a
    // higher count.
    const int lObjects = mManager->GetObjectCount();
    const PqxFileTree lTree = WriteParameters(lWriter, true);
    EXPECT_EQ(lTree.Root().Count("PluginParameters"), 0);
    EXPECT_EQ(lTree.Root().Count("Marked"), 0);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects);
    lScene->Destroy();
}

TEST_F(PqxWriterBase, PluginsGetTheirHooksInListOrderAndEachItsParameterBlock)
{
    RecordingModules lModules(*mManager, &RecordWriterBaseCall);
    MarkingWriter lWriter(*mManager, mExporter, 1, 0);
    KPqxScene *lScene = NewScene();
    const std::vector<std::string> cPlugins = {"Fx", "Gx", "Hx", "Ix"};

    for (const char *lHook : {"WriteBegin", "WriteEnd"}) {
        // Without this the WriteEnd pass would also see the four WriteBegin calls and find eight
        // records.
        s_WriterBaseCalls.clear();
        if (std::string(lHook) == "WriteBegin")
            lWriter.PluginsWriteBegin(lScene);
        else
            lWriter.PluginsWriteEnd(lScene);
        // Fatal on mismatch, because the loop below indexes the log by plug-in position.
        ASSERT_EQ(s_WriterBaseCalls.size(), cPlugins.size()) << lHook;
        for (size_t i = 0; i < cPlugins.size(); ++i) {
            EXPECT_EQ(s_WriterBaseCalls[i].mPlugin, cPlugins[i]);
            EXPECT_EQ(s_WriterBaseCalls[i].mCall, lHook);
            EXPECT_EQ(s_WriterBaseCalls[i].mArgument, lScene);
        }
    }

    for (const bool lWithId : {true, false}) {
        SCOPED_TRACE(lWithId ? "with identities" : "without identities");
        s_WriterBaseCalls.clear();
        const int lObjects = mManager->GetObjectCount();
        const PqxFileTree lTree = WriteParameters(lWriter, lWithId);
        EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "every parameters object is destroyed";
        const std::vector<const PqxFileNode *> lBlocks = lTree.Root().Children("PluginParameters");
        ASSERT_EQ(lBlocks.size(), cPlugins.size());
        ASSERT_EQ(s_WriterBaseCalls.size(), cPlugins.size());
        for (size_t i = 0; i < cPlugins.size(); ++i) {
            const PqxFileNode &lBlock = *lBlocks[i];
            EXPECT_EQ(s_WriterBaseCalls[i].mCall, "WriteParameters");
            // A block's values are the name and the version, preceded by the object's identity
            // when one is asked for.
            ASSERT_EQ(lBlock.mValues.size(), lWithId ? 3u : 2u);
            // Index of the plug-in name: 1 with an identity, so the version is at 2; 0 without, so
            // the version is at 1.
            size_t lValue = 0;
            if (lWithId) {
                EXPECT_EQ(lBlock.mValues[0].mType, 'L');
                // The identity is the object's address written as a 64-bit integer, so it can be
                // matched with the address the plug-in was given even though the object no longer
                // exists.
                EXPECT_EQ(lBlock.mValues[0].mInteger, int64_t(reinterpret_cast<uintptr_t>(s_WriterBaseCalls[i].mArgument)))
                    << "the identity of the object the plug-in filled";
                lValue = 1;
            }
            EXPECT_EQ(lBlock.mValues[lValue].mText, cPlugins[i]);
            EXPECT_EQ(lBlock.mValues[lValue + 1].mText, "1.0");
            EXPECT_TRUE(lBlock.mHasBlock);
            const PqxFileNode *lMarked = lBlock.Find("Marked");
            ASSERT_NE(lMarked, nullptr);
            // The marker carries the name of the object whose properties were written, such as "Fx
            // Parameters", which ties each block to its own plug-in's object.
            EXPECT_EQ(lMarked->mValues.at(0).mText, cPlugins[i] + " Parameters");
        }
    }
    lScene->Destroy();
}

TEST_F(PqxWriterBase, IsBuiltInFormatHoldsForTheSdksOwnWritersOnly)
{
    KPqxIOPluginRegistry *lRegistry = mManager->GetIOPluginRegistry();
    int lFirst = -1;
    int lCount = 0;
    // Hands back the id of the first writer added and how many were added; the id is used below as
    // a valid but not built-in format.
    lRegistry->AddWriters(nullptr, &WriterBaseTestFormatInfo, lFirst, lCount);
    ASSERT_EQ(lCount, 1);
    // Builds a short-lived writer for each id, with the format id as the only thing that varies.
    const auto lBuiltIn = [&](int pId) { return KPqxWriterPqx7(*mManager, mExporter, 1, pId).IsBuiltInFormat(); };
    for (int lId = 0; lId <= 5; ++lId)
        EXPECT_TRUE(lBuiltIn(lId)) << lId;
    EXPECT_FALSE(lBuiltIn(lFirst)) << "registered by a test";
    EXPECT_FALSE(lBuiltIn(-1));
    // With ids counted from zero, the writer count is one past the last registered id, so this
    // covers the upper bound as -1 covers the lower.
    EXPECT_FALSE(lBuiltIn(lRegistry->WriterCount()));
}

} // namespace pqxsdk_2012_0::test::writer_base
