// The "CHARACTER" section of version-5 files laid out before version 6: names, inputs and
// control set plugs, the legacy solver parameters of "FILTERSET", and control sets.
#include "LegacyFileFixture.h"
#include "RecordsFixture.h"

#include "core/documents/KPqxScene.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Writes whole version 5 files with "CHARACTER" blocks on top of two models, which the links and
// references in the blocks can then resolve to.
class PqxLegacyCharacters5 : public LegacyFileFixture
{
protected:
    PqxLegacyCharacters5()
    {
        for (const char *lName : {"Model::Hips", "Model::LeftHand"})
            mFixture.Field("Model").String(lName).Field("Version").Int(232);
    }

    /// A "CHARACTER" block, named by "CONSTRAINT" when a name is given, asking for the input.
    PqxFixtureField &LegacyCharacter(const char *pName, int pInputType, int pInputIndex)
    {
        // The fields written here are shared by all the cases. The block is returned so that a
        // test can add more to it, such as links or control sets.
        PqxFixtureField &lBlock = mFixture.Field("CHARACTER");
        lBlock.Field("VERSION").Int(100);
        if (pName)
            lBlock.Field("CONSTRAINT").String(pName);
        // The input type also decides which index field is written: type 0 puts the index into
        // "ACTORINDEX", any other type into "CHARACTERINDEX".
        lBlock.Field("INPUTOUTPUTTYPE").Int(pInputType);
        lBlock.Field(pInputType == 0 ? "ACTORINDEX" : "CHARACTERINDEX").Int(pInputIndex);
        return lBlock;
    }
};

TEST_F(PqxLegacyCharacters5, NamesInputsAndControlSetPlugs)
{
    struct Row
    {
        const char *mName;
        const char *mConstraint;
        int mInputType;
        int mInputIndex;
        /// The character or plug expected as input; null for none.
        const char *mInput;
    };
    // The index counts characters in file order. Index 50 is beyond the seven, "Character1" at
    // position 2 names itself, and "Back" at 3 + 1 asks for "Loop", which already has "Back" as
    // input, so these three get none. "Puppet" has type 2 and gets its own plug, although index 0
    // is that of "Character". The two rows without a constraint show the default name and its
    // numbered form.
    const Row cRows[] = {
        {"Character", nullptr, 1, 50, nullptr},
        {"Hero", "Character::Hero", 1, 0, "Character"},
        {"Character1", nullptr, 1, 2, nullptr},
        {"Loop", "Loop", 1, 4, "Back"},
        {"Back", "Back", 1, 3, nullptr},
        {"Ctrl", "Ctrl", 0, 0, nullptr},
        {"Puppet", "Puppet", 2, 0, "Puppet_Ctrl"},
    };
    for (const Row &lRow : cRows) {
        PqxFixtureField &lBlock = LegacyCharacter(lRow.mConstraint, lRow.mInputType, lRow.mInputIndex);
        // Three of the rows carry more than name and input: the first gets a lock and a link,
        // "Ctrl" and "Puppet" get the control sets from which the two plugs are expected.
        if (std::string(lRow.mName) == "Character") {
            lBlock.Field("LOCK_XFORM").Int(1);
            lBlock.Field("BASE").Field("LINK").String("Hips").Field("MODEL").String("Model::Hips");
            // A field without a block creates no character.
            mFixture.Field("CHARACTER").String("no block");
        } else if (std::string(lRow.mName) == "Ctrl") {
            PqxFixtureField &lSet = lBlock.Field("KN_CONTROLSET");
            lSet.Field("TYPE").Int(1);
            // The model is given without the "Model::" prefix here and with it in the link above.
            // Both spellings must find the node.
            lSet.Field("REFERENCE").Field("MODEL").String("LeftHand");
        } else if (std::string(lRow.mName) == "Puppet") {
            // Both names of the control set block are present with different types. The 2 must win
            // over the 0, although only one of them can be the set of the character.
            lBlock.Field("CONTROLSET").Field("TYPE").Int(2);
            lBlock.Field("KN_CONTROLSET").Field("TYPE").Int(0);
        }
    }
    KPqxScene *lScene = ReadLegacyFile();
    // Eight "CHARACTER" fields are in the file, but the one without a block does not count. It
    // stands right after the first character, so counting it would move "Loop" to position 4 and
    // make its index point at itself.
    ASSERT_EQ(lScene->GetCharacterCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const KPqxCharacter &lCharacter = *lScene->GetCharacter(i);
        SCOPED_TRACE(cRows[i].mName);
        EXPECT_STREQ(lCharacter.GetName(), cRows[i].mName);
        const KPqxObject *lInput = lCharacter.GetInputObject();
        if (cRows[i].mInput) {
            ASSERT_NE(lInput, nullptr);
            EXPECT_STREQ(lInput->GetName(), cRows[i].mInput);
        } else {
            EXPECT_EQ(lInput, nullptr) << "outside the count, itself, or back through a chain";
        }
    }
    // Only the two characters with a control set block get a plug, named after the character with
    // "_Ctrl" added.
    ASSERT_EQ(lScene->GetControlSetPlugCount(), 2);
    EXPECT_STREQ(lScene->GetControlSetPlug(0)->GetName(), "Ctrl_Ctrl");
    EXPECT_STREQ(lScene->GetControlSetPlug(1)->GetName(), "Puppet_Ctrl");
    EXPECT_EQ(lScene->GetCharacter(6)->GetControlSet().GetType(), 2) << "\"CONTROLSET\" before \"KN_CONTROLSET\"";
    const auto lModel = [&](const char *pName) { return lScene->GetRootNode()->FindChild(pName); };
    KPqxCharacterLink lHips;
    ASSERT_TRUE(lScene->GetCharacter(0)->GetCharacterLink(0, &lHips));
    EXPECT_EQ(lHips.mNode, lModel("Hips"));
    EXPECT_TRUE(lScene->GetCharacter(0)->FindProperty("LockXForm").Get<bool>(ePqxBool));
    KPqxControlSetLink lReference;
    // The model of the "REFERENCE" block is stored as control set link 67, next to the links that
    // come from "BASE".
    ASSERT_TRUE(lScene->GetCharacter(5)->GetControlSet().GetControlSetLink(67, &lReference));
    EXPECT_EQ(lReference.mNode, lModel("LeftHand"));
}

