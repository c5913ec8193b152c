// The version-7 writer's collapse of outside documents: during a write the outside objects the
// scene instances, with what they reach and their implementations, live in proxies below
// "Externals"; afterwards every object is back where it was and no proxy is left.
#include "WriterFixture.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxLibrary.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "system/KPqxProgress.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxSceneSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_externals {

namespace {

/// The names of the documents from the outermost one down to the object's own, "/"-joined;
/// "-" for an object of no document.
std::string ExternalsChain(const KPqxObject *pObject)
{
    KPqxDocument *lDocument = pObject->GetDocument();
    if (!lDocument)
        return "-";
    KPqxArray<KPqxDocument *> lPath;
    lDocument->GetPathToRootDocument(lPath);
    std::string lChain;
    for (int i = 0; i < lPath.GetCount(); ++i) {
        if (i > 0)
            lChain += '/';
        lChain += lPath[i]->GetName();
    }
    return lChain;
}

/// The record of an outside document in any order: an object that went back to its home
/// document after the write is its last member there.
std::vector<std::string> ExternalsSortedLines(const KPqxDocument &pDocument)
{
    std::vector<std::string> lLines = PqxSceneSnapshot(pDocument).Lines();
    std::sort(lLines.begin(), lLines.end());
    return lLines;
}

/// The names the file's "Documents" lists, in file order.
std::vector<std::string> ExternalsDocumentNames(const PqxFileTree &pTree)
{
    std::vector<std::string> lNames;
    if (const PqxFileNode *lDocuments = pTree.Find("Documents"))
        for (const PqxFileNode *lDocument : lDocuments->Children("Document"))
            lNames.push_back(lDocument->mValues.at(1).AsText());
    return lNames;
}

} // namespace

