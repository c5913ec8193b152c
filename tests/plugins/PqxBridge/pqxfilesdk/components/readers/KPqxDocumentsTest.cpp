// Documents and references of the native readers: the version-7 "Documents" section with its
// further documents and root nodes, document paths in both forms, the "References" section of
// versions 7 and 6 with the referenced-document event, the unresolved-reference code of a whole
// read, a listener that reads the referenced file while the read goes on, and the version-5
// background textures of cameras.
#include "ReaderFixture.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxEventReferencedDocument.h"
#include "readers/KPqxReferencesSection.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include <functional>

namespace pqxsdk_2012_0::test::documents {
namespace {

/// A fixture file of the version and a reader of a class opened on it with its main section
/// open.
class SectionFixture : public ReaderFixture
{
protected:
    explicit SectionFixture(int pVersion)
        : mFixture(pVersion)
    {
    }

    // Writes the fixture as it stands at the call, so a test fills its fixture first. The counter
    // gives each written file a name of its own. The returned reader already stands in the main
    // section, which lets a test call one section method, such as ReadDocuments or ReadReferences,
    // without a whole Read. The checks are EXPECT and not ASSERT because ASSERT cannot be used in
    // a function that returns a value, so a reader comes back even when opening failed.
    template <typename Reader>
    Owned<Reader> Open(bool pBinary = true)
    {
        const std::string lPath =
            Write(mFixture, pBinary, FileName(pBinary ? "sectionb" : "sectiont", ++mFiles));
        Owned<Reader> lReader = Make<Reader>();
        EXPECT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        EXPECT_TRUE(FileOf(*lReader)->ProjectOpenMainSection());
        return lReader;
    }

    // The version-7 reader keeps its file behind GetData(), the older ones hold it directly. These
    // overloads hide that from the template above.
    static KPqxFile *FileOf(KPqxReaderNative7 &pReader) { return pReader.GetData()->mFile; }
    static KPqxFile *FileOf(KPqxReaderNative6 &pReader) { return pReader.mFile; }
    static KPqxFile *FileOf(KPqxReaderNative5 &pReader) { return pReader.mFile; }

    PqxFixtureFile mFixture;
    int mFiles = 0;
};

/// The events a document's emitter delivers, as copies, for the listener's life.
class RecordingListener
{
public:
    using Handler = std::function<void(const KPqxEventReferencedDocument &)>;

    // Attaches for the object's whole life, so it must be constructed before the read whose events
    // it is to see, and the document must outlive it. The optional handler runs inside the
    // delivery of the event, while the read is still going on.
    explicit RecordingListener(KPqxDocument &pDocument, Handler pThen = {})
        : mDocument(pDocument)
        , mListener(KPqxNew<Listener>([this, pThen](const KPqxEventReferencedDocument &pEvent) {
            // The event is stored before the handler runs, so it is recorded whatever the handler
            // does. The handler gets the delivered event and not the stored copy, so growth of the
            // vector cannot invalidate what it is reading.
            mEvents.push_back(pEvent);
            if (pThen)
                pThen(pEvent);
        }))
    {
        EXPECT_TRUE(mDocument.Emitter.Attach(mListener));
    }
    // The listener's function holds a pointer to this object, so it has to be detached before the
    // members go away.
    ~RecordingListener() { mDocument.Emitter.Detach(mListener); }
    // A copy would share the listener, whose function still points at the first object, and would
    // detach it a second time.
    RecordingListener(const RecordingListener &) = delete;
    RecordingListener &operator=(const RecordingListener &) = delete;

