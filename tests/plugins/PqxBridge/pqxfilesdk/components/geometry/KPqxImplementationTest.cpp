// Shading implementations with their tables and operators, and the library's asset moves and
// clones with the media folder of copied files.
#include "geometry/KPqxImplementation.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxLibrary.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxSceneObjects.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxProcessors.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_implementation_test {

namespace fs = std::filesystem;

// Tests two subjects on one fixture: implementations that number, connect and find their binding
// tables and operators, and a library that moves or clones assets between documents. The helpers
// read a string property, take the number out of a name, count the manager's objects of a class
// and list an object's sources in order. The library tests compare such lists or single
// connections before and after a move, and where files are referenced they look at a temporary
// folder as well. Those tests get their assets from FillSource, except where the source is meant
// to hold something else.
class PqxImplementation : public ManagedObjects
{
protected:
    static KString Text(const KPqxObject *pObject, const char *pName)
    {
        return pObject->FindProperty(pName, true).Get<KString>(ePqxString);
    }
    /// The number after the last space of the object's name.
    static int NameNumber(const KPqxObject *pObject)
    {
        const std::string lName = pObject->GetName();
        // For "phong 12" the last space is at 5 and the text from 6 on gives 12. Without a space,
        // rfind answers npos, adding 1 wraps to 0 and the whole name is read, which gives 0 unless
        // it starts with a number.
        return std::atoi(lName.substr(lName.rfind(' ') + 1).c_str());
    }
    int CountOfClass(const KPqxClassId &pClass) const
    {
        int lCount = 0;
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            lCount += mManager->GetObject(i)->Is(pClass) ? 1 : 0;
        return lCount;
    }
    // Keeps the order of the connections, so comparing two such lists checks the order as well as
    // the members.
    static std::vector<KPqxObject *> Sources(const KPqxObject *pObject)
    {
        std::vector<KPqxObject *> lSources;
        for (int i = 0; i < pObject->RootProperty.GetSrcObjectCount(); ++i)
            lSources.push_back(pObject->RootProperty.GetSrcObject(i));
        return lSources;
    }
};

TEST_F(PqxImplementation, ANewImplementationReadsItsDefaults)
{
    KPqxImplementation *lImplementation = KPqxImplementation::Create(mManager, "shader");
    ASSERT_NE(lImplementation, nullptr);
    EXPECT_EQ(Text(lImplementation, "ShaderLanguage"), KString("MentalRaySL"));
    EXPECT_EQ(Text(lImplementation, "RenderAPI"), KString("MentalRay"));
    // These three exist as empty strings on a new object; the language and the API above are the
    // ones with a value.
    for (const char *lName : {"ShaderLanguageVersion", "RenderAPIVersion", "RootBindingName"})
        EXPECT_EQ(Text(lImplementation, lName), KString()) << lName;
    const KPqxProperty lConstants = lImplementation->GetConstants();
    ASSERT_TRUE(lConstants.IsValid());
    EXPECT_EQ(lConstants.GetPropertyDataType() == DTCompound, true);
    // The compound for constants is there from the start but has no children yet.
    EXPECT_FALSE(lConstants.GetChild().IsValid());
    EXPECT_STREQ(lImplementation->GetNameWithPrefix().BufferConst(), "Implementation::shader");
    EXPECT_EQ(lImplementation->GetTableCount(), 0);
    EXPECT_EQ(lImplementation->GetRootTable(), nullptr);
}