TEST_F(PqxLegacyCharacters5, WithTheOptionOffNoCharacterIsRead)
{
    LegacyCharacter("Hero", 1, -1);
    // The option is switched off before the file is read. The block above is complete, so a count
    // of 0 can only come from the option.
    SetPqxOption("Character", false);
    EXPECT_EQ(ReadLegacyFile()->GetCharacterCount(), 0);
}

/// "PARAM" records, one per record of the fixture, each read into a fresh character whose
/// "HipsTOffset" is (1, 2, 3) and "LeftUpLegRollMode" on.
class PqxLegacyFilterSets5 : public RecordsFixture
{
protected:
    PqxLegacyFilterSets5()
        : RecordsFixture(5800)
    {
    }

    // Gives the properties values that a test can see change or stay: three different components
    // show whether a write to one leaves the other two alone, and a mode that is on shows whether
    // the reader really switches it off.
    static void Prepare(KPqxCharacter &pCharacter)
    {
        const pqxDouble3 lOffset{{1, 2, 3}};
        pCharacter.FindProperty("HipsTOffset").Set(&lOffset, ePqxDouble3);
        const bool lOn = true;
        pCharacter.FindProperty("LeftUpLegRollMode").Set(&lOn, ePqxBool);
    }
};

double NumberOfProperty(const KPqxCharacter &pCharacter, const char *pName)
{
    return pCharacter.FindProperty(pName).Get<double>(ePqxDouble);
}

// The type must fit the property: the default serves integers, while enumerations such as
// "Posture" are read by passing ePqxEnum.
int IntOfProperty(const KPqxCharacter &pCharacter, const char *pName, EPqxType pType = ePqxInt)
{
    return pCharacter.FindProperty(pName).Get<int>(pType);
}