    std::vector<KPqxEventReferencedDocument> mEvents;

private:
    using Listener = KPqxFunctionListener<KPqxEventReferencedDocument, Handler>;
    KPqxDocument &mDocument;
    Listener *mListener;
};

// The path of the record arrives split in two: "Lib::Sub" gives the name "Sub" and the parent
// "Lib", while a path of one name, such as "Top", gives an empty parent.
void ExpectEvent(const KPqxEventReferencedDocument &pEvent, const char *pName, const char *pType,
                 const char *pParent, const char *pUrl)
{
    EXPECT_STREQ(pEvent.documentName.BufferConst(), pName);
    EXPECT_STREQ(pEvent.objectType.BufferConst(), pType);
    EXPECT_STREQ(pEvent.parentDocumentPath.BufferConst(), pParent);
    EXPECT_STREQ(pEvent.filePathUrl.BufferConst(), pUrl);
}

class PqxDocuments : public SectionFixture
{
protected:
    PqxDocuments()
        : SectionFixture(7100)
        , mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    // The count is written as given and is not tied to the number of records added afterwards, so
    // a test can state 0 or -1 and still add a record.
    PqxFixtureField &Documents(int pCount)
    {
        PqxFixtureField &lDocuments = mFixture.Field("Documents");
        lDocuments.Field("Count").Int(pCount);
        return lDocuments;
    }
    /// A "Document" record with a block (and a "RootNode" when the id is not -1).
    static PqxFixtureField &Document(PqxFixtureField &pDocuments, int64_t pId, const char *pName, const char *pType,
                                     int64_t pRootNode = -1)
    {
        // The values are positional: id, name, type.
        PqxFixtureField &lRecord = pDocuments.Field("Document").Long(pId).String(pName).String(pType);
        // Either branch adds a child field, so the record has a block with or without a root node.
        if (pRootNode != -1)
            lRecord.Field("RootNode").Long(pRootNode);
        else
            lRecord.Field("Properties70");
        return lRecord;
    }

    KPqxScene *mScene;
};

// A missing section is valid, whereas a section whose count is below one marks the file as
// corrupted. Each row is tried on ReadDocuments alone and then on a whole Read, which must pass
// the failure on.
TEST_F(PqxDocuments, CountsBelowOneFailWithCodeZeroAndNoSectionSucceeds)
{
    struct Row
    {
        const char *mCase;
        int mCount; ///< 1000 for no section
        bool mOk;
    };
    const Row cRows[] = {{"no section", 1000, true}, {"count 0", 0, false}, {"count -1", -1, false}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Starts from an empty file for each row, so the section of an earlier row cannot remain.
        mFixture = PqxFixtureFile(7100);
        // The record with id 5 is written even though the count denies it. The lookup of id 5
        // below can then show that the count stops the reading before any record.
        if (lRow.mCount != 1000)
            Document(Documents(lRow.mCount), 5, "Main", "Scene");
        auto lReader = Open<KPqxReaderNative7>();
        EXPECT_EQ(lReader->ReadDocuments(mScene), lRow.mOk);
        if (!lRow.mOk) {
            EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileCorrupted);
            EXPECT_EQ(lReader->GetObjectById(5), nullptr) << "no record is read after a bad count";
        }
        // The whole read goes the same way.
        auto lWhole = Make<KPqxReaderNative7>();
        // Uses a second reader, since the first already stands inside the main section and may
        // carry an error.
        ASSERT_TRUE(lWhole->FileOpen(Write(mFixture, true, FileName("documents", ++mFiles)).c_str()));
        EXPECT_EQ(lWhole->Read(mScene), lRow.mOk);
        // The error id is -1 when nothing went wrong.
        EXPECT_EQ(lWhole->GetLastErrorID(), lRow.mOk ? -1 : int(KPqxReader::eFileCorrupted));
    }
}

// The three records take three routes: the first names the scene passed in, the second makes a
// further scene with its own root node and info, and the third makes a document that is no scene
// but still gets a root node. The ids of documents and root nodes must be registered, because
// connections refer to them.
TEST_F(PqxDocuments, RecordsNameTheDocumentMakeOthersAndRegisterRootNodes)
{
    PqxFixtureField &lDocuments = Documents(3);
    Document(lDocuments, 5, "Main", "Scene");
    PqxFixtureField &lOtherRecord = Document(lDocuments, 9, "Other", "Scene", 12);
    PqxFixtureField &lInfo = lOtherRecord.Field("SceneInfo").String("SceneInfo::GlobalInfo");
    lInfo.Field("Type").String("UserData");
    lInfo.Field("MetaData").Field("Title").String("other title");
    Document(lDocuments, 13, "Assets", "Document", 14);
    // Connects object 20 as a child of object 12, the root node of the second document.
    mFixture.Field("Connections").Field("C").String("OO").Long(20).Long(12);
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        ASSERT_TRUE(lReader->ReadDocuments(mScene)) << lReader->GetLastErrorString();
        EXPECT_STREQ(mScene->GetName(), "Main");
        EXPECT_STREQ(mScene->GetInitialName(), "Main");
        EXPECT_EQ(lReader->GetObjectById(5), mScene);

        auto *lOther = KPqxCast<KPqxScene>(lReader->GetObjectById(9));
        ASSERT_NE(lOther, nullptr);
        EXPECT_NE(lOther, mScene);
        EXPECT_STREQ(lOther->GetName(), "Other");
        // Id 12 must lead to the root node the new scene already owns, not to another node made
        // for the id.
        EXPECT_EQ(lReader->GetObjectById(12), lOther->GetRootNode());
        ASSERT_NE(lOther->GetDocumentInfo(), nullptr);
        EXPECT_STREQ(lOther->GetDocumentInfo()->mTitle.BufferConst(), "other title");
        KPqxNode *lNode = KPqxNode::Create(mManager, "child");
        // No object records are read here, so the node is registered by hand to give id 20 of the
        // connection a target.
        lReader->RegisterObjectId(20, lNode);
        lReader->ReadConnections(mScene);
        // The main scene was passed to ReadConnections, yet the node lands in the other one: the
        // registered ids decide the parent.
        EXPECT_EQ(lNode->GetParent(), lOther->GetRootNode());

        KPqxObject *lAssets = lReader->GetObjectById(13);
        ASSERT_NE(KPqxCast<KPqxDocument>(lAssets), nullptr);
        // The type "Document" gives a plain document. It has no root node of its own to register,
        // so id 14 gets a node named "RootNode" that belongs to this document.
        EXPECT_EQ(KPqxCast<KPqxScene>(lAssets), nullptr);
        auto *lRoot = KPqxCast<KPqxNode>(lReader->GetObjectById(14));
        ASSERT_NE(lRoot, nullptr);
        EXPECT_STREQ(lRoot->GetName(), "RootNode");
        EXPECT_EQ(lRoot->GetDocument(), lAssets);
    }
}