// Two tables share a target name and two operators do as well, so that each lookup has to choose.
TEST_F(PqxImplementation, TablesAndOperatorsAreNumberedConnectedAndFoundFirstFirst)
{
    KPqxImplementation *lImplementation = KPqxImplementation::Create(mManager, "shader");
    KPqxBindingTable *lFirst = lImplementation->AddNewTable("phong", "material");
    KPqxBindingTable *lSecond = lImplementation->AddNewTable("phong", "surface");
    ASSERT_NE(lFirst, nullptr);
    ASSERT_NE(lSecond, nullptr);
    // Searching backwards from position 0 can only match at the very start, so this tests for the
    // prefix "phong ".
    EXPECT_EQ(std::string(lFirst->GetName()).rfind("phong ", 0), 0u);
    // Only the step between two numbers is checked, which keeps the test independent of where the
    // counting starts.
    EXPECT_EQ(NameNumber(lSecond), NameNumber(lFirst) + 1);
    EXPECT_EQ(lFirst->TargetType.Get(), KString("material"));
    EXPECT_EQ(lImplementation->GetTableCount(), 2);
    EXPECT_EQ(lImplementation->GetTable(1), lSecond);
    EXPECT_EQ(lImplementation->GetTable(2), nullptr);
    EXPECT_EQ(lImplementation->GetTableByTargetName("phong"), lFirst);
    // The lookup minds the case of the name.
    EXPECT_EQ(lImplementation->GetTableByTargetName("Phong"), nullptr);
    EXPECT_EQ(lImplementation->GetTableByTargetType("surface"), lSecond);
    // "phong" is a target name here and no target type; the two lookups do not mix.
    EXPECT_EQ(lImplementation->GetTableByTargetType("phong"), nullptr);

    // The root table is the one the root binding name names, an empty name only an empty one.
    EXPECT_EQ(lImplementation->GetRootTable(), nullptr);
    KPqxBindingTable *lUnnamed = lImplementation->AddNewTable("", "");
    EXPECT_EQ(lImplementation->GetRootTable(), lUnnamed);
    // Both "phong" tables match now, and the first one added is taken.
    lImplementation->RootBindingName.Set(KString("phong"));
    EXPECT_EQ(static_cast<const KPqxImplementation *>(lImplementation)->GetRootTable(), lFirst);

    KPqxBindingOperator *lOperator = lImplementation->AddNewBindingOperator("angle", "DegreeToRadian");
    KPqxBindingOperator *lNext = lImplementation->AddNewBindingOperator("angle", "AssignOp");
    ASSERT_NE(lOperator, nullptr);
    EXPECT_EQ(NameNumber(lNext), NameNumber(lOperator) + 1);
    EXPECT_EQ(lOperator->FunctionName.Get(), KString("DegreeToRadian"));
    EXPECT_EQ(lImplementation->GetBindingOperatorCount(), 2);
    EXPECT_EQ(lImplementation->GetTableCount(), 3) << "operators are no tables of the implementation";
    EXPECT_EQ(lImplementation->GetOperatorByTargetName("angle"), lOperator);
    EXPECT_EQ(lOperator->GetImplementation(), lImplementation);
    // The two As functions answer null for an object of the other class, and null for null, so a
    // caller can use them to ask which kind it has.
    EXPECT_EQ(KPqxImplementation::AsBindingTable(lOperator), nullptr);
    EXPECT_EQ(KPqxImplementation::AsBindingOperator(lOperator), lOperator);
    EXPECT_EQ(KPqxImplementation::AsBindingTable(lFirst), lFirst);
    EXPECT_EQ(KPqxImplementation::AsBindingOperator(nullptr), nullptr);
}

TEST_F(PqxImplementation, InADocumentTablesJoinTheDocumentAndOperatorsStayInTheManager)
{
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "document");
    // Created on the document and not on the manager, which makes the document the
    // implementation's own.
    KPqxImplementation *lImplementation = KPqxImplementation::Create(lDocument, "shader");
    ASSERT_EQ(lImplementation->GetDocument(), lDocument);
    KPqxBindingTable *lTable = lImplementation->AddNewTable("root", "");
    EXPECT_EQ(lTable->GetDocument(), lDocument);
    EXPECT_TRUE(lDocument->RootProperty.IsConnectedSrcObject(lTable));
    KPqxBindingOperator *lOperator = lImplementation->AddNewBindingOperator("angle", "AssignOp");
    ASSERT_NE(lOperator, nullptr);
    EXPECT_EQ(lOperator->GetPqxSdkManager(), mManager);
    EXPECT_TRUE(IsListed(lOperator));
    // The lookup through the implementation finds the operator in this setting as well.
    EXPECT_EQ(lImplementation->GetOperatorByTargetName("angle"), lOperator);
}

