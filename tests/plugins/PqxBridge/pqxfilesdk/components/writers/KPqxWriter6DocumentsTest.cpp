// The version-6 writer's nested documents, its "Document" description and its "References"
// section: objects of inner documents named after their path for the body and sent home after,
// the files and objects instanced from, and a file that fills up during either section.
#include "Writer6Fixture.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxLibrary.h"
#include "geometry/KPqxMaterials.h"
#include "support/pqx/PqxSceneSnapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_documents {

namespace {

/// Logs the sections after the references that the body reaches.
class SectionLogging6Writer : public Pqx6TestWriter
{
public:
    using Pqx6TestWriter::Pqx6TestWriter;
    // Logs before it forwards, so the entry is there even when the file fills up while the section
    // is being written.
    bool WriteDocumentReferences(KPqxDocument *pDocument) override
    {
        mReached.push_back("References");
        return Pqx6TestWriter::WriteDocumentReferences(pDocument);
    }
    // Writes nothing and folds consecutive calls into one entry, so the log does not depend on how
    // many lists the body goes through.
    void WriteObjectList(EObjectList, KPqxDocument *) override
    {
        if (mReached.empty() || mReached.back() != "Objects")
            mReached.push_back("Objects");
    }
    // Reports success without writing, so no error can come from here.
    bool WriteTakes(KPqxDocument *) override
    {
        mReached.push_back("Takes");
        return true;
    }
    // Sections in the order reached; empty when the body stopped before the references.
    std::vector<std::string> mReached;
};

/// Runs a check when the body reaches the description, after the flattening.
class DescriptionObserving6Writer : public Pqx6TestWriter
{
public:
    using Pqx6TestWriter::Pqx6TestWriter;
    // The check comes before the base call, so it sees the objects as they are before any of the
    // description is written.
    bool WriteDocumentDescription(KPqxDocument *pDocument) override
    {
        if (mObserve)
            mObserve();
        return Pqx6TestWriter::WriteDocumentDescription(pDocument);
    }
    // May stay empty, in which case the writer behaves like its base.
    std::function<void()> mObserve;
};

} // namespace

// Unlike a fixture with a scene of its own, this one leaves each test to create and destroy its
// scenes and libraries.
class PqxWriter6Documents : public Writer6Fixture
{
protected:
    /// Writes the document through `Write` into a text file and reads it back; the file's text
    /// is kept in `mWrittenText`.
    PqxFileTree WriteText6(Pqx6TestWriter &pWriter, KPqxDocument *pDocument, const std::string &pPath)
    {
        // The order is fixed: create, write, close, and only then read, since the file takes its
        // final name on closing. The checks are `EXPECT_` ones because the fatal kind cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(pWriter.FileCreate(pPath.c_str())) << pWriter.GetLastErrorString();
        EXPECT_TRUE(pWriter.Write(pDocument));
        // -1 stands for no error. It is checked apart from the result of `Write`, because a body
        // can return true with an error recorded.
        EXPECT_EQ(pWriter.GetLastErrorID(), -1) << pWriter.GetLastErrorString();
        EXPECT_TRUE(pWriter.FileClose()) << pWriter.GetLastErrorString();
        const std::vector<unsigned char> lBytes = ReadFileBytes(pPath);
        // The plain text is kept beside the tree so that tests can look for comment banners in it.
        mWrittenText.assign(lBytes.begin(), lBytes.end());
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(pPath)) << lTree.GetError();
        return lTree;
    }

    /// The names of the nested "Document" fields below the field, outermost first.
    static std::vector<std::string> DocumentChain6(const PqxFileNode &pField)
    {
        std::vector<std::string> lNames;
        // Goes down one level per step: a "Document" named Outer holding one named Lib gives
        // {"Outer", "Lib"}, and a field without any gives an empty list.
        for (const PqxFileNode *lNode = pField.Find("Document"); lNode; lNode = lNode->Find("Document"))
            lNames.push_back(lNode->mValues.at(0).AsText());
        return lNames;
    }
};