// The second of three records has a type that names a class, but not a document class. Reading
// must stop there, leaving neither an id nor an object behind.
TEST_F(PqxDocuments, ATypeThatIsNoDocumentFailsAndLeavesNoObject)
{
    PqxFixtureField &lDocuments = Documents(3);
    Document(lDocuments, 5, "Main", "Scene");
    Document(lDocuments, 6, "NotADocument", "Model");
    Document(lDocuments, 7, "Later", "Scene");
    auto lReader = Open<KPqxReaderNative7>();
    // Taken before the read. The first record only names the existing scene, so the count must be
    // the same afterwards: the one object made for the second record is gone again.
    const int lObjects = mManager->GetObjectCount();
    EXPECT_FALSE(lReader->ReadDocuments(mScene));
    EXPECT_EQ(lReader->GetObjectById(6), nullptr);
    EXPECT_EQ(lReader->GetObjectById(7), nullptr) << "later records are not read";
    EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "the object made of the wrong class is destroyed";
    // The same rule holds for a direct call: null is returned and the object count does not move.
    EXPECT_EQ(lReader->CreateDocument("Model", "direct", false), nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects);
}

// Both forms of a path must give the same root, joined path and last name. Record "C" has only a
// "Document" without a block, which counts as no path, so all three come back empty.
TEST_F(PqxDocuments, APathNestedOrListedGivesTheSameNames)
{
    // Record "A" holds the nested form with a "Document" without block before it, record "B"
    // the listed form.
    PqxFixtureField &lNested = mFixture.Field("A");
    lNested.Field("Document").String("Skipped");
    // The innermost "Document" needs its empty block, because an entry without one is passed over,
    // as "Skipped" is.
    lNested.Field("Document").String("Lib").Field("Document").String("Sub").Field("Document").String("Leaf").Block();
    mFixture.Field("B").Field("DocumentPath").String("Lib").String("Sub").String("Leaf");
    mFixture.Field("C").Field("Document").String("Alone");
    auto lReader = Open<KPqxReaderNative7>(false);
    KPqxFile &lFile = *FileOf(*lReader);
    for (const char *lRecord : {"A", "B", "C"}) {
        SCOPED_TRACE(lRecord);
        ASSERT_TRUE(lFile.FieldReadBegin(lRecord));
        // ReadDocumentPath looks for the path among the fields of the block that is open, so the
        // record's block has to be entered first.
        ASSERT_TRUE(lFile.FieldReadBlockBegin());
        KString lRoot;
        KString lPath;
        KString lLast;
        lReader->ReadDocumentPath(lRoot, lPath, lLast);
        const bool lEmpty = std::string(lRecord) == "C";
        EXPECT_STREQ(lRoot.BufferConst(), lEmpty ? "" : "Lib");
        // The names are joined from the outside in: "Lib", "Sub" and "Leaf" become
        // "Lib::Sub::Leaf", with "Lib" as root and "Leaf" as last name.
        EXPECT_STREQ(lPath.BufferConst(), lEmpty ? "" : "Lib::Sub::Leaf");
        EXPECT_STREQ(lLast.BufferConst(), lEmpty ? "" : "Leaf");
        // Closed in reverse order of opening, so that the next record is looked up at the level of
        // the main section again.
        lFile.FieldReadBlockEnd();
        lFile.FieldReadEnd();
    }
    // The version-6 form knows no "DocumentPath".
    lFile.FieldReadResetPosition();
    ASSERT_TRUE(lFile.FieldReadBegin("B"));
    ASSERT_TRUE(lFile.FieldReadBlockBegin());
    // With false only the nested form is looked for, and "B" holds none, so the path stays empty.
    EXPECT_TRUE(KPqxReferencesSection::ReadDocumentPath(lFile, false).documentPath.IsEmpty());
}