bool FlagOfProperty(const KPqxCharacter &pCharacter, const char *pName)
{
    return pCharacter.FindProperty(pName).Get<bool>(ePqxBool);
}

pqxDouble3 VectorOfProperty(const KPqxCharacter &pCharacter, const char *pName)
{
    return pCharacter.FindProperty(pName).Get<pqxDouble3>(ePqxDouble3);
}

TEST_F(PqxLegacyFilterSets5, ParametersSetTheirPropertiesByType)
{
    // A case is a pair of functions: one fills a "PARAM" record, the other looks at the character
    // that was read from it. They are kept together so that input and expectation cannot drift
    // apart.
    struct Row
    {
        const char *mCase;
        std::function<void(PqxFixtureField &)> mFields;
        std::function<void(KPqxCharacter &)> mCheck;
    };
    // "VALUE0" is preferred to "VALUE": with 9 and 2.5 present the first case takes 2.5, and the
    // second uses "VALUE" because nothing else is there. The last letter of "HipsTOffsetY" picks
    // the component, so (1, 2, 3) becomes (1, 2.5, 3).
    const Row cRows[] = {
        {"one vector component from VALUE0",
         [](PqxFixtureField &p) { p.Field("NAME").String("HipsTOffsetY"); p.Field("VALUE").Double(9); p.Field("VALUE0").Double(2.5); },
         [](KPqxCharacter &c) { EXPECT_EQ(VectorOfProperty(c, "HipsTOffset"), (pqxDouble3{{1, 2.5, 3}})); }},
        {"VALUE without VALUE0",
         [](PqxFixtureField &p) { p.Field("NAME").String("HipsTOffsetX"); p.Field("VALUE").Double(3); },
         [](KPqxCharacter &c) { EXPECT_EQ(VectorOfProperty(c, "HipsTOffset"), (pqxDouble3{{3, 2, 3}})); }},
        {"an integer truncated, its limits set",
         [](PqxFixtureField &p) { p.Field("NAME").String("PullIterationCount"); p.Field("VALUE0").Double(2.9); p.Field("MIN").Double(1); p.Field("MAX").Double(50); },
         [](KPqxCharacter &c) {
             // 2.9 becomes 2 and the case below turns -2.9 into -2, so the value is cut and
             // neither rounded nor floored. A number as large as 1e300 must be held at INT_MAX,
             // since converting it directly to int is undefined in C++.
             EXPECT_EQ(IntOfProperty(c, "PullIterationCount"), 2);
             EXPECT_DOUBLE_EQ(c.FindProperty("PullIterationCount").GetMinLimit(), 1.0);
             EXPECT_DOUBLE_EQ(c.FindProperty("PullIterationCount").GetMaxLimit(), 50.0);
         }},
        {"a negative integer truncated toward zero",
         [](PqxFixtureField &p) { p.Field("NAME").String("PullIterationCount"); p.Field("VALUE0").Double(-2.9); },
         [](KPqxCharacter &c) { EXPECT_EQ(IntOfProperty(c, "PullIterationCount"), -2); }},
        {"an integer beyond the range held at its end",
         [](PqxFixtureField &p) { p.Field("NAME").String("PullIterationCount"); p.Field("VALUE0").Double(1e300); },
         [](KPqxCharacter &c) { EXPECT_EQ(IntOfProperty(c, "PullIterationCount"), INT_MAX); }},
        {"an enumeration truncated, its limits set whatever the type",
         [](PqxFixtureField &p) { p.Field("NAME").String("Posture"); p.Field("VALUE0").Double(1.7); p.Field("MIN").Double(-1); p.Field("MAX").Double(2); },
         [](KPqxCharacter &c) {
             // 1.7 is cut to 1, as for integers. "MIN" and "MAX" go to the limits of the property
             // even though it is an enumeration.
             EXPECT_EQ(IntOfProperty(c, "Posture", ePqxEnum), 1);
             EXPECT_DOUBLE_EQ(c.FindProperty("Posture").GetMinLimit(), -1.0);
             EXPECT_DOUBLE_EQ(c.FindProperty("Posture").GetMaxLimit(), 2.0);
         }},
        {"a number and an enumeration mode",
         [](PqxFixtureField &p) { p.Field("NAME").String("ScaleCompensation"); p.Field("VALUE0").Double(120); p.Field("MODE").Int(2); },
         [](KPqxCharacter &c) {
             EXPECT_DOUBLE_EQ(NumberOfProperty(c, "ScaleCompensation"), 120.0);
             EXPECT_EQ(IntOfProperty(c, "ScaleCompensationMode", ePqxEnum), 2);
         }},
        {"a bool mode is MODE 1 only",
         [](PqxFixtureField &p) { p.Field("NAME").String("LeftUpLegRoll"); p.Field("VALUE0").Double(0.25); p.Field("MODE").Int(2); },
         [](KPqxCharacter &c) {
             // The mode was on before reading, so false shows that "MODE" 2 was taken as off and
             // not passed over. For an enumeration, as in the case above, the same 2 is kept as a
             // value.
             EXPECT_DOUBLE_EQ(NumberOfProperty(c, "LeftUpLegRoll"), 0.25);
             EXPECT_FALSE(FlagOfProperty(c, "LeftUpLegRollMode"));
         }},
        // Every bool value property of the table is also its row's mode property, which is set
        // after the value and so decides.
        {"a bool value and mode",
         [](PqxFixtureField &p) { p.Field("NAME").String("FloorContact"); p.Field("VALUE0").Double(0.5); p.Field("MODE").Int(1); },
         [](KPqxCharacter &c) { EXPECT_TRUE(FlagOfProperty(c, "FootFloorContact")); }},
        {"a bool mode other than 1 after a true value",
         [](PqxFixtureField &p) { p.Field("NAME").String("FloorContact"); p.Field("VALUE0").Double(0.5); p.Field("MODE").Int(0); },
         [](KPqxCharacter &c) { EXPECT_FALSE(FlagOfProperty(c, "FootFloorContact")); }},
        {"a mode-only row",
         [](PqxFixtureField &p) { p.Field("NAME").String("Mirror"); p.Field("VALUE0").Double(5); p.Field("MODE").Int(1); },
         [](KPqxCharacter &c) { EXPECT_TRUE(FlagOfProperty(c, "MirrorMode")); }},
    };
    // One record is written per case and in the order of the table, because the characters come
    // back in record order and are matched to the cases by position. The two extra records must
    // therefore stay last.
    for (const Row &lRow : cRows)
        lRow.mFields(Rec().Field("PARAM"));
    // A name outside the table, and the default name, change nothing.
    Rec().Field("PARAM").Field("NAME").String("NoSuchParameter");
    // This record has no "NAME", so the reader works with its default name. The "MODE" of 1 is
    // there to show that nothing is switched on by it.
    Rec().Field("PARAM").Field("MODE").Int(1);
    const size_t lRows = std::size(cRows);
    ReadEach<KPqxReaderNative5, KPqxCharacter>(
        [](KPqxReaderNative5 &r, KPqxCharacter &c) {
            Prepare(c);
            r.ReadCharacterFilterSet(&c);
        },
        [&](KPqxReaderNative5 &, const std::vector<KPqxCharacter *> &pCharacters) {
            ASSERT_EQ(pCharacters.size(), lRows + 2);
            for (size_t i = 0; i < lRows; ++i) {
                SCOPED_TRACE(cRows[i].mCase);
                cRows[i].mCheck(*pCharacters[i]);
            }
            KPqxCharacter *lFresh = KPqxCharacter::Create(mManager, "fresh");
            // The character to compare with needs the same preparation, or the offset and the roll
            // mode would differ although the reader had changed nothing.
            Prepare(*lFresh);
            for (size_t i = lRows; i < pCharacters.size(); ++i) {
                // The table has no count here: the walk ends at the first index that gives an
                // invalid property. Properties of reference type are left out of the comparison.
                for (int r = 0; lFresh->GetTableProperty(r).IsValid(); ++r) {
                    const KPqxProperty lExpected = lFresh->GetTableProperty(r);
                    if (lExpected.GetPropertyDataType().GetType() != ePqxReference) {
                        EXPECT_TRUE(pCharacters[i]->GetTableProperty(r).CompareValue(lExpected))
                            << lExpected.GetName().BufferConst();
                    }
                }
            }
            lFresh->Destroy();
        });
}

