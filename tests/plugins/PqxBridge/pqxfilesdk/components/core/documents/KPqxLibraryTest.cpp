// Libraries: their flag and prefix on the document information, the folder of their string
// tables, their localization and its place in the manager's list, assets and sub-libraries,
// and the criteria of what they import.
#include "core/documents/KPqxLibrary.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxSceneObjects.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxLocalization.h"
#include "system/KPqxXRefManager.h"

#include "../../../ManagedObjects.h"
#include "../../../SdkTestFiles.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_library_test {

using Library = pqxsdk_2012_0::KPqxLibrary;

// As the fixture hides the SDK class of the same name inside this namespace, the tests use the
// alias Library for the real one.
class KPqxLibrary : public ManagedObjects
{
protected:
    std::string Folder() const { return mFolder.path().toStdString(); }

    // A new directory for each test, removed with its files when the fixture ends. Making it can
    // fail, so tests that write into it check isValid first.
    QTemporaryDir mFolder;
};

TEST_F(KPqxLibrary, KeepsItsFlagAndPrefixOnTheInformation)
{
    Library *lLibrary = Library::Create(mManager, "lib");
    ASSERT_NE(lLibrary, nullptr);
    KPqxDocumentInfo *lInfo = lLibrary->GetDocumentInfo();
    ASSERT_NE(lInfo, nullptr);
    EXPECT_TRUE(lInfo->FindProperty("SystemLibrary").IsValid());
    EXPECT_TRUE(lInfo->FindProperty("LocalizationPrefix").IsValid());
    EXPECT_FALSE(lLibrary->RootProperty.Find("SystemLibrary").IsValid()) << "not on the library itself";
    EXPECT_FALSE(lLibrary->IsSystemLibrary());
    EXPECT_EQ(lLibrary->GetLocalizationPrefix(), KString("PQXASSET"));

    lLibrary->SetSystemLibrary(true);
    EXPECT_TRUE(lLibrary->IsSystemLibrary());
    lLibrary->SetLocalizationPrefix("Shaders");
    EXPECT_EQ(lLibrary->GetLocalizationPrefix(), KString("Shaders"));

    // Properties removed from the information are made again by the setters.
    lInfo->FindProperty("SystemLibrary").Destroy();
    // With the property gone the getter answers false, although the flag had been set to true just
    // before.
    EXPECT_FALSE(lLibrary->IsSystemLibrary());
    lLibrary->SetSystemLibrary(true);
    EXPECT_TRUE(lLibrary->IsSystemLibrary());

    // Without information: nothing set, the empty text and false.
    lLibrary->SetDocumentInfo(nullptr);
    // Flag and prefix live on the information, so without it the setters have nowhere to write and
    // do nothing. The prefix then reads as the empty text and not as the default "PQXASSET", which
    // is the value of a property and no fallback of the getter.
    lLibrary->SetSystemLibrary(true);
    lLibrary->SetLocalizationPrefix("Other");
    EXPECT_FALSE(lLibrary->IsSystemLibrary());
    EXPECT_EQ(lLibrary->GetLocalizationPrefix(), KString(""));
}

TEST_F(KPqxLibrary, TheManagersRootsAreFullLibraries)
{
    Library *lRoot = mManager->GetRootLibrary();
    ASSERT_NE(lRoot, nullptr);
    EXPECT_EQ(lRoot->GetLocalizationPrefix(), KString("PQXASSET"));
    // The root holds exactly these two, the system library at index 0 and the user library at
    // index 1.
    EXPECT_EQ(lRoot->GetSubLibraryCount(), 2);
    EXPECT_EQ(lRoot->GetSubLibrary(0), mManager->GetSystemLibrary());
    EXPECT_EQ(lRoot->GetSubLibrary(1), mManager->GetUserLibrary());
    EXPECT_EQ(mManager->GetUserLibrary()->GetParentLibrary(), lRoot);
    EXPECT_EQ(lRoot->GetParentLibrary(), nullptr);
}