class PqxWriter7Externals : public WriterFixture
{
protected:
    /// Writes the scene while a progress callback records, at the first object written, the
    /// chain of each watched object; the file read back.
    PqxFileTree WriteWatching(KPqxScene *pScene, const std::vector<const KPqxObject *> &pWatched,
                              std::vector<std::string> &outDuring)
    {
        const std::string lPath = Path("externals" + std::to_string(mFiles++) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        KPqxProgress lProgress;
        outDuring.clear();
        lProgress.SetCallback([&](float, const KString &) {
            if (outDuring.empty())
                for (const KPqxObject *lObject : pWatched)
                    outDuring.push_back(ExternalsChain(lObject));
            return true;
        });
        lWriter->SetProgress(&lProgress);
        EXPECT_TRUE(WriteDocument(*lWriter, pScene, lPath));
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        return lTree;
    }

    int mFiles = 0;
};

TEST_F(PqxWriter7Externals, OutsideObjectsLiveBelowExternalsForTheWriteOnly)
{
    struct Built
    {
        std::vector<const KPqxObject *> mWatched;
        std::vector<std::string> mDuring;
        std::vector<std::string> mDocuments;
        /// Outside documents the row made, ended after it.
        std::vector<KPqxDocument *> mOwned;
    };
    struct Row
    {
        const char *mCase;
        bool mCollapse;
        std::function<Built(KPqxScene &)> mBuild;
    };
    const Row cRows[] = {
        {"every object belongs to the scene", true,
         [](KPqxScene &pScene) {
             KPqxObject *lOwn = KPqxSurfacePhong::Create(&pScene, "own");
             lOwn->Clone(1, &pScene);
             return Built{{lOwn}, {"scene"}, {"scene"}, {}};
         }},
        {"a template of a library with its sources", true,
         [this](KPqxScene &pScene) {
             KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "L");
             auto *lTemplate = KPqxSurfacePhong::Create(lLibrary, "T");
             auto *lTexture = KPqxFileTexture::Create(lLibrary, "grain");
             lTemplate->FindProperty("DiffuseColor").ConnectSrcObject(lTexture);
             KPqxObject *lSource = MakeThing("detail", lLibrary);
             lTemplate->RootProperty.ConnectSrcObject(lSource);
             lTemplate->Clone(1, &pScene);
             return Built{{lTemplate, lTexture, lSource},
                          {"scene/Externals/L", "scene/Externals/L", "scene/Externals/L"},
                          {"scene", "Externals", "L"},
                          {lLibrary}};
         }},
        {"a library inside a library, reached twice", true,
         [this](KPqxScene &pScene) {
             KPqxLibrary *lOuter = KPqxLibrary::Create(mManager, "P");
             KPqxLibrary *lInner = KPqxLibrary::Create(lOuter, "L");
             auto *lFirst = KPqxSurfacePhong::Create(lInner, "T1");
             auto *lSecond = KPqxSurfacePhong::Create(lInner, "T2");
             lFirst->Clone(1, &pScene);
             lSecond->Clone(1, &pScene);
             return Built{{lFirst, lSecond},
                          {"scene/Externals/P/L", "scene/Externals/P/L"},
                          {"scene", "Externals", "P", "L"},
                          {lOuter}};
         }},
        {"implementations follow into their own proxies", true,
         [this](KPqxScene &pScene) {
             KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "L");
             KPqxDocument *lShaders = KPqxDocument::Create(mManager, "Shaders");
             auto *lTemplate = KPqxSurfacePhong::Create(lLibrary, "T");
             auto *lShader = KPqxImplementation::Create(lShaders, "shader");
             auto *lLoose = KPqxImplementation::Create(mManager, "loose");
             EXPECT_TRUE(lTemplate->AddImplementation(lShader));
             EXPECT_TRUE(lTemplate->SetDefaultImplementation(lShader));
             EXPECT_TRUE(lTemplate->AddImplementation(lLoose));
             lTemplate->Clone(1, &pScene);
             return Built{{lTemplate, lShader, lLoose},
                          {"scene/Externals/L", "scene/Externals/Shaders", "scene/Externals"},
                          {"scene", "Externals", "L", "Shaders"},
                          {lLibrary, lShaders}};
         }},
        {"no collapse", false,
         [this](KPqxScene &pScene) {
             KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "L");
             auto *lTemplate = KPqxSurfacePhong::Create(lLibrary, "T");
             lTemplate->Clone(1, &pScene);
             return Built{{lTemplate}, {"L"}, {"scene"}, {lLibrary}};
         }},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|COLLAPSE EXTERNALS", lRow.mCollapse);
        KPqxScene *lScene = NewScene();
        Built lBuilt = lRow.mBuild(*lScene);
        std::vector<std::string> lBefore;
        for (const KPqxObject *lObject : lBuilt.mWatched)
            lBefore.push_back(ExternalsChain(lObject));
        SyncNodeProperties(*lScene);
        const PqxSceneSnapshot lSceneBefore(*lScene);
        std::vector<std::vector<std::string>> lOwnedBefore;
        for (const KPqxDocument *lDocument : lBuilt.mOwned)
            lOwnedBefore.push_back(ExternalsSortedLines(*lDocument));

        std::vector<std::string> lDuring;
        const PqxFileTree lTree = WriteWatching(lScene, lBuilt.mWatched, lDuring);
        EXPECT_EQ(lDuring, lBuilt.mDuring);
        EXPECT_EQ(ExternalsDocumentNames(lTree), lBuilt.mDocuments);

        std::vector<std::string> lAfter;
        for (const KPqxObject *lObject : lBuilt.mWatched)
            lAfter.push_back(ExternalsChain(lObject));
        EXPECT_EQ(lAfter, lBefore);
        SyncNodeProperties(*lScene);
        const PqxSceneSnapshot lSceneAfter(*lScene);
        EXPECT_EQ(lSceneAfter, lSceneBefore) << lSceneAfter.Describe(lSceneBefore);
        for (size_t i = 0; i < lBuilt.mOwned.size(); ++i)
            EXPECT_EQ(ExternalsSortedLines(*lBuilt.mOwned[i]), lOwnedBefore[i]) << lBuilt.mOwned[i]->GetName();
        EXPECT_EQ(lScene->FindSrcObjectOfClass(KPqxDocument::ClassId, "Externals"), nullptr);
        lScene->Destroy();
        for (KPqxDocument *lDocument : lBuilt.mOwned)
            lDocument->Destroy(true);
    }
}