// Adds a source document, a library and a temporary folder. The process id in the path keeps test
// programs running at the same time apart, and within one process every test starts with an empty
// "assets" folder.
class PqxLibraryAssets : public PqxImplementation
{
protected:
    PqxLibraryAssets()
        : mFolder(fs::temp_directory_path() / "pqx-library" / std::to_string(::getpid()))
    {
        // Clears what an earlier run with the same process id may have left. A folder that does
        // not exist is no error for remove_all, and create_directories makes the missing parents.
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "assets");
        mSource = KPqxDocument::Create(mManager, "source");
        mLibrary = KPqxLibrary::Create(mManager, "library");
    }
    ~PqxLibraryAssets() override { fs::remove_all(mFolder); }

    /// A material in the source with a texture as its source object (which also takes the
    /// texture into the material's document), a binding table, a plain collection and global
    /// settings.
    void FillSource()
    {
        mMaterial = KPqxSurfacePhong::Create(mSource, "material");
        mTexture = KPqxFileTexture::Create(mManager, "texture");
        // ASSERT macros return without a value, so a function that uses them, like this one, has
        // to stay void.
        ASSERT_TRUE(mMaterial->RootProperty.ConnectSrcObject(mTexture));
        mTable = KPqxBindingTable::Create(mSource, "table");
        mCollection = KPqxCollection::Create(mSource, "collection");
        mSettings = KPqxGlobalSettings::Create(mSource, "settings");
    }
    static void WriteFile(const fs::path &pPath, const std::string &pText)
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the library looks for it. The folder has to exist already, since a stream does
        // not make one.
        std::ofstream(pPath, std::ios::binary) << pText;
    }
    static std::string ReadFile(const fs::path &pPath)
    {
        // A file that cannot be opened reads as an empty string, so comparing with the expected
        // text also fails when the file is missing.
        std::ifstream lIn(pPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(lIn), std::istreambuf_iterator<char>());
    }
    /// An "XRefUrl" property below a compound of the object, naming the path.
    static void Refer(KPqxObject *pObject, const char *pName, const fs::path &pPath)
    {
        // The compound is made on the first call for an object and used again on later ones, so
        // the texture's "Media" and "Kept" end up side by side. As the URL lies one level down,
        // the library has to search below the top properties to find it.
        KPqxProperty lFiles = pObject->FindProperty("Files", true);
        if (!lFiles.IsValid())
            lFiles = KPqxProperty::CreateOnObject(pObject, DTCompound, "Files", "", true);
        KPqxProperty lUrl = KPqxProperty::Create(lFiles, DTXRefUrl, pName, "", true);
        const KString lText(pPath.string().c_str());
        // Set from a string, which the property has to convert to its own type; a refused
        // conversion fails here and not later as a missing file.
        ASSERT_TRUE(lUrl.Set(&lText, ePqxString, false));
    }

    fs::path mFolder;
    KPqxDocument *mSource = nullptr;
    KPqxLibrary *mLibrary = nullptr;
    KPqxSurfacePhong *mMaterial = nullptr;
    KPqxFileTexture *mTexture = nullptr;
    KPqxBindingTable *mTable = nullptr;
    KPqxCollection *mCollection = nullptr;
    KPqxGlobalSettings *mSettings = nullptr;
};

TEST_F(PqxLibraryAssets, MovingOnlyGlobalSettingsChangesNothing)
{
    // The only asset in the source besides what the document may hold by itself; FillSource is
    // left out for that reason.
    KPqxGlobalSettings *lSettings = KPqxGlobalSettings::Create(mSource, "settings");
    const std::vector<KPqxObject *> lBefore = Sources(mSource);
    const std::vector<KPqxObject *> lLibraryBefore = Sources(mLibrary);
    EXPECT_TRUE(mLibrary->MoveAssetsFrom(mSource));
    // The move answers true although nothing was moved, and both documents keep the same objects
    // in the same order.
    EXPECT_EQ(Sources(mSource), lBefore);
    EXPECT_EQ(Sources(mLibrary), lLibraryBefore);
    EXPECT_EQ(lSettings->GetDocument(), mSource);
    EXPECT_FALSE(mLibrary->MoveAssetsFrom(nullptr));
}