// Looks at the scene at three moments: a snapshot before the write, names and owners while the
// body runs, and a second snapshot after it.
TEST_F(PqxWriter6Documents, InnerDocumentObjectsJoinTheTopForTheBodyAndGoHomeAfter)
{
    KPqxScene *lScene = NewScene();
    // The nesting is scene, Lib, Inner: Wood and Oak sit one document deep and Pine two.
    KPqxDocument *lLibrary = KPqxDocument::Create(lScene, "Lib");
    KPqxSurfacePhong *lWood = KPqxSurfacePhong::Create(lLibrary, "Wood");
    KPqxSurfacePhong *lOak = KPqxSurfacePhong::Create(lLibrary, "Oak");
    KPqxDocument *lInner = KPqxDocument::Create(lLibrary, "Inner");
    KPqxSurfacePhong *lPine = KPqxSurfacePhong::Create(lInner, "Pine");
    // Must follow the last creation, or the new objects themselves would show up as a difference.
    const PqxSceneSnapshot lBefore(*lScene);

    std::vector<std::string> lDuring;
    KPqxDocument *lWoodHome = nullptr;
    // Built directly because it is a subclass of its own, so the text mode and the version are set
    // by hand.
    DescriptionObserving6Writer lObserving(*mManager, *mExporter, 0);
    lObserving.SetFileMode(0);
    lObserving.SetFileExportVersion("PQX201000");
    // Captures locals by reference, which holds because it runs inside `WriteText6` below. The
    // assertion in it leaves only the lambda, not the test.
    lObserving.mObserve = [&] {
        for (const KPqxObject *lObject : {static_cast<KPqxObject *>(lWood), static_cast<KPqxObject *>(lOak),
                                          static_cast<KPqxObject *>(lPine)})
            lDuring.push_back(lObject->GetName());
        lWoodHome = lWood->GetDocument();
        ASSERT_NE(lObserving.mMovedObjects, nullptr);
        // Lib is not among the four, since it already lies directly in the scene.
        EXPECT_EQ(lObserving.mMovedObjects->size(), 4u) << "Pine, then Inner, Oak and Wood";
    };
    WriteText6(lObserving, lScene, Path("nested.pqx"));
    // The prefix is the path of documents below the scene, without the scene's own name: Pine in
    // Inner in Lib becomes "Lib::Inner::Pine".
    EXPECT_EQ(lDuring, (std::vector<std::string>{"Lib::Wood", "Lib::Oak", "Lib::Inner::Pine"}));
    EXPECT_EQ(lWoodHome, lScene);

    EXPECT_STREQ(lWood->GetName(), "Wood");
    // The initial name is checked too, since restoring the current name alone would leave a trace
    // of the renaming.
    EXPECT_STREQ(lWood->GetInitialName(), "Wood");
    EXPECT_EQ(lWood->GetDocument(), lLibrary);
    EXPECT_EQ(lPine->GetDocument(), lInner);
    const PqxSceneSnapshot lAfter(*lScene);
    // Covers the rest of the scene that the single checks above do not name.
    EXPECT_EQ(lBefore, lAfter) << lBefore.Describe(lAfter);
    lScene->Destroy();
}

// Two instances of one library material and one unrelated material are written; the description
// must name the scene, and the references must name the library file and the material once each.
TEST_F(PqxWriter6Documents, TheDescriptionAndTheReferencesNameTheFilesAndObjectsInstancedFrom)
{
    // The library lies in the parent folder of the written file, inside an outer library.
    KPqxLibrary *lOuter = KPqxLibrary::Create(mManager, "Outer");
    KPqxLibrary *lLibrary = KPqxLibrary::Create(lOuter, "Lib");
    // The URL below needs a document info, so one is made if the library came without it.
    if (!lLibrary->GetDocumentInfo())
        lLibrary->SetDocumentInfo(KPqxDocumentInfo::Create(mManager, "info"));
    const std::filesystem::path lFolder = std::filesystem::path(Path("written"));
    std::filesystem::create_directories(lFolder);
    const std::string lPath = (lFolder / "references.pqx").string();
    // The scene goes to written/references.pqx and the library is said to lie one folder up, so
    // the path from one to the other is "../lib.pqx". Only the URL is set; no library file is
    // created.
    lLibrary->GetDocumentInfo()->DocumentUrl.Set(KString((lFolder.parent_path() / "lib.pqx").string().c_str()));
    KPqxSurfacePhong *lBase = KPqxSurfacePhong::Create(lLibrary, "Base");
    KPqxScene *lScene = NewScene("shop");
    // Two instances of the same original, so that the count of one below shows duplicates being
    // merged.
    lBase->Clone(1, lScene);
    lBase->Clone(1, lScene);
    // Made directly in the scene and not instanced from anything, so it must add no reference.
    KPqxSurfacePhong::Create(lScene, "plain");

    // Text mode, because the banners are searched in the file's text.
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0);
    const PqxFileTree lTree = WriteText6(*lWriter, lScene, lPath);
    const PqxFileNode *lDocument = lTree.Find("Document");
    ASSERT_NE(lDocument, nullptr) << lTree.Print();
    ASSERT_NE(lDocument->Find("Name"), nullptr);
    EXPECT_EQ(lDocument->Find("Name")->mValues.at(0).AsText(), "shop");
    for (const char *lBanner : {"; Document Description", "; Document References"})
        EXPECT_NE(mWrittenText.find(lBanner), std::string::npos) << lBanner;

    const PqxFileNode *lReferences = lTree.Find("References");
    ASSERT_NE(lReferences, nullptr);
    ASSERT_EQ(lReferences->Count("FilePathUrl"), 1) << lTree.Print();
    const PqxFileNode &lLocation = *lReferences->Find("FilePathUrl");
    // Relative to the folder of the written file, not the full path that was set.
    EXPECT_EQ(lLocation.mValues.at(0).AsText(), "../lib.pqx");
    EXPECT_EQ(lLocation.Find("ObjectType")->mValues.at(0).AsText(), "Library");
    // The whole chain of libraries is named from the outside in, not just the one that owns the
    // material.
    EXPECT_EQ(DocumentChain6(lLocation), (std::vector<std::string>{"Outer", "Lib"}));
    ASSERT_EQ(lReferences->Count("Reference"), 1) << "one for both instances";
    const PqxFileNode &lReference = *lReferences->Find("Reference");
    ASSERT_EQ(lReference.mValues.size(), 2u);
    EXPECT_EQ(lReference.mValues[0].AsText(), "Reference_1");
    EXPECT_EQ(lReference.mValues[1].AsText(), "External");
    const PqxFileNode *lObject = lReference.Find("Object");
    ASSERT_NE(lObject, nullptr);
    // Only the type and name of the original are given; its block is there but empty.
    EXPECT_EQ(lObject->mValues.at(0).AsText(), "Material::Base");
    EXPECT_TRUE(lObject->mHasBlock);
    EXPECT_TRUE(lObject->mChildren.empty());
    EXPECT_EQ(DocumentChain6(lReference), (std::vector<std::string>{"Outer", "Lib"}));
    ASSERT_NE(lWriter->mReferenceTable, nullptr);
    ASSERT_EQ(lWriter->mReferenceTable->size(), 1u);
    // The table points to the original in the library, not to one of its instances, and is still
    // held after the file is closed.
    EXPECT_EQ(lWriter->mReferenceTable->at(0).mReferenced, lBase);

    // Without instanced objects the section is there, empty.
    KPqxScene *lPlain = NewScene("plainScene");
    // Binary this time, so the empty section is checked in the other encoding.
    const Owned<Pqx6TestWriter> lPlainWriter = NewWriter6(1);
    const PqxFileTree lPlainTree = WriteText6(*lPlainWriter, lPlain, Path("plain.pqx"));
    ASSERT_NE(lPlainTree.Find("References"), nullptr);
    EXPECT_TRUE(lPlainTree.Find("References")->mHasBlock);
    EXPECT_TRUE(lPlainTree.Find("References")->mChildren.empty());
    lPlain->Destroy();
    // The instances go before the library that holds their original.
    lScene->Destroy();
    lOuter->Destroy(true);
}