class PqxReferences : public SectionFixture
{
protected:
    PqxReferences()
        : SectionFixture(7100)
        , mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    /// An external "Reference" and a "FilePathUrl" of the document "Lib::Sub", in the path form
    /// of the version.
    void ExternalAndLocation(PqxFixtureField &pReferences, bool pVersion7, const char *pKind = "External")
    {
        // The reference and the location carry the same path, and that path is what ties them
        // together. With a kind other than "External" the version-7 reader finds no tie and raises
        // no event.
        PqxFixtureField &lReference = pReferences.Field("Reference").String("R1").String(pKind);
        lReference.Field("Object").String("Model::Cube");
        Path(lReference, pVersion7);
        PqxFixtureField &lLocation = pReferences.Field("FilePathUrl").String("lib.pqx");
        lLocation.Field("ObjectType").String("Scene");
        Path(lLocation, pVersion7);
    }
    // In the nested form the last "Document" gets an empty block, since one without a block would
    // not count as part of the path.
    static void Path(PqxFixtureField &pRecord, bool pListed)
    {
        if (pListed)
            pRecord.Field("DocumentPath").String("Lib").String("Sub");
        else
            pRecord.Field("Document").String("Lib").Field("Document").String("Sub").Block();
    }

    KPqxScene *mScene;
};