TEST_F(PqxLibraryAssets, MovesTakeDependentsKeepSettingsAndCollectionsInTheOrderGathered)
{
    FillSource();
    // The library may hold objects of its own already, so the positions below count from here.
    const size_t lLibraryBefore = Sources(mLibrary).size();
    EXPECT_TRUE(mLibrary->MoveAssetsFrom(mSource));
    const std::vector<KPqxObject *> lMoved = Sources(mLibrary);
    // Material, texture and table. The collection and the settings are the two that stay.
    ASSERT_EQ(lMoved.size(), lLibraryBefore + 3);
    // In the source's order, whatever their addresses.
    EXPECT_EQ(lMoved[lLibraryBefore], mMaterial);
    // The texture joined the source when it was connected to the material, before the table was
    // made, so it comes second.
    EXPECT_EQ(lMoved[lLibraryBefore + 1], mTexture);
    EXPECT_EQ(lMoved[lLibraryBefore + 2], mTable);
    for (KPqxObject *lObject : {static_cast<KPqxObject *>(mMaterial), static_cast<KPqxObject *>(mTable),
                                static_cast<KPqxObject *>(mTexture)})
        EXPECT_FALSE(mSource->RootProperty.IsConnectedSrcObject(lObject)) << lObject->GetName();
    EXPECT_TRUE(mSource->RootProperty.IsConnectedSrcObject(mCollection));
    EXPECT_TRUE(mSource->RootProperty.IsConnectedSrcObject(mSettings));
    EXPECT_TRUE(mMaterial->RootProperty.IsConnectedSrcObject(mTexture)) << "the dependency stays";
    EXPECT_EQ(CountOfClass(KPqxProcessor::ClassId), 0) << "no processor without a source document URL";
    // The library has no source document URL here, so the file system must stay untouched:
    // "assets" is empty and still the only entry.
    EXPECT_TRUE(fs::is_empty(mFolder / "assets"));
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1) << "no media folder";
}

TEST_F(PqxLibraryAssets, TheCriteriaFormMovesWhatMatchesWithItsDependents)
{
    FillSource();
    // A table the material holds is no dependency; a texture the texture holds is one.
    ASSERT_TRUE(mMaterial->RootProperty.ConnectSrcObject(mTable));
    // Makes a chain of two steps, material to texture to deeper. Only the material matches the
    // criterion, so the deepest texture moves only if dependents are followed all the way down.
    KPqxFileTexture *lDeeper = KPqxFileTexture::Create(mManager, "deeper");
    ASSERT_TRUE(mTexture->RootProperty.ConnectSrcObject(lDeeper));
    // Names the general material class, and the phong material is expected to match it.
    KPqxCriteria *lMaterials = KPqxCriteria::NewObjectType(KPqxSurfaceMaterial::ClassId);
    // Declared right after the criterion and kept until the test ends, so the criterion is still
    // there while the move uses it.
    const KPqxCriteriaRelease lRelease(lMaterials);
    EXPECT_TRUE(mLibrary->MoveAssetsFrom(mSource, lMaterials));
    for (KPqxObject *lObject : {static_cast<KPqxObject *>(mMaterial), static_cast<KPqxObject *>(mTexture),
                                static_cast<KPqxObject *>(lDeeper)}) {
        EXPECT_TRUE(mLibrary->RootProperty.IsConnectedSrcObject(lObject)) << lObject->GetName();
        EXPECT_FALSE(mSource->RootProperty.IsConnectedSrcObject(lObject)) << lObject->GetName();
    }
    EXPECT_FALSE(mLibrary->RootProperty.IsConnectedSrcObject(mTable));
    // The table stays in the source even though the material that holds it has left.
    EXPECT_TRUE(mSource->RootProperty.IsConnectedSrcObject(mTable));
}

