// Document information: its properties in their order and hierarchy, its reset that keeps the
// two URLs, its copy, and the information every document and its clones carry.
#include "core/documents/KPqxDocumentInfo.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxThumbnails.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_document_info_test {

using Info = pqxsdk_2012_0::KPqxDocumentInfo;

// This fixture also hides the class of the same name, which the tests use through the Info alias.
class KPqxDocumentInfo : public ManagedObjects
{
protected:
    // The pointers lead to the members themselves, so the same list serves for writing and for
    // checking. Its order fixes the numbers Fill gives out.
    static std::vector<KString *> Texts(Info *pInfo)
    {
        return {&pInfo->mTitle, &pInfo->mSubject, &pInfo->mAuthor, &pInfo->mKeywords, &pInfo->mRevision, &pInfo->mComment};
    }
    /// Fills every text and every property with a value of its own.
    static void Fill(Info *pInfo, KPqxThumbnail *pThumbnail)
    {
        // The counter runs on over the six texts: the title gets "text 1", the author "text 3" and
        // the comment "text 6", which later tests compare against.
        int n = 0;
        for (KString *lText : Texts(pInfo))
            *lText = KString("text ") + KString(++n);
        for (KPqxProperty p = pInfo->GetFirstProperty(); p.IsValid(); p = pInfo->GetNextProperty(p)) {
            // The URL properties store strings and are filled by this branch too, whereas the two
            // compounds match neither branch and are passed over.
            if (p.GetPropertyDataType().GetType() == ePqxString) {
                // The value is the property's full path with a mark added, such as
                // "Original|FileName!", so a value that lands in the wrong property can be
                // recognised.
                const KString lValue = p.GetHierarchicalName() + "!";
                p.Set(&lValue, ePqxString);
            } else if (p.GetPropertyDataType().GetType() == ePqxDateTime) {
                // Both date properties get this same value, so unlike the strings they cannot
                // reveal a mix-up between the two.
                const KPqxDateTime lDate(1, 2, 2003, 4, 5, 6, 7);
                p.Set(&lDate, ePqxDateTime);
            }
        }
        pInfo->SetSceneThumbnail(pThumbnail);
    }
};

TEST_F(KPqxDocumentInfo, ANewOneHoldsItsPropertiesInOrderAndEmptyValues)
{
    Info *lInfo = Info::Create(mManager, "info");
    ASSERT_NE(lInfo, nullptr);
    std::vector<std::string> lNames;
    for (KPqxProperty p = lInfo->GetFirstProperty(); p.IsValid(); p = lInfo->GetNextProperty(p)) {
        // Path and type name are joined into one string, so a single comparison covers order,
        // hierarchy and type.
        lNames.push_back(std::string(p.GetHierarchicalName().BufferConst()) + " " +
                         p.GetPropertyDataType().GetName().BufferConst());
        if (p.GetPropertyDataType().GetType() == ePqxString) {
            EXPECT_TRUE(p.Get<KString>(ePqxString).IsEmpty()) << lNames.back();
        } else if (p.GetPropertyDataType().GetType() == ePqxDateTime) {
            EXPECT_EQ(p.Get<KPqxDateTime>(ePqxDateTime), KPqxDateTime()) << lNames.back();
        }
    }
    // The children of a compound come directly after it, and the embedded URL is last, behind both
    // groups. Code that adds a property in another place changes this walk.
    EXPECT_EQ(lNames, (std::vector<std::string>{
                          "DocumentUrl Url", "SrcDocumentUrl Url", "Original Compound",
                          "Original|ApplicationVendor KString", "Original|ApplicationName KString",
                          "Original|ApplicationVersion KString", "Original|DateTime_GMT DateTime",
                          "Original|FileName KString", "LastSaved Compound", "LastSaved|ApplicationVendor KString",
                          "LastSaved|ApplicationName KString", "LastSaved|ApplicationVersion KString",
                          "LastSaved|DateTime_GMT DateTime", "DocumentEmbeddedUrl Url"}));
    // The embedded URL is marked as not to be saved, unlike the document URL.
    EXPECT_TRUE(lInfo->DocumentEmbeddedUrl.GetFlag(KPqxProperty::eNotSavable));
    EXPECT_FALSE(lInfo->DocumentUrl.GetFlag(KPqxProperty::eNotSavable));
    // A lookup by path, with a bar between parent and child, must find the very property the
    // member refers to.
    EXPECT_EQ(lInfo->FindPropertyHierarchical("Original|FileName"), lInfo->Original_FileName);
    EXPECT_EQ(lInfo->FindPropertyHierarchical("LastSaved|DateTime_GMT"), lInfo->LastSaved_DateTime_GMT);
    for (KString *lText : Texts(lInfo))
        EXPECT_TRUE(lText->IsEmpty());
    EXPECT_EQ(lInfo->GetSceneThumbnail(), nullptr);
}

