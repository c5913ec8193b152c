// The version-7 writer's "References" section: the documents objects are instanced from, their
// file locations, one named reference per instancing object and the headers that name it.
#include "WriterFixture.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxLibrary.h"
#include "geometry/KPqxMaterials.h"
#include "system/KPqxProgress.h"
#include "support/pqx/PqxFileTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_references {

namespace {

/// One line per field below the node: its name and values, a 64-bit value as "#" and its
/// number; a field with a block ends in "{", followed by its lines and "}". Within a block
/// the fields of values come first, by name, as the tree reads them.
void ReferenceLines(const PqxFileNode &pNode, std::vector<std::string> &outLines)
{
    // Depth-first in file order: the recursion appends to the same list, so nested blocks come out
    // flat. A "Reference" field with the values Reference_1 and External and one child gives
    // "Reference Reference_1 External {", the child's line, then "}".
    for (const PqxFileNode &lChild : pNode.mChildren) {
        std::string lLine = lChild.mName;
        for (const PqxFileValue &lValue : lChild.mValues) {
            // A 64-bit value is printed from mInteger in decimal, the form ReferenceId builds, so
            // the two strings can be compared directly.
            lLine += lValue.mType == 'L' ? " #" : " ";
            lLine += lValue.mType == 'L' ? std::to_string(lValue.mInteger) : lValue.AsText();
        }
        outLines.push_back(lLine + (lChild.mHasBlock ? " {" : ""));
        if (lChild.mHasBlock) {
            ReferenceLines(lChild, outLines);
            outLines.push_back("}");
        }
    }
}

// The object's address as a signed 64-bit decimal with "#" in front, which is how an internal
// reference is expected to identify its template.
std::string ReferenceId(const KPqxObject *pObject)
{
    return "#" + std::to_string(int64_t(reinterpret_cast<uintptr_t>(pObject)));
}

/// The "ReferenceTo" names of the "Material" headers, in file order.
std::vector<std::string> ReferencedFromHeaders(const PqxFileTree &pTree)
{
    std::vector<std::string> lNames;
    // A file without "Objects" yields an empty list. The name is taken from the value right after
    // "ReferenceTo"; testing i + 1 < size keeps that access in range and, unlike size - 1, does
    // not wrap around for a header without values.
    if (const PqxFileNode *lObjects = pTree.Find("Objects"))
        for (const PqxFileNode *lMaterial : lObjects->Children("Material"))
            for (size_t i = 0; i + 1 < lMaterial->mValues.size(); ++i)
                if (lMaterial->mValues[i].AsText() == "ReferenceTo")
                    lNames.push_back(lMaterial->mValues[i + 1].AsText());
    return lNames;
}

} // namespace

