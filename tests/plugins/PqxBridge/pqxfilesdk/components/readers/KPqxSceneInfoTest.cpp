// Scene information and thumbnails of the three readers: the "SceneInfo" block with its
// metadata texts and property block, the thumbnail's pixels in each version's form, the
// summary record written and read back, the version-5 records and the version-7 header.
#include "SettingsFixture.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxThumbnails.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxSceneInfoBlock.h"
#include "readers/KPqxTakeInfo.h"

#include <cstring>
#include <optional>

namespace pqxsdk_2012_0::test {
namespace {

// Writes small fixture files with scene information or thumbnails and checks what the readers of
// versions 5, 6 and 7 make of them. The helpers build the "SceneInfo" block and flatten a document
// info into six texts, so that a whole block is compared at once. Most tests loop over file kinds
// and a table of rows, creating a new fixture for each combination. The summary test goes the
// other way: it writes a record into an existing file, inspects the raw fields, and then reads the
// file through a reader.
constexpr const char *cTextFields[] = {"Title", "Subject", "Author", "Keywords", "Revision", "Comment"};

// Returns the texts in the order of cTextFields; the expected lists rely on that order, so both
// must change together. The strings are copies and do not depend on the info object afterwards.
std::vector<std::string> TextsOf(const KPqxDocumentInfo &pInfo)
{
    return {pInfo.mTitle.BufferConst(),    pInfo.mSubject.BufferConst(),  pInfo.mAuthor.BufferConst(),
            pInfo.mKeywords.BufferConst(), pInfo.mRevision.BufferConst(), pInfo.mComment.BufferConst()};
}

/// A "SceneInfo" field of the type (none when null) at the top level of the fixture. Not inlined:
/// g++ 12 otherwise warns falsely about the name string it moves into the field.
[[gnu::noinline]] PqxFixtureField &SceneInfoField(PqxFixtureFile &pFixture, const char *pType)
{
    // The reference points into the fixture, so callers can go on adding fields to the block until
    // the file is written.
    PqxFixtureField &lInfo = pFixture.Field("SceneInfo").String("SceneInfo::GlobalInfo");
    if (pType)
        lInfo.Field("Type").String(pType);
    lInfo.Field("Version").Int(100);
    return lInfo;
}

// Gives every field a text of its own, such as "Title text" or "Author text", so two swapped
// fields show up as a mismatch.
void MetaData(PqxFixtureField &pInfo)
{
    PqxFixtureField &lMeta = pInfo.Field("MetaData");
    lMeta.Field("Version").Int(100);
    for (const char *lField : cTextFields)
        lMeta.Field(lField).String(std::string(lField) + " text");
}

using PqxSceneInfo = SettingsFixture;
using PqxSceneThumbnails = SettingsFixture;

// "UserData" is accepted in any of the two spellings tried, with or without metadata. "Other" or
// no type at all gives no object, even though the metadata is there.
TEST_F(PqxSceneInfo, TheTypeDecidesAndMetadataFillsTheSixTexts)
{
    struct Row
    {
        const char *mType;
        bool mMetaData;
        bool mInfo;
    };
    const Row cRows[] = {{"UserData", true, true}, {"userdata", false, true}, {"Other", true, false},
                         {nullptr, true, false}};
    // Six empty strings: an accepted block without "MetaData" still gives an info object, just
    // with nothing in its texts.
    const std::vector<std::string> cEmpty(6);
    const std::vector<std::string> cFilled = {"Title text",    "Subject text",  "Author text",
                                              "Keywords text", "Revision text", "Comment text"};
    for (const FileKind &lKind : cFileKinds)
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(KindName(lKind) + " " + (lRow.mType ? lRow.mType : "no type"));
            PqxFixtureFile lFixture(lKind.mVersion);
            PqxFixtureField &lInfo = SceneInfoField(lFixture, lRow.mType);
            if (lRow.mMetaData)
                MetaData(lInfo);
            // A property outside the six texts, which shows whether the property block was read at
            // all.
            NumberProperty(lInfo, lKind.mVersion, "Extra", 6.0);
            WithReader(lFixture, lKind.mBinary, [&](auto &pReader) {
                KPqxDocumentInfo *lRead = pReader.ReadSceneInfo();
                // A failed ASSERT leaves only this callable, not the test, so the loop goes on
                // with the next row.
                ASSERT_EQ(lRead != nullptr, lRow.mInfo);
                if (!lRead)
                    return;
                EXPECT_STREQ(lRead->GetName(), "");
                EXPECT_EQ(TextsOf(*lRead), lRow.mMetaData ? cFilled : cEmpty);
                EXPECT_EQ(lRead->GetSceneThumbnail(), nullptr);
                // Versions 6 and 7 read the block's properties; version 5 has none.
                EXPECT_EQ(Number(lRead, "Extra"), MajorOf(lKind) >= 6 ? 6.0 : -1.0);
                EXPECT_EQ(pReader.ReadSceneInfo(), nullptr) << "one field, read once";
                // The info was never attached to a scene, so the test destroys it itself.
                lRead->Destroy();
            });
        }
}

// Reads the record through the version-5 Objects section. "UserData" replaces the scene's
// information, while "Other" leaves the scene with none.
TEST_F(PqxSceneInfo, AVersion5RecordOfAnotherKindLeavesTheDocumentWithout)
{
    for (const char *lSubType : {"UserData", "Other"}) {
        SCOPED_TRACE(lSubType);
        PqxFixtureFile lFixture(5800);
        PqxFixtureField &lRecord = lFixture.Field("Objects").Field("SceneInfo").String("SceneInfo::GlobalInfo").String(
            lSubType);
        MetaData(lRecord);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        // Set beforehand so that the null result for "Other" proves the earlier information is
        // removed, not just that none was added.
        lScene->SetDocumentInfo(KPqxDocumentInfo::Create(mManager, "before"));
        const std::string lPath = Write(lFixture, true, FileName(lSubType, 5800));
        Owned<KPqxReaderNative5> lReader = OpenSection<KPqxReaderNative5>(lPath);
        // Only the types listed here are asked for, so the section read is limited to the
        // "SceneInfo" record.
        KPqxObjectTypeEntries lTypes{{"SceneInfo", "", ""}};
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes));
        KPqxDocumentInfo *lInfo = lScene->GetDocumentInfo();
        if (std::strcmp(lSubType, "Other") == 0) {
            EXPECT_EQ(lInfo, nullptr);
        } else {
            ASSERT_NE(lInfo, nullptr);
            EXPECT_EQ(lInfo->mTitle, "Title text");
        }
    }
}