TEST_F(KPqxDocumentInfo, ClearKeepsTheTwoUrlsAndTheThumbnailObject)
{
    Info *lInfo = Info::Create(mManager, "info");
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mManager, "thumb");
    // The values have to be non-empty beforehand, otherwise the checks could not tell a cleared
    // value from one that was never set.
    Fill(lInfo, lThumbnail);
    lInfo->Clear();
    EXPECT_EQ(lInfo->DocumentUrl.Get(), KString("DocumentUrl!"));
    EXPECT_EQ(lInfo->SrcDocumentUrl.Get(), KString("SrcDocumentUrl!"));
    // The embedded URL belongs in this list: it is cleared although the other two URLs are kept.
    for (const Info::Text *lText :
         {&lInfo->Original_ApplicationVendor, &lInfo->Original_ApplicationName, &lInfo->Original_ApplicationVersion,
          &lInfo->Original_FileName, &lInfo->LastSaved_ApplicationVendor, &lInfo->LastSaved_ApplicationName,
          &lInfo->LastSaved_ApplicationVersion, &lInfo->DocumentEmbeddedUrl})
        EXPECT_TRUE(lText->Get().IsEmpty()) << lText->GetHierarchicalName().BufferConst();
    EXPECT_EQ(lInfo->Original_DateTime_GMT.Get(), KPqxDateTime());
    EXPECT_EQ(lInfo->LastSaved_DateTime_GMT.Get(), KPqxDateTime());
    for (KString *lText : Texts(lInfo))
        EXPECT_TRUE(lText->IsEmpty());
    // Clear drops the pointer to the thumbnail, not the thumbnail.
    EXPECT_EQ(lInfo->GetSceneThumbnail(), nullptr);
    EXPECT_TRUE(IsListed(lThumbnail)) << "the thumbnail itself is untouched";
}

TEST_F(KPqxDocumentInfo, CopyTakesValuesTextsAndTheThumbnailPointer)
{
    Info *lSource = Info::Create(mManager, "source");
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mManager, "thumb");
    // With the source filled and the copy still new, whatever the copy holds afterwards must have
    // come from Copy.
    Fill(lSource, lThumbnail);
    Info *lCopy = Info::Create(mManager, "copy");
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->Original_FileName.Get(), KString("Original|FileName!"));
    EXPECT_EQ(lCopy->LastSaved_DateTime_GMT.Get(), KPqxDateTime(1, 2, 2003, 4, 5, 6, 7));
    EXPECT_EQ(lCopy->DocumentEmbeddedUrl.Get(), KString("DocumentEmbeddedUrl!"));
    EXPECT_EQ(lCopy->mComment, KString("text 6"));
    EXPECT_EQ(lCopy->mTitle, KString("text 1"));
    EXPECT_EQ(lCopy->GetSceneThumbnail(), lThumbnail) << "both share the thumbnail";

    // Setting another thumbnail leaves the previous one alone.
    lCopy->SetSceneThumbnail(nullptr);
    // The thumbnail is still listed by the manager, so replacing the pointer does not destroy what
    // it pointed to.
    EXPECT_TRUE(IsListed(lThumbnail));
    // The two infos share the object but hold separate pointers, so resetting one does not affect
    // the other.
    EXPECT_EQ(lSource->GetSceneThumbnail(), lThumbnail);
}

TEST_F(KPqxDocumentInfo, EveryDocumentAndItsCloneCarryOne)
{
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "doc");
    Info *lInfo = lDocument->GetDocumentInfo();
    ASSERT_NE(lInfo, nullptr);
    // A valid property shows that the document's information was fully set up and not merely
    // allocated.
    EXPECT_TRUE(lInfo->Original_FileName.IsValid());
    // No thumbnail is given, so this test covers the texts and properties of a clone and says
    // nothing about its thumbnail.
    Fill(lInfo, nullptr);
    auto *lClone = static_cast<KPqxDocument *>(lDocument->Clone(1));
    ASSERT_NE(lClone, nullptr);
    ASSERT_NE(lClone->GetDocumentInfo(), nullptr);
    // The clone must own a separate object; sharing one would let a change to either document show
    // up in the other.
    EXPECT_NE(lClone->GetDocumentInfo(), lInfo);
    // One plain text and one property are checked, since the two kinds are stored differently and
    // both have to be carried over.
    EXPECT_EQ(lClone->GetDocumentInfo()->mAuthor, KString("text 3"));
    EXPECT_EQ(lClone->GetDocumentInfo()->LastSaved_ApplicationVersion.Get(), KString("LastSaved|ApplicationVersion!"));
}

} // namespace pqx_document_info_test