TEST_F(KPqxLibrary, NestsWithoutCycles)
{
    Library *lOuter = Library::Create(mManager, "outer");
    Library *lInner = Library::Create(mManager, "inner");
    Library *lInnermost = Library::Create(mManager, "innermost");
    ASSERT_TRUE(lOuter->AddSubLibrary(lInner));
    ASSERT_TRUE(lInner->AddSubLibrary(lInnermost));
    EXPECT_EQ(lOuter->GetSubLibraryCount(), 1);
    EXPECT_EQ(lOuter->GetSubLibrary(0), lInner);
    // An index past the end gives null.
    EXPECT_EQ(lOuter->GetSubLibrary(1), nullptr);
    EXPECT_EQ(lInner->GetParentLibrary(), lOuter);
    EXPECT_EQ(lInnermost->GetParentLibrary(), lInner);

    // The chain is outer, inner, innermost. Refusing outer below innermost takes a check of all
    // the ancestors, since the direct parent of innermost is inner.
    EXPECT_FALSE(lOuter->AddSubLibrary(lOuter));
    EXPECT_FALSE(lInnermost->AddSubLibrary(lOuter));
    EXPECT_FALSE(lInner->AddSubLibrary(lInner));
    EXPECT_FALSE(lOuter->AddSubLibrary(nullptr));
    // The refused calls must leave nothing half linked: outer still has no parent and innermost
    // still has no sub-library.
    EXPECT_EQ(lOuter->GetParentLibrary(), nullptr);
    EXPECT_EQ(lInnermost->GetSubLibraryCount(), 0);

    EXPECT_TRUE(lOuter->RemoveSubLibrary(lInner));
    EXPECT_EQ(lOuter->GetSubLibraryCount(), 0);
    // Removal clears both sides, the parent's list and the child's way back to its parent.
    EXPECT_EQ(lInner->GetParentLibrary(), nullptr);
}

TEST_F(KPqxLibrary, CountsItsAssetsInMemberOrder)
{
    Library *lLibrary = Library::Create(mManager, "lib");
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    KPqxNode *lNode = KPqxNode::Create(mManager, "node");
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, "texture");
    ASSERT_TRUE(lLibrary->AddAsset(lLight));
    // The node joins as a plain member between two assets, so the two numberings drift apart: the
    // texture is the third member but asset 1.
    ASSERT_TRUE(lLibrary->AddMember(lNode));
    ASSERT_TRUE(lLibrary->AddAsset(lTexture));
    EXPECT_EQ(lLibrary->GetMemberCount(), 3);
    EXPECT_EQ(lLibrary->GetAssetCount(), 2);
    EXPECT_EQ(lLibrary->GetAsset(0), lLight);
    EXPECT_EQ(lLibrary->GetAsset(1), lTexture) << "the second asset, past the node";
    // Indices outside the range give null on either side, past the end as well as negative.
    EXPECT_EQ(lLibrary->GetAsset(2), nullptr);
    EXPECT_EQ(lLibrary->GetAsset(-1), nullptr);
    const KString lFilter[4] = {"a", "b", "c", "d"};
    EXPECT_EQ(lLibrary->GetAssetCount(lFilter), 2) << "the filter does not narrow";

    KPqxNode *lOther = KPqxNode::Create(mManager, "other");
    // AddAsset is stricter than AddMember, which took a node above. The unchanged member count
    // shows that the refused object was not linked either.
    EXPECT_FALSE(lLibrary->AddAsset(lOther));
    EXPECT_FALSE(lLibrary->AddAsset(nullptr));
    EXPECT_EQ(lLibrary->GetMemberCount(), 3);
    EXPECT_TRUE(lLibrary->AddAsset(KPqxSurfaceMaterial::Create(mManager, "material")));
    EXPECT_EQ(lLibrary->GetAssetCount(), 3);
    EXPECT_TRUE(lLibrary->RemoveAsset(lLight));
    // Asset indices close up after a removal, so the texture moves from 1 to 0. An index must not
    // be kept across RemoveAsset.
    EXPECT_EQ(lLibrary->GetAsset(0), lTexture);
}

TEST_F(KPqxLibrary, FindsTheFolderOfItsStringTables)
{
    ASSERT_TRUE(mFolder.isValid());
    // An empty file is enough for the folder to be found; its name is the prefix, a "-" and the
    // extension.
    WriteTestFile(mFolder.path(), "Shaders-.xlf", "");
    // The search goes through the folders registered under the name "libraries", so without this
    // line no prefix would be found.
    ASSERT_TRUE(mManager->GetXRefManager()->AddNamedFolder("libraries", Folder().c_str()));
    Library *lLibrary = Library::Create(mManager, "lib");
    EXPECT_EQ(Library::GetLocalizationFolder(lLibrary, "Shaders"), KString(Folder().c_str()));
    EXPECT_EQ(Library::GetLocalizationFolder(lLibrary, "Shaders-"), KString(Folder().c_str())) << "no second \"-\"";
    // A prefix without a matching file, like a null library, gives the empty text and no error.
    EXPECT_EQ(Library::GetLocalizationFolder(lLibrary, "Brushes"), KString(""));
    EXPECT_EQ(Library::GetLocalizationFolder(nullptr, "Shaders"), KString(""));
}