// Follows the information through two stages: FileOpen parses it from the header and parks it in
// the reader's data, then Read passes it to the scene.
TEST_F(PqxSceneInfo, TheVersion7HeaderInformationBecomesTheDocuments)
{
    PqxFixtureFile lFixture(7100);
    PqxFixtureField &lInfo = lFixture.HeaderField("SceneInfo").String("SceneInfo::GlobalInfo");
    lInfo.Field("Type").String("UserData");
    MetaData(lInfo);
    const std::string lPath = Write(lFixture, false, "header.pqx");
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
    // Checked before Read, because afterwards the reader no longer holds it.
    ASSERT_NE(lReader->GetData()->mHeaderSceneInfo, nullptr);
    EXPECT_EQ(lReader->GetData()->mHeaderSceneInfo->mAuthor, "Author text");
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
    ASSERT_NE(lScene->GetDocumentInfo(), nullptr);
    EXPECT_EQ(lScene->GetDocumentInfo()->mComment, "Comment text");
    // The pointer is cleared once the scene has the information, so the reader's data no longer
    // refers to an object that now belongs to the document.
    EXPECT_EQ(lReader->GetData()->mHeaderSceneInfo, nullptr);
}

// A round trip for versions 6100 and 5800, each with a thumbnail of size 64 and one of size 0. The
// raw fields are checked first, then the result of the reader.
TEST_F(PqxSceneInfo, TheSummaryRecordGivesBackWhatWasWritten)
{
    for (const int lVersion : {6100, 5800}) {
        for (const int lSize : {64, 0}) {
            SCOPED_TRACE(std::to_string(lVersion) + " size " + std::to_string(lSize));
            // A file with ordinary content has to exist first, since the summary record is added
            // to it by opening it again.
            PqxFixtureFile lFixture(lVersion);
            lFixture.Field("Model").String("Model::Cube").String("Mesh");
            const std::string lPath = Write(lFixture, true, FileName(std::string("summary").append(std::to_string(lSize)), lVersion));
            KPqxDocumentInfo *lInfo = KPqxDocumentInfo::Create(mManager, "");
            lInfo->mTitle = "T";
            lInfo->mSubject = "S";
            lInfo->mAuthor = "A";
            lInfo->mKeywords = "K";
            lInfo->mRevision = "R";
            lInfo->mComment = "C";
            KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mManager, "");
            // Format 1 takes four bytes a pixel, so size 64 gives 64 * 64 * 4 = 16384 bytes.
            lThumbnail->SetDataFormat(1);
            lThumbnail->SetSize(lSize);
            // The pattern wraps at 256, for example i = 37 gives 259 and is stored as 3, so
            // neighbouring bytes differ and a shifted or truncated image is noticed.
            for (int i = 0; i < lThumbnail->GetSizeInBytes(); ++i)
                lThumbnail->GetThumbnailImage()[i] = uint8_t(i * 7);
            lInfo->SetSceneThumbnail(lThumbnail);
            {
                KPqxFile lFile;
                ASSERT_TRUE(lFile.ProjectOpenFile(lPath.c_str(), nullptr, false, false, nullptr, true));
                // Done in a scope of its own and closed explicitly, so the file is complete before
                // it is opened again for reading.
                ASSERT_TRUE(KPqxFileSummary::WriteRecord(lFile, *mSettings, lInfo, KPqxArray<KPqxTakeInfo *>()));
                lFile.ProjectClose();
            }
            {
                // As written: no property blocks, and no thumbnail of size code 0.
                KPqxFile lFile;
                ASSERT_TRUE(lFile.ProjectOpenFile(lPath.c_str(), nullptr, false, false));
                // The record just written is in the last extended section, hence count - 1.
                ASSERT_TRUE(lFile.ProjectOpenExtendedSection(lFile.GetExtendedSectionCount() - 1));
                ASSERT_TRUE(lFile.FieldReadBegin("Summary") && lFile.FieldReadBlockBegin());
                ASSERT_TRUE(lFile.FieldReadBegin("SceneInfo"));
                EXPECT_STREQ(lFile.FieldReadString(), "SceneInfo::GlobalInfo");
                ASSERT_TRUE(lFile.FieldReadBlockBegin());
                EXPECT_EQ(lFile.FieldReadIntField("Version"), 100);
                // Size 64 must have written exactly one "Thumbnail" field and size 0 none.
                EXPECT_EQ(lFile.FieldGetInstanceCount("Thumbnail"), lSize ? 1 : 0);
                EXPECT_EQ(lFile.FieldGetInstanceCount("Properties60") + lFile.FieldGetInstanceCount("Properties70"), 0);
                lFile.ProjectClose();
            }
            // Takes the base reader class, so the same checks serve both versions.
            const auto lCheck = [&](KPqxReader &pReader) {
                ASSERT_TRUE(pReader.FileOpen(lPath.c_str())) << pReader.GetLastErrorString();
                // The scene information is requested only after the file is open and its read
                // options have been fetched.
                ASSERT_TRUE(pReader.GetReadOptions(false));
                const KPqxDocumentInfo *lRead = pReader.GetSceneInfo();
                ASSERT_NE(lRead, nullptr);
                EXPECT_EQ(TextsOf(*lRead), TextsOf(*lInfo));
                const KPqxThumbnail *lBack = lRead->GetSceneThumbnail();
                // A thumbnail of size 0 was not written, so none may come back.
                ASSERT_EQ(lBack != nullptr, lSize != 0);
                if (!lBack)
                    return;
                EXPECT_EQ(lBack->GetDataFormat(), 1);
                EXPECT_EQ(lBack->GetSize(), 64);
                // Has to hold before the memcmp below, which reads 16384 bytes from both images.
                ASSERT_EQ(lBack->GetSizeInBytes(), 16384);
                EXPECT_EQ(std::memcmp(lBack->GetThumbnailImage(), lThumbnail->GetThumbnailImage(), 16384), 0);
            };
            // The temporary reader lives until the end of the full statement, so it is still valid
            // throughout lCheck.
            if (lVersion >= 6000)
                lCheck(*Make<KPqxReaderNative6>());
            else
                lCheck(*Make<KPqxReaderNative5>());
            // Destroyed last, because lCheck compares against both the info and its thumbnail.
            lInfo->Destroy();
        }
    }
}

