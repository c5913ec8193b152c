// Character records of the three native readers: lock flags, single links, the link groups in
// named and positional mode, and links written in place or replaced as a whole.
#include "RecordsFixture.h"

#include "scene/KPqxCharacter.h"
#include "scene/KPqxNode.h"

#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

/// The names of the links a character has, by node id.
std::map<int, std::string> CharacterLinkNames(const KPqxCharacter &pCharacter)
{
    std::map<int, std::string> lNames;
    for (int i = 0; i < eCharacterNodeCount; ++i) {
        KPqxCharacterLink lLink;
        if (pCharacter.GetCharacterLink(i, &lLink))
            lNames[i] = lLink.mName.BufferConst();
    }
    return lNames;
}

bool CharacterFlag(const KPqxCharacter &pCharacter, const char *pName)
{
    return pCharacter.FindProperty(pName).Get<bool>(ePqxBool);
}

/// A bool property of the record's property block, in the block of the file's version.
void BoolPropertyField(PqxFixtureField &pRecord, int pVersion, const char *pName, bool pValue)
{
    if (pVersion >= 7000)
        pRecord.Field("Properties70").Field("P").String(pName).String("bool").String("").String("").Int(pValue);
    else
        pRecord.Field("Properties60").Field("Property").String(pName).String("bool").String("").Int(pValue);
}

/// Which reader reads the character record, and whether it takes "CHARACTERIZE".
struct CharacterVersionRow
{
    int mVersion;
    bool mCharacterize;
};

class PqxCharacters : public RecordsFixture, public testing::WithParamInterface<CharacterVersionRow>
{
protected:
    PqxCharacters()
        : RecordsFixture(GetParam().mVersion)
    {
    }

    void ReadCharacter(KPqxReader &pReader, KPqxCharacter &pCharacter)
    {
        if (auto *lReader7 = dynamic_cast<KPqxReaderNative7 *>(&pReader)) {
            lReader7->ReadCharacter(&pCharacter);
        } else if (auto *lReader6 = dynamic_cast<KPqxReaderNative6 *>(&pReader)) {
            lReader6->ReadCharacter(&pCharacter);
        } else {
            int lType = 0;
            int lIndex = 0;
            static_cast<KPqxReaderNative5 &>(pReader).ReadCharacter(&pCharacter, lType, lIndex);
        }
    }

    /// Each record read into a fresh character that has node "Before" on links 0 and 67; the
    /// check sees the characters.
    template <typename Reader>
    void ReadRecords(const std::function<void(const std::vector<KPqxCharacter *> &)> &pCheck)
    {
        ReadEach<Reader, KPqxCharacter>(
            [&](Reader &r, KPqxCharacter &c) {
                for (const int lId : {0, 67}) {
                    KPqxCharacterLink lLink;
                    lLink.mNode = KPqxNode::Create(mManager, "Before");
                    lLink.mName = "before";
                    c.SetCharacterLink(lId, lLink, false);
                }
                ReadCharacter(r, c);
            },
            [&](Reader &, const std::vector<KPqxCharacter *> &pCharacters) { pCheck(pCharacters); },
            // A version-5 file read here is one of the later layout.
            [](Reader &r) { FileOf(r)->SetBeforeVersion6(false); });
    }

    void ReadAll(const std::function<void(const std::vector<KPqxCharacter *> &)> &pCheck)
    {
        if (GetParam().mVersion >= 7000)
            ReadRecords<KPqxReaderNative7>(pCheck);
        else if (GetParam().mVersion >= 6000)
            ReadRecords<KPqxReaderNative6>(pCheck);
        else
            ReadRecords<KPqxReaderNative5>(pCheck);
    }

    bool Version5() const { return GetParam().mVersion < 6000; }
};

TEST_P(PqxCharacters, LockFlagsOverrideThePropertiesAndCharacterizeIsTheVersionsOwn)
{
    const int lVersion = GetParam().mVersion;
    PqxFixtureField &lAbsent = Rec();
    BoolPropertyField(lAbsent, lVersion, "LockXForm", true);
    PqxFixtureField &lSet = Rec();
    lSet.Field("CHARACTERIZE").Int(0);
    lSet.Field("LOCK_XFORM").Int(1);
    lSet.Field("LOCK_PICK").Int(1);
    ReadAll([&](const std::vector<KPqxCharacter *> &pCharacters) {
        ASSERT_EQ(pCharacters.size(), 2u);
        // No "LOCK_XFORM" is false, whatever the property block said.
        EXPECT_FALSE(CharacterFlag(*pCharacters[0], "LockXForm"));
        EXPECT_FALSE(CharacterFlag(*pCharacters[0], "LockPick"));
        EXPECT_TRUE(CharacterFlag(*pCharacters[1], "LockXForm"));
        EXPECT_TRUE(CharacterFlag(*pCharacters[1], "LockPick"));
        // "Characterize" starts true; only the readers that take the field turn it off.
        EXPECT_EQ(CharacterFlag(*pCharacters[1], "Characterize"), !GetParam().mCharacterize);
    });
}