TEST_F(KPqxLibrary, AnswersItsOwnTextsBeforeTheManagers)
{
    ASSERT_TRUE(mFolder.isValid());
    const QString lLibraries = mFolder.path() + "/libraries";
    const QString lOthers = mFolder.path() + "/others";
    // This empty file only lets the folder be found. The texts come from Shaders-de.xlf beside it.
    WriteTestFile(lLibraries, "Shaders-.xlf", "");
    ASSERT_TRUE(WriteStringTable(lLibraries, "Shaders-de.xlf", "de_DE", {{"greeting", "Hello", "Hallo"}}));
    // Both tables answer "greeting" and only this one answers "farewell", so each expected text
    // tells which table was asked first.
    ASSERT_TRUE(WriteStringTable(lOthers, "other-de.xlf", "de_DE",
                                 {{"greeting", "Hello", "Servus"}, {"farewell", "Bye", "Pfiat di"}}));
    ASSERT_TRUE(mManager->GetXRefManager()->AddNamedFolder("libraries", lLibraries.toUtf8().constData()));

    // Another localization the manager knows first.
    auto *lOther = KPqxNew<pqxsdk_2012_0::KPqxLocalization>();
    // Folder and name come before Load, because together they lead to the file other-de.xlf.
    lOther->SetFolder(lOthers.toUtf8().constData());
    lOther->SetName("other");
    ASSERT_TRUE(lOther->Load());
    ASSERT_TRUE(mManager->AddLocalization(lOther));

    Library *lLibrary = Library::Create(mManager, "lib");
    // The prefix is set before the localization is first asked for, as the localization takes its
    // name from it and finds its folder through it.
    lLibrary->SetLocalizationPrefix("Shaders");
    pqxsdk_2012_0::KPqxLocalization *lOwn = lLibrary->GetLocalization();
    ASSERT_NE(lOwn, nullptr);
    // The localization is made once and kept, so a second call gives the same pointer.
    EXPECT_EQ(lLibrary->GetLocalization(), lOwn);
    EXPECT_EQ(lOwn->GetName(), KString("Shaders"));
    EXPECT_EQ(lOwn->GetFolder(), KString(lLibraries.toUtf8().constData()));

    EXPECT_STREQ(lLibrary->Localize("greeting", "x"), "Hallo");
    // The thing is outside the library, so the manager's list is asked in its order, and lOther
    // was added before the library's own.
    EXPECT_STREQ(MakeThing("thing")->Localize("greeting", "x"), "Servus") << "the manager's first";
    EXPECT_STREQ(lLibrary->Localize("farewell", "x"), "Pfiat di") << "then the manager's";
    // When no table knows the text, the default passed in comes back.
    EXPECT_STREQ(lLibrary->Localize("absent", "x"), "x");

    // Registered once, and no longer once the library is gone.
    EXPECT_TRUE(mManager->RemoveLocalization(lOwn));
    // The second removal fails, so the two calls of GetLocalization above had registered just one
    // entry.
    EXPECT_FALSE(mManager->RemoveLocalization(lOwn));
    // Put back so that the library's destruction has an entry to take off the list, which the next
    // removal then no longer finds.
    ASSERT_TRUE(mManager->AddLocalization(lOwn));
    lLibrary->Destroy();
    EXPECT_FALSE(mManager->RemoveLocalization(lOwn));

    // The test made lOther and has to delete it. It leaves the manager's list first, or the list
    // would keep a pointer to a deleted object.
    EXPECT_TRUE(mManager->RemoveLocalization(lOther));
    KPqxDelete(lOther);
}

TEST_F(KPqxLibrary, ImportsAllButTheExactSettingsAndCollectionClasses)
{
    KPqxCriteria *lCriteria = Library::GetImportCriteria();
    ASSERT_NE(lCriteria, nullptr);
    // Registered below the global settings and made by the same allocator, so its objects differ
    // from plain settings only in their class id. It is accepted where its parent is refused,
    // which shows that the criteria compare the exact class.
    const KPqxClassId lDerived =
        mManager->RegisterClass("DerivedSettings", KPqxGlobalSettings::ClassId, &KPqxAllocateObject<KPqxGlobalSettings>,
                                "DerivedSettings", "");
    struct Case
    {
        KPqxObject *mObject;
        bool mAccepted;
    };
    const Case lCases[] = {
        {KPqxGlobalSettings::Create(mManager, "settings"), false},
        {KPqxCollection::Create(mManager, "collection"), false},
        {mManager->CreateObject(lDerived, "derived settings"), true},
        {KPqxDocument::Create(mManager, "document"), true},
        {KPqxNode::Create(mManager, "node"), true},
    };
    for (const Case &c : lCases) {
        ASSERT_NE(c.mObject, nullptr);
        EXPECT_EQ(lCriteria->IsValid(c.mObject->RootProperty.GetHandle()), c.mAccepted) << c.mObject->GetName();
    }
    // The caller receives the criteria and has to give them back.
    lCriteria->Release();
}

} // namespace pqx_library_test