/// Control set blocks, one per record, each read into the control set of a fresh character
/// whose effector 0 holds "Hips" hidden and rotation-active, type 5 and both locks on; the
/// model table holds "Hips" and "LeftHand".
class PqxControlSets5 : public RecordsFixture
{
protected:
    // The two nodes are created through the manager that the base class provides, so the base has
    // to be initialised first. They are also what the checks compare the links with.
    PqxControlSets5()
        : RecordsFixture(5800)
        , mHips(KPqxNode::Create(mManager, "Hips"))
        , mLeftHand(KPqxNode::Create(mManager, "LeftHand"))
    {
    }

    // Each set is filled before the reader runs, so a check can tell a value that was read from
    // one that was left alone. The last callback enters the two models under their bare names, and
    // records may still write them with "Model::".
    void ReadSets(const std::function<void(const std::vector<KPqxCharacter *> &)> &pCheck)
    {
        ReadEach<KPqxReaderNative5, KPqxCharacter>(
            [&](KPqxReaderNative5 &r, KPqxCharacter &c) {
                KPqxControlSet &lSet = c.GetControlSet();
                // The translation flag is not set here and keeps its default, while show and
                // rotation are turned away from each other so that a mix-up of the flags is
                // noticed.
                KPqxControlSetEffector lEffector;
                lEffector.mNode = mHips;
                lEffector.mShow = false;
                lEffector.mRotationActive = true;
                lSet.SetEffector(eHipsEffector, lEffector);
                lSet.SetType(5);
                lSet.SetLockTransform(true);
                lSet.SetLockPick(true);
                r.ReadControlSet(&lSet);
            },
            [&](KPqxReaderNative5 &, const std::vector<KPqxCharacter *> &pCharacters) { pCheck(pCharacters); },
            [&](KPqxReaderNative5 &r) {
                r.mObjectTable.Add("Hips", mHips);
                r.mObjectTable.Add("LeftHand", mLeftHand);
            });
    }