// Of two locations only "lib.pqx" is announced, because only its path is named by an external
// entry. Of three references two reach the map.
TEST_F(PqxReferences, Version7AnnouncesLocationsItsExternalEntriesName)
{
    PqxFixtureField &lReferences = mFixture.Field("References");
    ExternalAndLocation(lReferences, true);
    // A local entry gives the object's id before its name, while the external entry above gives a
    // name alone.
    lReferences.Field("Reference").String("R2").String("Local").Field("Object").Long(42).String("Model::Sphere");
    lReferences.Field("Reference").String("R3").String("External");
    // No external entry names "Elsewhere", so this location must stay silent.
    lReferences.Field("FilePathUrl").String("other.pqx").Field("DocumentPath").String("Elsewhere");
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxDocumentReferenceMap lMap;
        // Made anew in each pass, so the events of the binary file are not counted again for the
        // text file.
        RecordingListener lListener(*mScene);
        EXPECT_TRUE(lReader->ReadReferences(mScene, lMap));
        ASSERT_EQ(lListener.mEvents.size(), 1u);
        ExpectEvent(lListener.mEvents[0], "Sub", "Scene", "Lib", "lib.pqx");
        ASSERT_EQ(lMap.GetCount(), 2) << "a record without block is skipped";
        const KPqxDocumentReference &lExternal = lMap.GetAt(0);
        EXPECT_TRUE(lExternal.isExternal);
        EXPECT_STREQ(lExternal.name.BufferConst(), "R1");
        EXPECT_STREQ(lExternal.objectName.BufferConst(), "Model::Cube");
        EXPECT_STREQ(lExternal.rootDocumentName.BufferConst(), "Lib");
        EXPECT_STREQ(lExternal.documentPath.BufferConst(), "Lib::Sub");
        // No id was written for this object, so it keeps -1, and the object itself is still to be
        // found.
        EXPECT_EQ(lExternal.objectId, -1);
        EXPECT_EQ(lExternal.object, nullptr);
        const KPqxDocumentReference &lLocal = lMap.GetAt(1);
        EXPECT_FALSE(lLocal.isExternal);
        EXPECT_EQ(lLocal.objectId, 42);
        EXPECT_STREQ(lLocal.objectName.BufferConst(), "Model::Sphere");
        EXPECT_TRUE(KPqxReferencesSection::HasUnresolvedExternal(lMap));
        // Giving the one external entry an object is enough to change the answer. The local entry
        // does not count.
        lMap.GetAt(0).object = mScene;
        EXPECT_FALSE(KPqxReferencesSection::HasUnresolvedExternal(lMap));
    }
}

// The location has the same path as the reference, but the reference is "Internal", so no event is
// raised. The entry is still kept in the map.
TEST_F(PqxReferences, Version7WithoutExternalEntryRaisesNothing)
{
    ExternalAndLocation(mFixture.Field("References"), true, "Internal");
    auto lReader = Open<KPqxReaderNative7>();
    KPqxDocumentReferenceMap lMap;
    RecordingListener lListener(*mScene);
    EXPECT_TRUE(lReader->ReadReferences(mScene, lMap));
    EXPECT_TRUE(lListener.mEvents.empty());
    ASSERT_EQ(lMap.GetCount(), 1);
    EXPECT_FALSE(lMap.GetAt(0).isExternal);
}

// Unlike version 7, this reader announces a location whatever the references say: the only
// reference here is "Internal", and "Top" is named by none. Two locations therefore give two
// events, in file order.
TEST_F(PqxReferences, Version6AnnouncesEveryLocationAndKeepsNoIds)
{
    mFixture = PqxFixtureFile(6100);
    PqxFixtureField &lReferences = mFixture.Field("References");
    ExternalAndLocation(lReferences, false, "Internal");
    PqxFixtureField &lAlone = lReferences.Field("FilePathUrl").String("alone.pqx");
    lAlone.Field("ObjectType").String("Library");
    lAlone.Field("Document").String("Top").Block();
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative6>(lBinary);
        KPqxDocumentReferenceMap lMap;
        RecordingListener lListener(*mScene);
        EXPECT_TRUE(lReader->ReadReferences(mScene, lMap));
        ASSERT_EQ(lListener.mEvents.size(), 2u);
        ExpectEvent(lListener.mEvents[0], "Sub", "Scene", "Lib", "lib.pqx");
        ExpectEvent(lListener.mEvents[1], "Top", "Library", "", "alone.pqx");
        ASSERT_EQ(lMap.GetCount(), 1);
        EXPECT_EQ(lMap.GetAt(0).objectId, -1);
        EXPECT_STREQ(lMap.GetAt(0).objectName.BufferConst(), "Model::Cube");
        EXPECT_STREQ(lMap.GetAt(0).documentPath.BufferConst(), "Lib::Sub");
    }
}