/// The thumbnail of a block with the fields given as (name, value) and the pixel data, read
/// by the reader of the kind; the bytes it holds, or none.
struct ThumbnailRow
{
    const char *mCase;
    std::vector<std::pair<const char *, int>> mFields;
    /// Version 7 takes the bytes, the others the integers.
    std::optional<std::vector<int32_t>> mImageData;
    /// The byte size of the result; -1 when there is none.
    int mBytes;
};

// Each row is built in the form of the file's version, then the byte size, the pixels and the
// custom width are checked. Rows expecting -1 must give no thumbnail at all.
TEST_F(PqxSceneThumbnails, SizesFormatsEncodingsAndPixels)
{
    std::vector<int32_t> l100(100);
    // Values 300 to 399 do not fit in a byte, so they show that only the low byte is kept: 300
    // becomes 44 and 399 becomes 143.
    for (int i = 0; i < 100; ++i)
        l100[size_t(i)] = 300 + i;
    // The sizes are width * height * bytes per pixel: 64 * 64 * 4 = 16384, 128 * 128 * 3 = 49152
    // and 64 * 64 * 3 = 12288. A missing "Format" therefore counts as three bytes. Size -1 uses
    // the custom size, 100 * 100 * 3 = 30000. Size 0, no size, or another encoding gives nothing.
    const ThumbnailRow cRows[] = {
        {"64 RGBA", {{"Size", 64}, {"Format", 1}}, l100, 16384},
        {"128 RGB", {{"Size", 128}, {"Format", 0}}, l100, 49152},
        {"another encoding", {{"Size", 128}, {"ImageEncoding", 1}}, l100, -1},
        {"no image data", {{"Size", 64}}, std::nullopt, 12288},
        {"no image data RGBA", {{"Size", 64}, {"Format", 1}}, std::nullopt, 16384},
        {"custom", {{"Size", -1}}, l100, 30000},
        {"size 0", {{"Size", 0}}, l100, -1},
        {"no size", {}, l100, -1},
    };
    for (const FileKind &lKind : cFileKinds)
        for (const ThumbnailRow &lRow : cRows) {
            SCOPED_TRACE(KindName(lKind) + " " + lRow.mCase);
            PqxFixtureFile lFixture(lKind.mVersion);
            PqxFixtureField &lThumbnail = lFixture.Field("Thumbnail");
            lThumbnail.Field("Version").Int(100);
            for (const auto &[lName, lValue] : lRow.mFields)
                lThumbnail.Field(lName).Int(lValue);
            if (lRow.mImageData) {
                PqxFixtureField &lData = lThumbnail.Field("ImageData");
                if (MajorOf(lKind) == 7) {
                    std::vector<int8_t> lBytes;
                    // Goes through uint8_t to keep the low byte: 399 is 143, stored as int8_t
                    // -113, and reads back as 143.
                    for (const int32_t lValue : *lRow.mImageData)
                        lBytes.push_back(int8_t(uint8_t(lValue)));
                    lData.Bytes(lBytes);
                } else {
                    for (const int32_t lValue : *lRow.mImageData)
                        lData.Int(lValue);
                }
            }
            // The custom size is taken before the block's own properties are read.
            PqxFixtureField &lProperties =
                lThumbnail.Field(MajorOf(lKind) == 7 ? "Properties70" : "Properties60");
            // Version 7 names the property field "P" and carries one more string, "Integer", than
            // the older "Property" form.
            if (MajorOf(lKind) == 7)
                lProperties.Field("P").String("CustomWidth").String("int").String("Integer").String("").Int(8);
            else
                lProperties.Field("Property").String("CustomWidth").String("int").String("").Int(8);
            WithReader(lFixture, lKind.mBinary, [&](auto &pReader) {
                KPqxThumbnail *lRead = pReader.ReadSceneThumbnail();
                ASSERT_EQ(lRead != nullptr, lRow.mBytes >= 0);
                if (!lRead)
                    return;
                ASSERT_EQ(lRead->GetSizeInBytes(), lRow.mBytes);
                const uint8_t *lImage = lRead->GetThumbnailImage();
                ASSERT_NE(lImage, nullptr);
                // Only 100 values are given for images of 12288 bytes or more, so nearly all of
                // the image tests the zero filling.
                const size_t lGiven = lRow.mImageData ? lRow.mImageData->size() : 0;
                for (size_t i = 0; i < size_t(lRow.mBytes); ++i) {
                    // The low byte of each value; nothing given is 0.
                    const uint8_t lExpected = i < lGiven ? uint8_t((*lRow.mImageData)[i]) : 0;
                    // ASSERT stops at the first wrong byte instead of reporting thousands of them.
                    ASSERT_EQ(lImage[i], lExpected) << i;
                }
                if (lGiven > 0) {
                    EXPECT_EQ(lImage[0], 44) << "300 keeps its low byte";
                }
                // Versions 6 and 7 read the property block after the size.
                EXPECT_EQ(lRead->CustomWidth.Get(), MajorOf(lKind) >= 6 ? 8 : 100);
                lRead->Destroy();
            });
        }
}

} // namespace
} // namespace pqxsdk_2012_0::test
