// The file-reference manager: names found in the document's folder and then in the named
// folders, and names that would leave those folders.
#include "system/KPqxXRefManager.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"

#include "../../ManagedObjects.h"
#include "../../SdkTestFiles.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_xref_manager_test {

// Hides the class under test by taking its name, so the tests spell that one with its namespace.
// The base supplies mManager.
class KPqxXRefManager : public ManagedObjects
{
};

TEST_F(KPqxXRefManager, FindsFilesInTheDocumentsAndTheNamedFoldersOnly)
{
    QTemporaryDir lRoot;
    const QString lDocumentFolder = lRoot.filePath("scene");
    const QString lAssets = lRoot.filePath("assets");
    const QString lMore = lRoot.filePath("more");
    WriteTestFile(lDocumentFolder, "scene.pqx", "");
    const std::string lInDocument = WriteTestFile(lDocumentFolder, "wood.png", "");
    // The same name as in the document's folder, with a different path, so the result tells which
    // folder was searched first.
    WriteTestFile(lAssets, "wood.png", "");
    const std::string lStone = WriteTestFile(lAssets, "textures/stone.png", "");
    const std::string lMetal = WriteTestFile(lMore, "metal.png", "");
    // Lies beside the searched folders. It exists, so a refusal below comes from the name leaving
    // the folders and not from a missing file.
    const std::string lSecret = WriteTestFile(lRoot.path(), "secret.png", "");
    // Cuts the four characters of ".png", because FindFile takes the extension as a separate
    // argument.
    const std::string lAbsolute = lSecret.substr(0, lSecret.size() - 4);

    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxProperty lUrl = KPqxProperty::CreateOnObject(lScene, DTUrl, "Url");
    ASSERT_TRUE(lUrl.IsValid());
    ASSERT_TRUE(lScene->SetUrl((lDocumentFolder + "/scene.pqx").toUtf8().constData()));

    pqxsdk_2012_0::KPqxXRefManager *lXRef = mManager->GetXRefManager();
    ASSERT_TRUE(lXRef->AddNamedFolder("assets", lAssets.toUtf8().constData()));
    ASSERT_TRUE(lXRef->AddNamedFolder("more", lMore.toUtf8().constData()));
    // An empty name is refused and adds nothing, so the count stays at 2.
    EXPECT_FALSE(lXRef->AddNamedFolder("", "/tmp"));
    EXPECT_EQ(lXRef->GetNamedFolderCount(), 2);

    struct Case
    {
        const char *mName;
        const char *mExtension;
        const KPqxDocument *mDocument;
        std::string mFound;
    };
    // "wood" is found in the document's folder when the scene is passed, and in assets when the
    // document is null. The extension may come with or without its dot, or be empty when the name
    // already has it. "textures/../../secret" would climb from assets to the root, and the
    // backslash form is refused like the one with slashes.
    const Case lCases[] = {
        {"wood", "png", lScene, lInDocument},
        {"wood", ".png", nullptr, (lAssets + "/wood.png").toStdString()},
        {"textures/stone", "png", lScene, lStone},
        {"metal", "png", lScene, lMetal},
        {"metal.png", "", nullptr, lMetal},
        {"missing", "png", lScene, ""},
        {"../secret", "png", lScene, ""},
        {"textures/../../secret", "png", nullptr, ""},
        {"..\\secret", "png", nullptr, ""},
        {lAbsolute.c_str(), "png", lScene, ""},
        {"", "png", lScene, ""},
        {nullptr, "png", lScene, ""},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName ? lCase.mName : "null");
        KString lPath("unchanged");
        // An empty mFound stands for a search that must fail; the path is compared after a success
        // alone.
        EXPECT_EQ(lXRef->FindFile(lCase.mName, lCase.mExtension, lCase.mDocument, lPath), !lCase.mFound.empty());
        if (!lCase.mFound.empty()) {
            EXPECT_EQ(std::string(lPath.BufferConst()), lCase.mFound);
        }
    }
}