class PqxWriter7References : public WriterFixture
{
protected:
    // Writes the document to a new file, parses it back and leaves the raw bytes in mText,
    // replacing those of the previous call. Failures are reported with EXPECT because ASSERT needs
    // a function returning void, so the caller still gets a tree after a failed write.
    PqxFileTree WriteAndRead(KPqxDocument *pDocument, int pVariant = 1)
    {
        // The counter gives references0.pqx, references1.pqx and so on, so a failed write cannot
        // be hidden by reading the file of an earlier row.
        const std::string lPath = Path("references" + std::to_string(mFiles++) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(pVariant);
        EXPECT_TRUE(WriteDocument(*lWriter, pDocument, lPath));
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        mText.assign(lBytes.begin(), lBytes.end());
        return lTree;
    }

    /// Two materials of the document instanced into the scene, in that order.
    static std::vector<KPqxObject *> InstanceTwo(KPqxScene &pScene, KPqxDocument &pFrom)
    {
        std::vector<KPqxObject *> lTemplates;
        for (const char *lName : {"Wood", "Stone"}) {
            KPqxObject *lTemplate = KPqxSurfacePhong::Create(&pFrom, lName);
            // The template stays in pFrom and its clone goes to the scene; this link across
            // documents is what the section has to record.
            lTemplate->Clone(1, &pScene);
            lTemplates.push_back(lTemplate);
        }
        // Holds the templates, not the clones: rows that expect an id need the template's address,
        // at index 0 for Wood and 1 for Stone.
        return lTemplates;
    }

    int mFiles = 0;
    std::string mText;
};

TEST_F(PqxWriter7References, EachInstancingGetsANamedReferenceToItsDocument)
{
    struct Row
    {
        const char *mCase;
        // Value of the COLLAPSE EXTERNALS setting while the row is written.
        bool mCollapse;
        /// Builds the scene's outside documents; answers the expected lines of "References".
        std::function<std::vector<std::string>(KPqxScene &, std::vector<KPqxDocument *> &)> mBuild;
        // Expected "ReferenceTo" names in the material headers; they must match the names in the
        // section, or a header would point at no reference.
        std::vector<std::string> mReferenceTo;
    };
    // Declared before the rows because their lambdas capture it by reference. It is built with the
    // same Path() as the written file, yet the rows expect "libs/Lib.pqx", the location relative
    // to that file.
    const std::string lLibraryUrl = Path("libs/Lib.pqx");
    const Row cRows[] = {
        {"no instanced objects", false,
         [](KPqxScene &pScene, std::vector<KPqxDocument *> &) {
             // Created directly in the scene and not cloned from anywhere, so neither a reference
             // nor a "ReferenceTo" is expected.
             KPqxSurfacePhong::Create(&pScene, "own");
             return std::vector<std::string>{};
         },
         {}},
        {"a library with a URL", false,
         [&](KPqxScene &pScene, std::vector<KPqxDocument *> &outOwned) {
             KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "Lib");
             lLibrary->GetDocumentInfo()->DocumentUrl.Set(KString(lLibraryUrl.c_str()));
             outOwned.push_back(lLibrary);
             const std::vector<KPqxObject *> lTemplates = InstanceTwo(pScene, *lLibrary);
             // Two references share one file entry, since the entry belongs to the document.
             // External references name their object without an id.
             return std::vector<std::string>{
                 "FilePathUrl libs/Lib.pqx {", "DocumentPath Lib", "ObjectType Library", "}",
                 "Reference Reference_1 External {", "DocumentPath Lib", "Object Material::Wood", "}",
                 "Reference Reference_2 External {", "DocumentPath Lib", "Object Material::Stone", "}"};
         },
         {"Reference_1", "Reference_2"}},
        {"a library without URL", false,
         [&](KPqxScene &pScene, std::vector<KPqxDocument *> &outOwned) {
             KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "Lib");
             outOwned.push_back(lLibrary);
             InstanceTwo(pScene, *lLibrary);
             // Without a URL just the file entry drops out; the references stay External and still
             // carry the document path.
             return std::vector<std::string>{
                 "Reference Reference_1 External {", "DocumentPath Lib", "Object Material::Wood", "}",
                 "Reference Reference_2 External {", "DocumentPath Lib", "Object Material::Stone", "}"};
         },
         {"Reference_1", "Reference_2"}},
        {"a sub-document of the scene", false,
         [](KPqxScene &pScene, std::vector<KPqxDocument *> &) {
             // Created below the scene and not added to the owned documents, so the loop makes no
             // Destroy call for it. Its path starts at the scene, and the reference is Internal
             // with an id before the name.
             KPqxDocument *lSub = KPqxDocument::Create(&pScene, "Sub");
             KPqxObject *lTemplate = KPqxSurfacePhong::Create(lSub, "Wood");
             lTemplate->Clone(1, &pScene);
             return std::vector<std::string>{"Reference Reference_1 Internal {",
                                             "DocumentPath scene Sub",
                                             "Object " + ReferenceId(lTemplate) + " Material::Wood", "}"};
         },
         {"Reference_1"}},
        {"a library collapsed below the externals", true,
         [&](KPqxScene &pScene, std::vector<KPqxDocument *> &outOwned) {
             // Same library and URL as in the second row, so the differences in the expected lines
             // come from the collapse setting alone.
             KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "Lib");
             lLibrary->GetDocumentInfo()->DocumentUrl.Set(KString(lLibraryUrl.c_str()));
             outOwned.push_back(lLibrary);
             const std::vector<KPqxObject *> lTemplates = InstanceTwo(pScene, *lLibrary);
             // The proxy takes the scene's URLs, which are empty here.
             return std::vector<std::string>{"Reference Reference_1 Internal {",
                                             "DocumentPath scene Externals Lib",
                                             "Object " + ReferenceId(lTemplates[0]) + " Material::Wood",
                                             "}",
                                             "Reference Reference_2 Internal {",
                                             "DocumentPath scene Externals Lib",
                                             "Object " + ReferenceId(lTemplates[1]) + " Material::Stone",
                                             "}"};
         },
         {"Reference_1", "Reference_2"}},
        {"a library inside a library", false,
         [&](KPqxScene &pScene, std::vector<KPqxDocument *> &outOwned) {
             // Only the outer library is handed over for destruction; the inner one is created
             // inside it. The URL is set on the inner library, so one file entry is expected, with
             // the path running from the outer to the inner document.
             KPqxLibrary *lOuter = KPqxLibrary::Create(mManager, "Outer");
             outOwned.push_back(lOuter);
             KPqxLibrary *lInner = KPqxLibrary::Create(lOuter, "Inner");
             lInner->GetDocumentInfo()->DocumentUrl.Set(KString(lLibraryUrl.c_str()));
             KPqxSurfacePhong::Create(lInner, "Wood")->Clone(1, &pScene);
             return std::vector<std::string>{
                 "FilePathUrl libs/Lib.pqx {",      "DocumentPath Outer Inner", "ObjectType Library",    "}",
                 "Reference Reference_1 External {", "DocumentPath Outer Inner", "Object Material::Wood", "}"};
         },
         {"Reference_1"}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Set for every row, false included, as the settings outlive a row and would otherwise
        // carry over the value of the one before.
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|COLLAPSE EXTERNALS", lRow.mCollapse);
        KPqxScene *lScene = NewScene();
        std::vector<KPqxDocument *> lOwned;
        // Must run before the write: it fills the scene and takes the template addresses that go
        // into the expected ids.
        const std::vector<std::string> lExpected = lRow.mBuild(*lScene, lOwned);
        const PqxFileTree lTree = WriteAndRead(lScene);
        const PqxFileNode *lReferences = lTree.Find("References");
        // ASSERT, because the next lines dereference the pointer.
        ASSERT_NE(lReferences, nullptr);
        // The block is required even when nothing is instanced and the section is empty.
        EXPECT_TRUE(lReferences->mHasBlock);
        std::vector<std::string> lLines;
        ReferenceLines(*lReferences, lLines);
        EXPECT_EQ(lLines, lExpected);
        EXPECT_EQ(ReferencedFromHeaders(lTree), lRow.mReferenceTo);
        // The scene with the clones goes first, while the libraries holding their templates still
        // exist.
        lScene->Destroy();
        for (KPqxDocument *lDocument : lOwned)
            lDocument->Destroy(true);
    }
}