// Read succeeds and still leaves an error code, so a caller has to look at the code even after
// true. The code tells that an external reference found no object; the rest of the file has been
// read.
TEST_F(PqxReferences, AnUnresolvedExternalReferenceLeavesCodeEightAfterACompleteRead)
{
    // Each file has a node record that names the reference and one that names none.
    const auto lFile = [&](int pVersion) {
        PqxFixtureFile lFixture(pVersion);
        const bool lVersion7 = pVersion >= 7000;
        lFixture.Field("Definitions").Field("ObjectType").String("Model").Field("Count").Int(2);
        ExternalAndLocation(lFixture.Field("References"), lVersion7);
        PqxFixtureField &lObjects = lFixture.Field("Objects");
        const char *cBlock = lVersion7 ? "Properties70" : "Properties60";
        for (const char *lName : {"Model::Named", "Model::Plain"}) {
            PqxFixtureField &lRecord = lObjects.Field("Model");
            // Version-7 records begin with an id, version-6 records with the name. "Model::" takes
            // the indexes 0 to 6, so index 7 is the first letter of the name proper: 'N' for
            // "Named" with id 7, 'P' for "Plain" with id 8.
            if (lVersion7)
                lRecord.Long(lName[7] == 'N' ? 7 : 8);
            lRecord.String(lName).String("Null");
            // Only "Named" points at the external reference R1; "Plain" is the control that names
            // none.
            if (lName[7] == 'N')
                lRecord.String("ReferenceTo").String("R1");
            lRecord.Field(cBlock);
        }
        return Write(lFixture, true, FileName("unresolved", pVersion));
    };
    const auto lCheck = [&](auto pReader, const std::string &pPath) {
        ASSERT_TRUE(pReader->FileOpen(pPath.c_str())) << pReader->GetLastErrorString();
        EXPECT_TRUE(pReader->Read(mScene)) << pReader->GetLastErrorString();
        EXPECT_EQ(pReader->GetLastErrorID(), KPqxReader::eDocumentNotSupported);
        EXPECT_STREQ(pReader->GetLastErrorString(), "Document other than scene are not supported");
        KPqxNode *lRoot = mScene->GetRootNode();
        // The file has no connections, so the nodes are not below the root node. They are counted
        // through the scene's root property instead.
        ASSERT_EQ(lRoot->GetChildCount(), 0) << "nothing connects the records";
        int lNodes = 0;
        for (int i = 0; i < mScene->GetRootProperty().GetSrcObjectCount(); ++i)
            if (auto *lNode = KPqxCast<KPqxNode>(mScene->GetRootProperty().GetSrcObject(i))) {
                // The scene's own root node can be among these objects too and was not read from a
                // record.
                if (lNode == lRoot)
                    continue;
                ++lNodes;
                EXPECT_EQ(lNode->GetReferencedObject(), nullptr) << lNode->GetName();
            }
        EXPECT_EQ(lNodes, 2) << "both records were read";
    };
    // Both reads fill the same scene, so the count of two nodes also requires that the second read
    // does not add to the nodes of the first.
    lCheck(Make<KPqxReaderNative7>(), lFile(7200));
    lCheck(Make<KPqxReaderNative6>(), lFile(6100));
}