// Gives the library a source document URL and assets with five references, of which only one leads
// to a new file.
TEST_F(PqxLibraryAssets, ALibraryWithASourceDocumentCopiesReferencedFilesIntoItsMediaFolder)
{
    FillSource();
    WriteFile(mFolder / "assets" / "brick.png", "brick");
    WriteFile(mFolder / "assets" / "kept.png", "new");
    // The media folder exists beforehand with a "kept.png" of its own, whose text differs from the
    // one in "assets".
    fs::create_directories(mFolder / "shop.pqm");
    WriteFile(mFolder / "shop.pqm" / "kept.png", "old");
    // The five cases are a plain file, a file whose name is taken in the media folder, a file that
    // does not exist, a folder, and a path with ".." that leads to the first file again.
    Refer(mTexture, "Media", mFolder / "assets" / "brick.png");
    Refer(mTexture, "Kept", mFolder / "assets" / "kept.png");
    Refer(mMaterial, "Missing", mFolder / "assets" / "missing.png");
    Refer(mMaterial, "Folder", mFolder / "assets");
    Refer(mMaterial, "Climbing", mFolder / "assets" / ".." / "assets" / "brick.png");
    // Set before the move, which takes the media folder's name from it. No file shop.pqx exists,
    // so the URL serves as a name only.
    mLibrary->GetDocumentInfo()->SrcDocumentUrl.Set(KString((mFolder / "shop.pqx").string().c_str()));

    EXPECT_TRUE(mLibrary->MoveAssetsFrom(mSource));
    const fs::path lMedia = mFolder / "shop.pqm";
    EXPECT_EQ(ReadFile(lMedia / "brick.png"), "brick");
    EXPECT_EQ(ReadFile(lMedia / "kept.png"), "old") << "nothing is overwritten";
    EXPECT_EQ(ReadFile(mFolder / "assets" / "brick.png"), "brick") << "the original stays";
    // "brick.png" and "kept.png". The missing file, the folder and the second way to the brick
    // must add no entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(lMedia), fs::directory_iterator()), 2);
    EXPECT_EQ(CountOfClass(KPqxProcessor::ClassId), 0) << "the processor is gone";

    // The folder is made when missing, beside a source document of any extension.
    KPqxDocument *lOther = KPqxDocument::Create(mManager, "other");
    // This material refers to no file, so the folder is made even when there is nothing to put in
    // it.
    KPqxSurfaceLambert::Create(lOther, "lambert");
    // Neither "sub" nor the media folder exists yet, so the parent has to be made as well. Only
    // ".lib" is dropped and ".v2" stays.
    mLibrary->GetDocumentInfo()->SrcDocumentUrl.Set(KString((mFolder / "sub" / "store.v2.lib").string().c_str()));
    EXPECT_TRUE(mLibrary->MoveAssetsFrom(lOther));
    EXPECT_TRUE(fs::is_directory(mFolder / "sub" / "store.v2.pqm"));
}

// Only a dot after the last separator starts an extension. In "/a.b/shop" the dot belongs to a
// folder, so the ending is added at the end. The backslash counts as a separator too; otherwise
// "C:\a.b\shop" would be cut at "a". Of two dots in the file name, only the last one counts.
TEST_F(PqxLibraryAssets, MediaFolderNamesDropOnlyTheFileExtension)
{
    const struct
    {
        const char *mUrl;
        const char *mFolder;
    } lCases[] = {{"/a/shop.pqx", "/a/shop.pqm"},
                  {"/a.b/shop", "/a.b/shop.pqm"},
                  {"C:\\a.b\\shop", "C:\\a.b\\shop.pqm"},
                  {"shop.v1.pqx", "shop.v1.pqm"},
                  {"shop", "shop.pqm"}};
    for (const auto &lCase : lCases)
        EXPECT_EQ(KPqxLibrary::GetMediaFolderName(KString(lCase.mUrl)), KString(lCase.mFolder)) << lCase.mUrl;
}

TEST_F(PqxLibraryAssets, ACloneOfAnAssetComesWithClonesOfItsDependents)
{
    FillSource();
    KPqxDocument *lTarget = KPqxDocument::Create(mManager, "target");
    KPqxObject *lClone = KPqxLibrary::CloneAsset(mMaterial, lTarget);
    ASSERT_NE(lClone, nullptr);
    EXPECT_NE(lClone, mMaterial);
    EXPECT_TRUE(lClone->Is(KPqxSurfacePhong::ClassId));
    EXPECT_TRUE(lTarget->RootProperty.IsConnectedSrcObject(lClone));
    // The texture clone is looked up through the material's clone, because CloneAsset returns only
    // the asset itself.
    KPqxObject *lTextureClone = lClone->RootProperty.GetSrcObjectOfClass(KPqxFileTexture::ClassId, 0);
    ASSERT_NE(lTextureClone, nullptr);
    EXPECT_NE(lTextureClone, mTexture) << "connected to the texture's clone";
    EXPECT_STREQ(lTextureClone->GetName(), "texture");
    EXPECT_FALSE(lClone->RootProperty.IsConnectedSrcObject(mTexture));
    // The original still has one texture, so the new one was connected to the clone alone.
    EXPECT_EQ(mMaterial->RootProperty.GetSrcObjectCountOfClass(KPqxFileTexture::ClassId), 1);

    EXPECT_EQ(KPqxLibrary::CloneAsset(nullptr, lTarget), nullptr);
    // Everything the call needs exists by now, so only the cloning can fail. The check is an
    // EXPECT, which goes on after a failure, so the shared flag is reset in either case.
    Counts().mFail = true;
    EXPECT_EQ(KPqxLibrary::CloneAsset(mMaterial, lTarget), nullptr) << "no clone was made";
    Counts().mFail = false;
}

} // namespace pqx_implementation_test