TEST_F(PqxWriter7References, TheBannerIsWrittenInTextFilesOnly)
{
    KPqxScene *lScene = NewScene();
    const std::string cBannerText = "\n\n; Document References\n;" + std::string(66, '-') + "\n\n";
    WriteAndRead(lScene, 0);
    EXPECT_NE(mText.find(cBannerText), std::string::npos) << mText;
    WriteAndRead(lScene, 1);
    // Searches for the title alone, so a banner with other spacing or dashes would also fail the
    // test.
    EXPECT_EQ(mText.find("Document References"), std::string::npos);
    lScene->Destroy();
}

TEST_F(PqxWriter7References, AFullContainerDuringTheSectionStopsTheWriteWithError3)
{
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|COLLAPSE EXTERNALS", false);
    // Room for the body of a scene without references and 2000 bytes more: the file fills up
    // inside the 200 references below, each far above 10 bytes.
    size_t lPlainSize = 0;
    {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        KPqxScene *lPlain = NewScene();
        KPqxFile lFile;
        lFile.SetVersion7(true);
        // No block is passed here, so this pass can measure the plain body; the position is read
        // before the file is closed.
        ASSERT_TRUE(lFile.ProjectCreateMemoryDirect(nullptr, 0, lWriter.get(), 7200, true, false));
        EXPECT_TRUE(lWriter->WriteBody(lPlain, &lFile));
        lPlainSize = size_t(lFile.GetStreamPosition());
        lFile.ProjectClose();
        lPlain->Destroy();
    }
    KPqxScene *lScene = NewScene();
    KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "Lib");
    // Distinct names and one clone per template give 200 references. "Reference_1" alone takes 11
    // bytes, so the names already need over 2200 bytes where 2000 are spare.
    for (int i = 0; i < 200; ++i)
        KPqxSurfacePhong::Create(lLibrary, ("Template" + std::to_string(i)).c_str())->Clone(1, lScene);
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    KPqxProgress lProgress;
    lProgress.SetTotal(1000.0f);
    lWriter->SetProgress(&lProgress);
    // Handed to the file as its storage, so it must not be resized or freed before ProjectClose.
    std::vector<unsigned char> lBlock(lPlainSize + 2000);
    KPqxFile lFile;
    lFile.SetVersion7(true);
    ASSERT_TRUE(lFile.ProjectCreateMemoryDirect(lBlock.data(), lBlock.size(), lWriter.get(), 7200, true, false));
    // WriteBody returns true although the space ran out; the failure shows in the writer's last
    // error, which a caller has to check as well.
    EXPECT_TRUE(lWriter->WriteBody(lScene, &lFile));
    EXPECT_EQ(lWriter->GetLastErrorID(), int(KPqxWriter::eOutOfDiskSpace));
    EXPECT_STREQ(lWriter->GetLastErrorString(), "Out of disk space");
    EXPECT_EQ(lProgress.GetProgress(), 0.0f) << "no object was written after the failed section";
    // One entry per template: the list is completed even though the container filled up on the
    // way, while the objects after it are skipped.
    EXPECT_EQ(lWriter->GetState().mDocumentReferences->size(), size_t(200)) << "the section wrote to its end";
    lFile.ProjectClose();
    lScene->Destroy();
    lLibrary->Destroy(true);
}

} // namespace pqxsdk_2012_0::test::writer7_references