// The handler opens and reads a second file while the outer reader is inside its own Read. Both
// reads must succeed, so the nested one may not disturb the position or state of the outer one.
TEST_F(PqxReferences, AListenerReadsTheNamedFileWhileTheReadGoesOn)
{
    PqxFixtureFile lLibrary(7200);
    PqxFixtureField &lDocuments = lLibrary.Field("Documents");
    lDocuments.Field("Count").Int(1);
    lDocuments.Field("Document").Long(1).String("Sub").String("Scene").Field("Properties70");
    // The name has to equal the "FilePathUrl" that ExternalAndLocation writes, because the handler
    // looks it up in the same folder.
    const std::string lLibraryPath = Write(lLibrary, true, "lib.pqx");
    mFixture = PqxFixtureFile(7200);
    ExternalAndLocation(mFixture.Field("References"), true);
    const std::string lMainPath = Write(mFixture, true, "main.pqx");

    // The nested read gets a scene of its own, so it does not touch the one being filled by the
    // outer read.
    KPqxScene *lLoaded = KPqxScene::Create(mManager, "loaded");
    bool lNestedOk = false;
    // The handler captures locals by reference. They are declared before the listener and so
    // outlive it.
    RecordingListener lListener(*mScene, [&](const KPqxEventReferencedDocument &pEvent) {
        Owned<KPqxReaderNative7> lNested = Make<KPqxReaderNative7>();
        const std::string lNestedPath = mFolder.File(pEvent.filePathUrl.BufferConst());
        lNestedOk = lNested->FileOpen(lNestedPath.c_str()) && lNested->Read(lLoaded);
    });
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    ASSERT_TRUE(lReader->FileOpen(lMainPath.c_str()));
    EXPECT_TRUE(lReader->Read(mScene)) << lReader->GetLastErrorString();
    EXPECT_EQ(lListener.mEvents.size(), 1u);
    EXPECT_TRUE(lNestedOk);
    // The name comes from the "Documents" record of the library file, which proves that its
    // content was really read.
    EXPECT_STREQ(lLoaded->GetName(), "Sub");
}

class PqxBackgroundTextures5 : public ReaderFixture
{
};

// The names are put into the reader's table by hand and no file is opened, so the connecting step
// is tested alone. One texture name may serve several cameras.
TEST_F(PqxBackgroundTextures5, CamerasGetTheFileTextureOfTheirBackgroundNameOnce)
{
    auto lReader = Make<KPqxReaderNative5>();
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(lScene, "bg.tif");
    KPqxLayeredTexture *lLayered = KPqxLayeredTexture::Create(lScene, "layered.tif");
    // The layered texture is among the scene's textures as well, so it is passed over for its
    // class and not because it is absent.
    ASSERT_EQ(lScene->GetTextureCount(), 2);
    KPqxCamera *lFirst = KPqxCamera::Create(mManager, "first");
    KPqxCamera *lSecond = KPqxCamera::Create(mManager, "second");
    KPqxCamera *lLayeredName = KPqxCamera::Create(mManager, "layered");
    KPqxCamera *lUnmatched = KPqxCamera::Create(mManager, "unmatched");
    // This camera has its texture before the call, so its count must still be one afterwards and
    // not two.
    lSecond->BackgroundTexture.ConnectSrcObject(lTexture);
    lReader->mBackgroundNames.Add("bg.tif", lSecond, false);
    lReader->mBackgroundNames.Add("layered.tif", lLayeredName, false);
    lReader->mBackgroundNames.Add("bg.tif", lFirst, false);
    // Differs from the texture's name in case only.
    lReader->mBackgroundNames.Add("BG.TIF", lUnmatched, false);

    // Returns true although two of the four entries find no file texture: an unmatched name is no
    // failure.
    EXPECT_TRUE(lReader->ConnectCameraBackgroundTextures(lScene));

    for (KPqxCamera *lCamera : {lFirst, lSecond}) {
        ASSERT_EQ(lCamera->BackgroundTexture.GetSrcObjectCount(), 1) << lCamera->GetName();
        EXPECT_EQ(lCamera->BackgroundTexture.GetSrcObject(0), lTexture);
    }
    EXPECT_EQ(lLayeredName->BackgroundTexture.GetSrcObjectCount(), 0) << "only file textures are connected";
    EXPECT_FALSE(lLayeredName->BackgroundTexture.IsConnectedSrcObject(lLayered));
    EXPECT_EQ(lUnmatched->BackgroundTexture.GetSrcObjectCount(), 0) << "names compare in exact case";
}

} // namespace
} // namespace pqxsdk_2012_0::test::documents