TEST_F(PqxWriter7Externals, TheProxyStandsInForTheWrittenFileAndKeepsItsOwnUrls)
{
    KPqxScene *lScene = NewScene();
    lScene->GetDocumentInfo()->DocumentUrl.Set(KString("/out/scene.pqx"));
    lScene->GetDocumentInfo()->SrcDocumentUrl.Set(KString("/in/scene.pqx"));
    KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "L");
    lLibrary->GetDocumentInfo()->DocumentUrl.Set(KString("/lib/L.pqx"));
    auto *lTemplate = KPqxSurfacePhong::Create(lLibrary, "T");
    lTemplate->Clone(1, lScene);

    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    KPqxProgress lProgress;
    std::map<std::string, std::string> lInfo;
    lProgress.SetCallback([&](float, const KString &) {
        KPqxDocument *lProxy = lTemplate->GetDocument();
        if (!lInfo.empty() || !lProxy || !lProxy->GetDocumentInfo())
            return true;
        for (const char *lName : {"DocumentUrl", "SrcDocumentUrl", "Original_DocumentUrl", "Original_SrcDocumentUrl"}) {
            const KPqxProperty lProperty = lProxy->GetDocumentInfo()->FindProperty(lName);
            lInfo[lName] = lProperty.IsValid() ? lProperty.Get<KString>(ePqxString).BufferConst() : "missing";
        }
        return true;
    });
    lWriter->SetProgress(&lProgress);
    ASSERT_TRUE(WriteDocument(*lWriter, lScene, Path("proxy.pqx")));
    // The proxy was new, so the URLs it kept are empty.
    EXPECT_EQ(lInfo, (std::map<std::string, std::string>{{"DocumentUrl", "/out/scene.pqx"},
                                                         {"SrcDocumentUrl", "/in/scene.pqx"},
                                                         {"Original_DocumentUrl", ""},
                                                         {"Original_SrcDocumentUrl", ""}}));
    EXPECT_EQ(lTemplate->GetDocument(), lLibrary);
    EXPECT_EQ(std::string(lLibrary->GetDocumentInfo()->DocumentUrl.Get().BufferConst()), "/lib/L.pqx");
    lScene->Destroy();
    lLibrary->Destroy(true);
}

TEST_F(PqxWriter7Externals, AFailedCollapseStopsTheWriteAndPutsEverythingBack)
{
    const std::string lPath = Path("kept.pqx");
    KPqxScene *lEmpty = NewScene();
    {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        ASSERT_TRUE(WriteDocument(*lWriter, lEmpty, lPath));
    }
    lEmpty->Destroy();
    const std::vector<unsigned char> lPrevious = ReadFileBytes(lPath);

    KPqxScene *lScene = NewScene();
    KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "L");
    auto *lTemplate = KPqxSurfacePhong::Create(lLibrary, "T");
    lTemplate->Clone(1, lScene);
    // The second instancing object's template belongs to no document: it has no proxy.
    auto *lOrphan = KPqxSurfacePhong::Create(mManager, "orphan");
    lOrphan->Clone(1, lScene);
    const PqxSceneSnapshot lSceneBefore(*lScene);
    const PqxSceneSnapshot lLibraryBefore(*lLibrary);

    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    lWriter->Write(lScene);
    EXPECT_EQ(lWriter->GetLastErrorID(), int(KPqxWriter::eUnidentifiedError));
    EXPECT_STREQ(lWriter->GetLastErrorString(), "Could not collapse external documents");
    lWriter->FileClose();
    EXPECT_EQ(ReadFileBytes(lPath), lPrevious) << "the previous file is kept";
    EXPECT_EQ(lTemplate->GetDocument(), lLibrary);
    EXPECT_EQ(lOrphan->GetDocument(), nullptr);
    EXPECT_EQ(PqxSceneSnapshot(*lScene), lSceneBefore) << PqxSceneSnapshot(*lScene).Describe(lSceneBefore);
    EXPECT_EQ(PqxSceneSnapshot(*lLibrary), lLibraryBefore);
    lScene->Destroy();
    lLibrary->Destroy(true);
    lOrphan->Destroy();
}

TEST_F(PqxWriter7Externals, CyclesAndLongChainsOfSourcesAreMovedOnce)
{
    KPqxScene *lScene = NewScene();
    KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "L");
    auto *lTemplate = KPqxSurfacePhong::Create(lLibrary, "T");
    // A chain of sources far deeper than a recursive walk's stack would hold, closed into a
    // cycle through the template.
    constexpr int cChain = 100000;
    KPqxObject *lLast = lTemplate;
    for (int i = 0; i < cChain; ++i) {
        KPqxObject *lNext = KPqxObject::Create(lLibrary, "link");
        lLast->RootProperty.ConnectSrcObject(lNext);
        lLast = lNext;
    }
    lLast->RootProperty.ConnectSrcObject(lTemplate);
    lTemplate->Clone(1, lScene);
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Model", false);
    std::vector<std::string> lDuring;
    WriteWatching(lScene, {lTemplate, lLast}, lDuring);
    EXPECT_EQ(lDuring, (std::vector<std::string>{"scene/Externals/L", "scene/Externals/L"}));
    EXPECT_EQ(lLast->GetDocument(), lLibrary);
    EXPECT_EQ(lTemplate->GetDocument(), lLibrary);
    EXPECT_EQ(lLibrary->GetMemberCount(), cChain + 1);
    lScene->Destroy();
    lLibrary->Destroy(true);
}

} // namespace pqxsdk_2012_0::test::writer7_externals