TEST_P(PqxCharacters, SingleLinksAndGroupsFillTheirIdsInTheirOrder)
{
    PqxFixtureField &lRecord = Rec();
    const std::pair<const char *, int> cSingles[] = {{"REFERENCE", 67},     {"LEFT_FLOOR", 68}, {"RIGHT_FLOOR", 69},
                                                     {"LEFT_HANDFLOOR", 88}, {"RIGHT_HANDFLOOR", 89}};
    for (const auto &[lBlock, lId] : cSingles)
        lRecord.Field(lBlock).Field("NAME").String(lBlock);
    // Member 0 of each group, positionally.
    const std::pair<const char *, int> cGroups[] = {
        {"BASE", 0},      {"AUXILIARY", 4},  {"SPINE", 10},      {"NECK", 92}, {"ROLL", 21},
        {"SPECIAL", 70},  {"LEFTHAND", 37},  {"RIGHTHAND", 52},  {"LEFTFOOT", 131}, {"RIGHTFOOT", 161},
        {"PROPS", 71},
    };
    for (const auto &[lBlock, lId] : cGroups) {
        if (std::string(lBlock) != "NECK" && std::string(lBlock) != "ROLL")
            lRecord.Field(lBlock).Field("LINK").String("").Field("NAME").String(lBlock);
    }
    // "ROLL" comes after "NECK", so its link of a shared id is the one kept.
    PqxFixtureField &lNeck = lRecord.Field("NECK");
    lNeck.Field("LINK").String("Neck1").Field("NAME").String("NECK");
    lNeck.Field("LINK").String("LeftLegRoll").Field("NAME").String("from NECK");
    PqxFixtureField &lRoll = lRecord.Field("ROLL");
    lRoll.Field("LINK").String("").Field("NAME").String("ROLL");
    lRoll.Field("LINK").String("").Field("NAME").String("from ROLL");
    lRecord.Field("GAMEMODEPARENT").Field("LINK").String("").Field("NAME").String("game mode");
    ReadAll([&](const std::vector<KPqxCharacter *> &pCharacters) {
        ASSERT_EQ(pCharacters.size(), 1u);
        std::map<int, std::string> lExpected{{22, "from ROLL"}};
        for (const auto &[lBlock, lId] : cSingles)
            lExpected[lId] = lBlock;
        for (const auto &[lBlock, lId] : cGroups)
            lExpected[lId] = lBlock;
        EXPECT_EQ(CharacterLinkNames(*pCharacters[0]), lExpected) << "no game-mode parents outside the older layout";
    });
}

TEST_P(PqxCharacters, ALinksNameAndOffsetsAndWhatBecomesOfItsNode)
{
    PqxFixtureField &lLink = Rec().Field("REFERENCE");
    lLink.Field("NAME").String("Ref");
    lLink.Field("TOFFSETY").Double(2);
    lLink.Field("ROFFSETZ").Double(30);
    lLink.Field("PARENTROFFSETX").Double(-5);
    lLink.Field("SOFFSETX").Double(4);
    lLink.Field("ROTATIONSPACE").Field("ORDER").Int(3);
    ReadAll([&](const std::vector<KPqxCharacter *> &pCharacters) {
        ASSERT_EQ(pCharacters.size(), 1u);
        KPqxCharacterLink lRead;
        ASSERT_TRUE(pCharacters[0]->GetCharacterLink(67, &lRead));
        EXPECT_EQ(lRead.mName, "Ref");
        EXPECT_EQ(lRead.mOffsetT, KPqxVector4(0, 2, 0, 0));
        EXPECT_EQ(lRead.mOffsetR, KPqxVector4(0, 0, 30, 0));
        EXPECT_EQ(lRead.mParentOffsetR, KPqxVector4(-5, 0, 0, 0));
        EXPECT_EQ(lRead.mOffsetS, KPqxVector4(4, 1, 1, 0)) << "absent scaling offsets are 1";
        EXPECT_TRUE(lRead.mHasRotationSpace);
        EXPECT_EQ(lRead.mRotationOrder, 3);
        // Versions 6 and 7 leave the node to the connections; version 5 replaces the whole link.
        EXPECT_EQ(lRead.mNode == nullptr, Version5());
        KPqxCharacterLink lUntouched;
        ASSERT_TRUE(pCharacters[0]->GetCharacterLink(0, &lUntouched));
        EXPECT_EQ(lUntouched.mName, "before");
    });
}