TEST_F(KPqxXRefManager, ResolvesThePropertysReferencesInTheFoldersAndTheMediaFolder)
{
    QTemporaryDir lRoot;
    const QString lDocumentFolder = lRoot.filePath("scene");
    const QString lAssets = lRoot.filePath("assets");
    WriteTestFile(lDocumentFolder, "scene.pqx", "");
    const std::string lWood = WriteTestFile(lDocumentFolder, "wood.png", "");
    // The folder scene.pqm beside scene.pqx is the document's media folder. One file lies in a
    // subfolder and one directly in it, to tell a match by relative path from a match by bare file
    // name.
    const std::string lExtracted = WriteTestFile(lDocumentFolder, "scene.pqm/tex/new.png", "");
    const std::string lLast = WriteTestFile(lDocumentFolder, "scene.pqm/last.png", "");
    const std::string lStone = WriteTestFile(lAssets, "textures/stone.png", "");
    WriteTestFile(lRoot.path(), "secret.png", "");

    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    ASSERT_TRUE(KPqxProperty::CreateOnObject(lScene, DTUrl, "Url").IsValid());
    ASSERT_TRUE(lScene->SetUrl((lDocumentFolder + "/scene.pqx").toUtf8().constData()));
    // One property holds several references in a single string, separated by "|", and the index
    // picks one of them.
    KPqxProperty lRefs = KPqxProperty::CreateOnObject(lScene, DTUrl, "Refs");
    pqxsdk_2012_0::KPqxXRefManager *lXRef = mManager->GetXRefManager();
    ASSERT_TRUE(lXRef->AddNamedFolder("assets", lAssets.toUtf8().constData()));

    struct Case
    {
        std::string mValue;
        int mIndex;
        const char *mUrl;
        std::string mFound;
    };
    // In "a||wood.png" index 1 is "wood.png", so the empty piece between the bars is not counted.
    // "/elsewhere/last.png" does not exist as written and is found in the media folder by its last
    // component. Index 5 is past the end and gives an empty URL, which resolves to nothing.
    const Case lCases[] = {
        {"a||wood.png", 1, "wood.png", lWood},
        {lWood + "|x", 0, lWood.c_str(), lWood},
        {"tex/new.png", 0, "tex/new.png", lExtracted},
        {"/elsewhere/last.png", 0, "/elsewhere/last.png", lLast},
        {"textures/stone.png", 0, "textures/stone.png", lStone},
        {"../secret.png", 0, "../secret.png", ""},
        {"missing.png", 0, "missing.png", ""},
        {"wood.png", 5, "", ""},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mValue);
        const KString lValue(lCase.mValue.c_str());
        // Set takes an untyped address together with a type tag, so the pointer has to be to a
        // KString to match ePqxString.
        lRefs.Set(&lValue, ePqxString);
        // Checks the splitting by itself first, so that a wrong piece is not mistaken for a failed
        // search.
        EXPECT_EQ(pqxsdk_2012_0::KPqxXRefManager::GetUrl(lRefs, lCase.mIndex), KString(lCase.mUrl));
        KString lPath("unchanged");
        EXPECT_EQ(lXRef->GetResolvedUrl(lRefs, lCase.mIndex, lPath), !lCase.mFound.empty());
        if (!lCase.mFound.empty()) {
            EXPECT_EQ(std::string(lPath.BufferConst()), lCase.mFound);
        }
    }
}

TEST_F(KPqxXRefManager, ResolvesRelativePathsInTheFoldersInTurnAndTestsAbsoluteOnes)
{
    QTemporaryDir lRoot;
    const QString lFirst = lRoot.filePath("first");
    const QString lSecond = lRoot.filePath("second");
    WriteTestFile(lFirst, "maps/wood.png", "");
    const std::string lStone = WriteTestFile(lSecond, "stone.png", "");
    const std::string lSecondWood = WriteTestFile(lSecond, "maps/wood.png", "");
    const std::string lFirstWood = lFirst.toStdString() + "/maps/wood.png";
    // A manager of its own, apart from the one mManager gives out, so the two folders added here
    // are the ones the relative paths are tried in.
    pqxsdk_2012_0::KPqxXRefManager lXRef;
    ASSERT_TRUE(lXRef.AddNamedFolder("first", lFirst.toUtf8().constData()));
    ASSERT_TRUE(lXRef.AddNamedFolder("second", lSecond.toUtf8().constData()));

    struct Case
    {
        std::string mPath;
        bool mFound;
        std::string mResult;
    };
    // "maps/wood.png" is in both folders and the one added first wins. A directory such as "maps"
    // counts as found as well. A relative path found nowhere comes back joined to the last folder,
    // so "gone.png" ends up under second.
    const Case lCases[] = {
        {"maps/wood.png", true, lFirstWood},
        {"maps", true, lFirst.toStdString() + "/maps"},
        {"old/textures/stone.png", true, lStone}, // the last component alone
        {lSecondWood, true, lSecondWood},
        {"/nowhere/wood.png", false, "/nowhere/wood.png"}, // absolute: no folder is consulted
        {"gone.png", false, lSecond.toStdString() + "/gone.png"},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mPath);
        KString lResult;
        EXPECT_EQ(lXRef.ResolvePath(lCase.mPath.c_str(), lResult), lCase.mFound);
        // Compared after a failure too, because ResolvePath fills the result in both cases.
        EXPECT_STREQ(lResult.BufferConst(), lCase.mResult.c_str());
    }

    // A document's folder: the file it was read from, under its name.
    EXPECT_FALSE(lXRef.AddDocumentFolder(nullptr));
    KPqxScene *lScene = KPqxScene::Create(mManager, "");
    EXPECT_FALSE(lXRef.AddDocumentFolder(lScene)) << "no location";
    // A new scene may have no document info, and the next statement dereferences it.
    if (!lScene->GetDocumentInfo())
        lScene->SetDocumentInfo(KPqxDocumentInfo::Create(mManager, ""));
    // No scene.pqx is written into this folder: the folder is taken from the URL text, and the
    // file itself need not exist.
    lScene->GetDocumentInfo()->SrcDocumentUrl.Set(KString((lSecond + "/scene.pqx").toUtf8().constData()));
    ASSERT_TRUE(lXRef.AddDocumentFolder(lScene));
    EXPECT_STREQ(lXRef.GetNamedFolder("Document"), lSecond.toUtf8().constData());
}

} // namespace pqx_xref_manager_test
