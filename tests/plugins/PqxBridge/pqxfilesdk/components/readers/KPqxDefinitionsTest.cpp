// The Definitions section during a read: the object-type list of each reader
// version, the templates of skipped types, and the version-5 reader's choice of
// the file layout.
#include "DefinitionsFixture.h"

namespace pqxsdk_2012_0::test {
namespace {

using PqxDefinitions = DefinitionsFixture;

/// "Model", "Character", "Geometry", "Constraint", "Model"; every one a
/// template of a class that is counted by name, so that the templates read can
/// be told apart.
std::vector<TypeDecl> MixedTypes()
{
    // Builds a list with a single template of the given class and nothing in its second member.
    const auto lTemplate = [](const char *pClass) { return std::vector<TemplateDecl>{{pClass, {}}}; };
    // KPqxCamera and KPqxLight stand under the two entries that the newer readers skip, so either
    // name in the template map would betray that a skipped entry was read.
    return {{"Model", 1, lTemplate("KPqxNode")},
            {"Character", 1, lTemplate("KPqxNull")},
            {"Geometry", 1, lTemplate("KPqxMesh")},
            {"Constraint", 1, lTemplate("KPqxCamera")},
            {"Model", 1, lTemplate("KPqxLight")}};
}

/// The class names of the templates of the map.
std::vector<std::string> TemplateClasses(const KPqxClassTemplateMap &pMap)
{
    std::vector<std::string> lNames;
    for (const auto &lEntry : pMap)
        lNames.emplace_back(lEntry.first->mName.BufferConst());
    // Sorting makes the comparison independent of the map's own order.
    std::sort(lNames.begin(), lNames.end());
    return lNames;
}

TEST_F(PqxDefinitions, TheNewerReadersListTypesOnceWithCharacterAsConstraint)
{
    // Types keep the order of their first appearance. "Character" becomes "Constraint" and takes
    // second place, so the later "Constraint" is a duplicate, as is the second "Model": five
    // entries give three names.
    const std::vector<std::string> cExpected = {"Model", "Constraint", "Geometry"};
    const std::vector<std::string> cTemplates = {"KPqxMesh", "KPqxNode", "KPqxNull"};
    for (const bool lBinary : cBothEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        Owned<KPqxReaderNative7> l7 = OpenForRead<KPqxReaderNative7>(DefinitionsFile(7100, MixedTypes()), lBinary);
        KPqxObjectTypeNames lNames;
        EXPECT_TRUE(l7->ReadDefinitions(nullptr, lNames));
        EXPECT_EQ(Names(lNames), cExpected);
        EXPECT_EQ(TemplateClasses(l7->GetData()->mClassTemplates), cTemplates)
            << "the skipped \"Constraint\" and second \"Model\" read no template";

        // The version 6 reader holds the template map itself, while the version 7 reader keeps it
        // in its data object.
        Owned<KPqxReaderNative6> l6 = OpenForRead<KPqxReaderNative6>(DefinitionsFile(6100, MixedTypes()), lBinary);
        KPqxObjectTypeEntries lEntries;
        EXPECT_TRUE(l6->ReadDefinitions(nullptr, lEntries));
        EXPECT_EQ(Names(lEntries), cExpected);
        EXPECT_EQ(TemplateClasses(l6->mClassTemplates), cTemplates);
    }
}

TEST_F(PqxDefinitions, TheVersion5ReaderKeepsNamesAsWrittenInTheLaterLayoutOnly)
{
    // Here "Character" stays a type of its own, so "Constraint" is no duplicate and only the
    // second "Model" is dropped: five entries give four names.
    const std::vector<std::string> cLater = {"Model", "Character", "Geometry", "Constraint"};
    for (const bool lBinary : cBothEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        Owned<KPqxReaderNative5> l5 = OpenForRead<KPqxReaderNative5>(DefinitionsFile(5800, MixedTypes()), lBinary);
        // Set by hand after opening, so that the layout under test does not depend on what the
        // reader made of version 5800.
        l5->mFile->SetBeforeVersion6(false);
        KPqxObjectTypeEntries lEntries;
        EXPECT_TRUE(l5->ReadDefinitions(nullptr, lEntries));
        EXPECT_EQ(Names(lEntries), cLater);

        // The first read has moved past the fields. Without the reset, the empty list below could
        // come from the section not being found again and not from the layout flag.
        l5->mFile->FieldReadResetPosition();
        l5->mFile->SetBeforeVersion6(true);
        lEntries.clear();
        EXPECT_TRUE(l5->ReadDefinitions(nullptr, lEntries));
        EXPECT_TRUE(lEntries.empty());
    }
    // No "Definitions" section at all: every version answers true with an empty
    // list.
    Owned<KPqxReaderNative7> l7 = OpenForRead<KPqxReaderNative7>(PqxFixtureFile(7100), true);
    Owned<KPqxReaderNative6> l6 = OpenForRead<KPqxReaderNative6>(PqxFixtureFile(6100), true);
    Owned<KPqxReaderNative5> l5 = OpenForRead<KPqxReaderNative5>(PqxFixtureFile(5800), true);
    // The later layout is chosen so that the empty list comes from the missing section; in the
    // earlier layout it would be empty anyway.
    l5->mFile->SetBeforeVersion6(false);
    KPqxObjectTypeNames lNames;
    KPqxObjectTypeEntries l6Entries, l5Entries;
    EXPECT_TRUE(l7->ReadDefinitions(nullptr, lNames));
    EXPECT_TRUE(l6->ReadDefinitions(nullptr, l6Entries));
    EXPECT_TRUE(l5->ReadDefinitions(nullptr, l5Entries));
    EXPECT_TRUE(lNames.empty() && l6Entries.empty() && l5Entries.empty());
}

TEST_F(PqxDefinitions, TheVersion5LayoutFollowsTheVersionAndTheSection)
{
    struct Row
    {
        int mVersion;
        bool mWithDefinitions;
        bool mBefore6;
    };
    // Version 5800 is the only one listed with both answers: with a "Definitions" section it has
    // the later layout, without one the earlier. The lower versions listed have the earlier layout
    // and the higher ones the later, though none of them has the section.
    const Row cRows[] = {
        {4500, false, true},  {5700, false, true},  {5800, true, false},  {5800, false, true},
        {5801, false, false}, {5900, false, false}, {6100, false, false},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(std::to_string(lRow.mVersion) + (lRow.mWithDefinitions ? " with Definitions" : ""));
        PqxFixtureFile lFixture =
            lRow.mWithDefinitions ? DefinitionsFile(lRow.mVersion, {{"Model", 1, {}}}) : PqxFixtureFile(lRow.mVersion);
        // An unrelated field, so that the main section has content even in the rows without
        // "Definitions".
        lFixture.Field("Other").Int(1);
        const std::string lPath = Write(lFixture, false, std::to_string(++mFiles) + ".pqx");
        Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxFile &lFile = *lReader->mFile;
        // Starts from the opposite answer, so that the check passes only if the routine really
        // sets the flag.
        lFile.SetBeforeVersion6(!lRow.mBefore6);
        lReader->DetectPreVersion6Layout(true);
        EXPECT_EQ(lFile.IsBeforeVersion6(), lRow.mBefore6);
        // Counted in the section already open when the routine may not open it.
        lFile.SetBeforeVersion6(!lRow.mBefore6);
        // With false the caller has to open the section. That this succeeds also shows that the
        // first call closed the section it opened.
        ASSERT_TRUE(lFile.ProjectOpenMainSection());
        lReader->DetectPreVersion6Layout(false);
        EXPECT_EQ(lFile.IsBeforeVersion6(), lRow.mBefore6);
    }
}

TEST_F(PqxDefinitions, TheLayoutIsLeftWhenTheSectionCannotBeOpened)
{
    const std::string lPath = Write(PqxFixtureFile(5800), true, "busy.pqx");
    Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    KPqxFile &lFile = *lReader->mFile;
    // A section is open already, so the routine cannot open the main section itself.
    ASSERT_TRUE(lFile.ProjectOpenMainSection());
    // Both values are tried because one alone could match by chance: a 5800 file without
    // "Definitions" would be judged as the earlier layout, so the false round proves that the flag
    // is left alone.
    for (const bool lBefore : {true, false}) {
        lFile.SetBeforeVersion6(lBefore);
        lReader->DetectPreVersion6Layout(true);
        EXPECT_EQ(lFile.IsBeforeVersion6(), lBefore);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
