// Character records of the three native readers: lock flags, single links, the link groups in
// named and positional mode, and links written in place or replaced as a whole.
#include "RecordsFixture.h"

#include "scene/KPqxCharacter.h"
#include "scene/KPqxNode.h"

#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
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

/// "L" and the index of a "LINK" field, the name its record gives the link.
std::string LinkLabel(int pIndex)
{
    char lLabel[16];
    std::snprintf(lLabel, sizeof lLabel, "L%d", pIndex);
    return lLabel;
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

template <typename Reader>
class PqxCharacters : public ReaderRecordsFixture<Reader>
{
protected:
    static constexpr bool cVersion5 = std::is_same_v<Reader, KPqxReaderNative5>;
    /// Whether the reader takes "CHARACTERIZE".
    static constexpr bool cCharacterize = !std::is_same_v<Reader, KPqxReaderNative7>;

    /// Each record read into a fresh character that has node "Before" on links 0 and 67 (a
    /// version-5 file read as one of the later layout); the check sees the characters.
    void ReadRecords(const std::function<void(const std::vector<KPqxCharacter *> &)> &pCheck)
    {
        this->template ReadEach<Reader, KPqxCharacter>(
            [&](Reader &r, KPqxCharacter &c) {
                for (const int lId : {0, 67}) {
                    KPqxCharacterLink lLink;
                    lLink.mNode = KPqxNode::Create(this->mManager, "Before");
                    lLink.mName = "before";
                    c.SetCharacterLink(lId, lLink, false);
                }
                if constexpr (cVersion5) {
                    int lType = 0;
                    int lIndex = 0;
                    r.ReadCharacter(&c, lType, lIndex);
                } else {
                    r.ReadCharacter(&c);
                }
            },
            [&](Reader &, const std::vector<KPqxCharacter *> &pCharacters) { pCheck(pCharacters); },
            [this](Reader &r) { this->FileOf(r)->SetBeforeVersion6(false); });
    }
};

TYPED_TEST_SUITE(PqxCharacters, NativeReaderTypes);

TYPED_TEST(PqxCharacters, LockFlagsOverrideThePropertiesAndCharacterizeIsTheVersionsOwn)
{
    constexpr int lVersion = cFileVersionOf<TypeParam>;
    PqxFixtureField &lAbsent = this->Rec();
    BoolPropertyField(lAbsent, lVersion, "LockXForm", true);
    PqxFixtureField &lSet = this->Rec();
    lSet.Field("CHARACTERIZE").Int(0);
    lSet.Field("LOCK_XFORM").Int(1);
    lSet.Field("LOCK_PICK").Int(1);
    this->ReadRecords([&](const std::vector<KPqxCharacter *> &pCharacters) {
        ASSERT_EQ(pCharacters.size(), 2u);
        // No "LOCK_XFORM" is false, whatever the property block said.
        EXPECT_FALSE(CharacterFlag(*pCharacters[0], "LockXForm"));
        EXPECT_FALSE(CharacterFlag(*pCharacters[0], "LockPick"));
        EXPECT_TRUE(CharacterFlag(*pCharacters[1], "LockXForm"));
        EXPECT_TRUE(CharacterFlag(*pCharacters[1], "LockPick"));
        // "Characterize" starts true; only the readers that take the field turn it off.
        EXPECT_EQ(CharacterFlag(*pCharacters[1], "Characterize"), !TestFixture::cCharacterize);
    });
}

TYPED_TEST(PqxCharacters, SingleLinksAndGroupsFillTheirIdsInTheirOrder)
{
    PqxFixtureField &lRecord = this->Rec();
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
    this->ReadRecords([&](const std::vector<KPqxCharacter *> &pCharacters) {
        ASSERT_EQ(pCharacters.size(), 1u);
        std::map<int, std::string> lExpected{{22, "from ROLL"}};
        for (const auto &[lBlock, lId] : cSingles)
            lExpected[lId] = lBlock;
        for (const auto &[lBlock, lId] : cGroups)
            lExpected[lId] = lBlock;
        EXPECT_EQ(CharacterLinkNames(*pCharacters[0]), lExpected) << "no game-mode parents outside the older layout";
    });
}

TYPED_TEST(PqxCharacters, ALinksNameAndOffsetsAndWhatBecomesOfItsNode)
{
    PqxFixtureField &lLink = this->Rec().Field("REFERENCE");
    lLink.Field("NAME").String("Ref");
    lLink.Field("TOFFSETY").Double(2);
    lLink.Field("ROFFSETZ").Double(30);
    lLink.Field("PARENTROFFSETX").Double(-5);
    lLink.Field("SOFFSETX").Double(4);
    lLink.Field("ROTATIONSPACE").Field("ORDER").Int(3);
    this->ReadRecords([&](const std::vector<KPqxCharacter *> &pCharacters) {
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
        EXPECT_EQ(lRead.mNode == nullptr, TestFixture::cVersion5);
        KPqxCharacterLink lUntouched;
        ASSERT_TRUE(pCharacters[0]->GetCharacterLink(0, &lUntouched));
        EXPECT_EQ(lUntouched.mName, "before");
    });
}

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
                lLink.Field("NAME").String(LinkLabel(int(i)).c_str());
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
                    lExpected[lId] = LinkLabel(lIndex);
                EXPECT_EQ(CharacterLinkNames(*pCharacters[r]), lExpected) << lRows[r].mCase;
            }
            lNext = 0;
        });
}

} // namespace
} // namespace pqxsdk_2012_0::test