INSTANTIATE_TEST_SUITE_P(Versions, PqxCharacters,
                         testing::Values(CharacterVersionRow{7100, false}, CharacterVersionRow{6100, true},
                                         CharacterVersionRow{5800, true}),
                         [](const testing::TestParamInfo<CharacterVersionRow> &pInfo) {
                             return "Version" + std::to_string(pInfo.param.mVersion);
                         });

/// One "LINK" field of a group block: its name (null for none) and whether it has a block.
struct GroupLinkField
{
    const char *mName;
    bool mBlock = true;
};

struct LinkGroupRow
{
    const char *mCase;
    int mGroup;
    std::vector<GroupLinkField> mLinks;
    /// Node id and the index of the "LINK" whose record filled it.
    std::map<int, int> mFilled;
};

class PqxCharacterLinkGroups : public RecordsFixture
{
protected:
    PqxCharacterLinkGroups()
        : RecordsFixture(7100)
    {
    }
};

TEST_F(PqxCharacterLinkGroups, NamedAndPositionalLinksFillTheirNodes)
{
    const std::vector<GroupLinkField> lTwenty(20, GroupLinkField{nullptr});
    std::map<int, int> lFirstFifteen;
    const int cBase[] = {0, 1, 2, 3, 5, 6, 7, 9, 12, 13, 14, 16, 17, 18, 20};
    for (int i = 0; i < 15; ++i)
        lFirstFifteen[cBase[i]] = i;
    const std::vector<LinkGroupRow> lRows = {
        {"a prefixed name reads in named mode", 0, {{"Character::LeftUpLeg"}}, {{1, 0}}},
        {"a match narrows the search to its group", 2, {{"Hips"}, {"Spine1"}}, {{0, 0}}},
        {"the search starts at the group read", 2, {{"Spine1"}, {"Hips"}, {"Spine2"}}, {{10, 0}, {0, 1}}},
        {"positional links past the group's size are dropped", 0, lTwenty, lFirstFifteen},
        {"a link without a block still counts", 0, {{nullptr}, {nullptr, false}, {nullptr}}, {{0, 0}, {2, 2}}},
        {"an empty first name is positional", 4, {{""}, {"Hips"}}, {{70, 0}}},
        {"a name outside the table is skipped", 0, {{"Hips"}, {"Tail"}, {"LeftLeg"}}, {{0, 0}, {2, 2}}},
        {"a named link without a block is skipped", 0, {{"Head", false}, {"Spine"}}, {{9, 1}}},
    };
    for (const LinkGroupRow &lRow : lRows) {
        PqxFixtureField &lRecord = Rec();
        for (size_t i = 0; i < lRow.mLinks.size(); ++i) {
            PqxFixtureField &lLink = lRecord.Field("LINK");
            if (lRow.mLinks[i].mName)
                lLink.String(lRow.mLinks[i].mName);
            if (lRow.mLinks[i].mBlock)
                lLink.Field("NAME").String(("L" + std::to_string(i)).c_str());
        }
    }
    size_t lNext = 0;
    ReadEach<KPqxReaderNative7, KPqxCharacter>(
        [&](KPqxReaderNative7 &r, KPqxCharacter &c) { r.ReadCharacterLinkGroup(&c, lRows[lNext++].mGroup); },
        [&](KPqxReaderNative7 &, const std::vector<KPqxCharacter *> &pCharacters) {
            ASSERT_EQ(pCharacters.size(), lRows.size());
            for (size_t r = 0; r < lRows.size(); ++r) {
                std::map<int, std::string> lExpected;
                for (const auto &[lId, lIndex] : lRows[r].mFilled)
                    lExpected[lId] = "L" + std::to_string(lIndex);
                EXPECT_EQ(CharacterLinkNames(*pCharacters[r]), lExpected) << lRows[r].mCase;
            }
            lNext = 0;
        });
}

} // namespace
} // namespace pqxsdk_2012_0::test