    KPqxNode *mHips;
    KPqxNode *mLeftHand;
};

// A null name leaves the "NAME" field out altogether, which is not the same as an empty one. The
// record is returned so that flags can be added to it.
PqxFixtureField &EffectorLink(PqxFixtureField &pBlock, const char *pName, const char *pModel)
{
    PqxFixtureField &lRecord = pBlock.Field("LINK");
    if (pName)
        lRecord.Field("NAME").String(pName);
    lRecord.Field("MODEL").String(pModel);
    return lRecord;
}

TEST_F(PqxControlSets5, TypeLocksLinksAndEffectors)
{
    PqxFixtureField &lFull = Rec();
    // Each of these three values differs from what the set holds before reading, type 5 and both
    // locks on, so none of them can pass by being ignored.
    lFull.Field("TYPE").Int(3);
    lFull.Field("LOCK_XFORM").Int(0);
    lFull.Field("LOCK_PICK").Int(0);
    PqxFixtureField &lReference = lFull.Field("REFERENCE");
    lReference.Field("MODEL").String("Model::Hips");
    lReference.Field("NAME").String("Ref");
    PqxFixtureField &lBase = lFull.Field("BASE");
    // The three links differ in what they offer: "LeftHand" has a model that is known, "Head" has
    // a name only, and "Spine" has a model that is not in the table and no name. The first two are
    // stored, as links 14 and 20, and the third is not.
    lBase.Field("LINK").String("LeftHand").Field("MODEL").String("LeftHand");
    lBase.Field("LINK").String("Head").Field("NAME").String("only a name");
    lBase.Field("LINK").String("Spine").Field("MODEL").String("Ghost");
    PqxFixtureField &lEffectors = lFull.Field("EFFECTOR");
    // An effector needs a model that can be found: "Ghost" is unknown and the right wrist has an
    // empty name, so both stay unset. The record without a name comes before the one for the hips,
    // whose model is the one that must remain.
    EffectorLink(lEffectors, "LeftWristEffector", "Ghost");
    EffectorLink(lEffectors, nullptr, "Hips");
    EffectorLink(lEffectors, "RightWristEffector", "");
    EffectorLink(lEffectors, "HipsEffector", "Model::LeftHand").Field("TACTIVE").Int(1);
    // The number in the field name selects the auxiliary slot, here 1. The left wrist gets an
    // auxiliary node although its main effector was not set above, so the two do not depend on
    // each other.
    PqxFixtureField &lAuxiliary = lFull.Field("EFFECTOR_AUX1");
    EffectorLink(lAuxiliary, "LeftWristEffector", "Model::LeftHand");
    EffectorLink(lAuxiliary, "NoEffector", "Hips");
    // An empty block keeps what the set had.
    Rec().Field("VERSION").Int(100);
    ReadSets([&](const std::vector<KPqxCharacter *> &pCharacters) {
        ASSERT_EQ(pCharacters.size(), 2u);
        const KPqxControlSet &lSet = pCharacters[0]->GetControlSet();
        EXPECT_EQ(lSet.GetType(), 3);
        EXPECT_FALSE(lSet.GetLockTransform());
        EXPECT_FALSE(lSet.GetLockPick());
        KPqxControlSetLink lLink;
        ASSERT_TRUE(lSet.GetControlSetLink(67, &lLink));
        EXPECT_EQ(lLink.mNode, mHips);
        EXPECT_EQ(lLink.mName, "Ref");
        ASSERT_TRUE(lSet.GetControlSetLink(14, &lLink));
        EXPECT_EQ(lLink.mNode, mLeftHand);
        ASSERT_TRUE(lSet.GetControlSetLink(20, &lLink));
        // A link may exist with a null node when only its name was given. Code that uses it must
        // test the node and not rely on the link being there.
        EXPECT_EQ(lLink.mNode, nullptr);
        EXPECT_EQ(lLink.mName, "only a name");
        EXPECT_FALSE(lSet.GetControlSetLink(9)) << "a model not read and no name leave the link";
        EXPECT_FALSE(lSet.GetEffector(eLeftWristEffector));
        EXPECT_FALSE(lSet.GetEffector(eRightWristEffector));
        KPqxControlSetEffector lHips;
        ASSERT_TRUE(lSet.GetEffector(eHipsEffector, &lHips));
        // The node that the set held before, "Hips", has been replaced by the one in the record,
        // while the flags are merged with the old ones.
        EXPECT_EQ(lHips.mNode, mLeftHand);
        // Flags the record lacks keep their current values.
        EXPECT_FALSE(lHips.mShow);
        EXPECT_TRUE(lHips.mTranslationActive);
        EXPECT_TRUE(lHips.mRotationActive);
        EXPECT_FALSE(lHips.mCandidateTranslationActive);
        KPqxNode *lAux = nullptr;
        // The last argument asks for auxiliary slot 1, the one filled by "EFFECTOR_AUX1".
        ASSERT_TRUE(lSet.GetEffectorAux(eLeftWristEffector, &lAux, 1));
        EXPECT_EQ(lAux, mLeftHand);
        // The second record holds nothing but a version, so everything the set had before must
        // still be there: the type, both locks and the hips effector with its first node.
        const KPqxControlSet &lKept = pCharacters[1]->GetControlSet();
        EXPECT_EQ(lKept.GetType(), 5);
        EXPECT_TRUE(lKept.GetLockTransform());
        EXPECT_TRUE(lKept.GetLockPick());
        ASSERT_TRUE(lKept.GetEffector(eHipsEffector, &lHips));
        EXPECT_EQ(lHips.mNode, mHips);
    });
}

} // namespace
} // namespace pqxsdk_2012_0::test