// The body runs on a memory block of 1000 bytes. A name of 2000 characters decides which section
// overflows it, and the log shows how far the body came.
TEST_F(PqxWriter6Documents, AFileThatFillsUpInEitherSectionStopsTheBody)
{
    struct Row
    {
        const char *mCase;
        // True puts the long name on the scene, which the description writes; false puts it on the
        // library, which only the references name.
        bool mLongSceneName;
        std::vector<std::string> mReached;
    };
    // When the description overflows, the references are not even entered. When the references do,
    // they are logged once and neither objects nor takes follow.
    const Row cRows[] = {
        {"the description", true, {}},
        {"the references", false, {"References"}},
    };
    // Twice the size of the block, so this one name cannot fit however little else is written.
    const std::string lLong(2000, 'x');
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxScene *lScene = NewScene(lRow.mLongSceneName ? lLong.c_str() : "scene");
        KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, lRow.mLongSceneName ? "Lib" : lLong.c_str());
        // The instance is what makes the library appear in the references at all; without it the
        // second row would not overflow.
        KPqxSurfacePhong::Create(lLibrary, "Base")->Clone(1, lScene);
        SectionLogging6Writer lWriter(*mManager, *mExporter, 0);
        std::vector<unsigned char> lBlock(1000);
        KPqxFile *lFile = KPqxNew<KPqxFile>();
        ASSERT_TRUE(lFile->ProjectCreateMemoryDirect(lBlock.data(), lBlock.size(), &lWriter, 6100, true, false));
        // The writer holds the file from here on and deletes it on closing. The body is called
        // with a null file, so it writes into this one.
        lWriter.mFile = lFile;
        // Returns true although the file is full: the failure shows only in the error id, which a
        // caller has to check as well.
        EXPECT_TRUE(lWriter.WriteDocumentBody(lScene, nullptr));
        EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eOutOfDiskSpace);
        EXPECT_EQ(lWriter.mReached, lRow.mReached);
        lWriter.GetError().ClearLastError();
        // Closed by hand because `lBlock` is declared after `lWriter` and is freed first; a close
        // left to the writer's destructor would come when the memory is gone. The result is not
        // checked, since closing a full file fails.
        lWriter.FileClose();
        lScene->Destroy();
        lLibrary->Destroy(true);
    }
}

} // namespace pqxsdk_2012_0::test::writer6_documents
