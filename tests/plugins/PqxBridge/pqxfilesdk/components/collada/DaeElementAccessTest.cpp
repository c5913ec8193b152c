// Finding elements, reading attributes, ids and references of a COLLADA tree; units, object
// names and ids, layer element kinds and messages; and the element wrappers with their caches.
// Every string taken from libxml2 is given back (the counting handlers balance).
#include "collada/DaeAnimationElement.h"
#include "collada/DaeAttributes.h"
#include "collada/DaeMessages.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeObjects.h"
#include "collada/DaeUnits.h"
#include "collada/DaeWrappers.h"

#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pqx_dae_element_access_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Parses small COLLADA texts in memory and checks what the tree helpers return for found, missing,
// empty and null input. Tests that need a tree build their own, so no document passes from one
// test to the next. Many checks go through tables of cases, and collected nodes are compared as
// lists of ids. When a test ends, the fixture compares the number of memory blocks with the number
// at set-up, so a helper that keeps a string fails even if its result was right. Tests whose SDK
// objects outlive the body switch that last check off.
class DaeElementAccess : public PqxFormatFixture
{
protected:
    // Runs after the test body has returned, so its local documents, strings and wrappers are
    // already destroyed and only blocks still held are counted.
    void TearDown() override
    {
        if (mBalanced) {
            EXPECT_EQ(BlocksSinceSetUp(), 0) << "every block taken is given back";
        }
    }

    /// The "id" of each collected node, "-" for one without.
    static std::vector<std::string> IdsOf(const KPqxArray<void *> &pNodes)
    {
        std::vector<std::string> lIds;
        for (int i = 0; i < pNodes.GetCount(); ++i) {
            // The array holds untyped pointers, so the cast is right only for arrays filled with
            // XML nodes, as the collect helpers do.
            const KString lId = DaeGetAttribute(static_cast<xmlNode *>(pNodes[i]), "id");
            // An id that is present but empty also gives "-", because both cases read as an empty
            // string.
            lIds.emplace_back(lId.IsEmpty() ? "-" : lId.BufferConst());
        }
        return lIds;
    }

    /// Tests that leave SDK objects alive until the manager ends clear this.
    bool mBalanced = true;
};

// Built to trip loose matching: "technique" also occurs in a comment, as bare text and as the
// start of technique_common. One item has no id, and another item is nested inside "three" to tell
// a search of children from a search of descendants.
const char *const cDaeNavigationDocument = R"(<root>
  <!-- technique -->
  <technique_common><accessor id="acc"/></technique_common>
  technique
  <technique profile="A" id="tA"/>
  <technique id="tNone"/>
  <item id="one"/><item/>
  <item id="three"><item id="nested"><deep id="d"/></item></item>
  <last id="z"/>
</root>)";

TEST_F(DaeElementAccess, NavigationFindsElementsByExactName)
{
    const DaeDocument lDocument = ParseDaeText(cDaeNavigationDocument);
    xmlNode *lRoot = DaeRootOf(lDocument);
    ASSERT_NE(lRoot, nullptr);

    xmlNode *lTechnique = DaeFindChild(lRoot, "technique");
    ASSERT_NE(lTechnique, nullptr) << "comments and text are passed over";
    EXPECT_EQ(DaeGetAttribute(lTechnique, "id"), "tA") << "never technique_common";
    // Passing the previous hit resumes the search behind it, so a loop over equal names visits tA,
    // then tNone, and ends on null.
    xmlNode *lSecond = DaeFindChild(lRoot, "technique", lTechnique);
    EXPECT_EQ(DaeGetAttribute(lSecond, "id"), "tNone");
    EXPECT_EQ(DaeFindChild(lRoot, "technique", lSecond), nullptr);
    xmlNode *lLast = DaeFindChild(lRoot, "last");
    EXPECT_EQ(DaeFindChild(lRoot, "last", lLast), nullptr) << "nothing after the last child";
    EXPECT_EQ(DaeFindChild(lRoot, "tech"), nullptr);

    EXPECT_EQ(DaeGetAttribute(DaeFindChildByAttribute(lRoot, "id", "three"), "id"), "three");
    // Asking for an empty value also matches an absent attribute. technique_common has no id and
    // stands before the bare item, so it wins.
    EXPECT_EQ(DaeFindChildByAttribute(lRoot, "id", "", ""), DaeFindChild(lRoot, "technique_common"))
        << "the first child without id";
    EXPECT_EQ(DaeFindChildByAttribute(lRoot, "id", "nested"), nullptr) << "children only";

    // The accessor is reached through technique_common, not as a direct child of the element
    // given. The "last" element has no children, so the next lookup ends in null.
    EXPECT_EQ(DaeGetAttribute(DaeFindCommonAccessor(lRoot), "id"), "acc");
    EXPECT_EQ(DaeFindCommonAccessor(lLast), nullptr);
    EXPECT_EQ(DaeFindTechnique(lRoot, "A"), lTechnique);
    // tA comes first in the document but has profile "A", so the search must go past it to tNone.
    EXPECT_EQ(DaeFindTechnique(lRoot, ""), lSecond) << "a missing profile reads as empty";
    EXPECT_EQ(DaeFindTechnique(lRoot, "B"), nullptr);

    KPqxArray<void *> lNodes;
    DaeCollectChildren(lRoot, "item", lNodes);
    EXPECT_EQ(IdsOf(lNodes), (std::vector<std::string>{"one", "-", "three"}));
    // Cleared before reuse so that the next comparison sees the nodes of one call only.
    lNodes.Clear();
    DaeCollectDescendants(lRoot, "item", lNodes);
    EXPECT_EQ(IdsOf(lNodes), (std::vector<std::string>{"one", "-", "three", "nested"})) << "pre-order";
    lNodes.Clear();
    DaeCollectDescendants(lRoot, "deep", lNodes);
    EXPECT_EQ(IdsOf(lNodes), (std::vector<std::string>{"d"}));
    lNodes.Clear();
    // The names are given as last, item, technique, yet the nodes come back in document order: a
    // single pass over the children tests each against the whole list, and the order of the list
    // has no effect.
    DaeCollectChildrenNamedIn(lRoot, {KString("last"), KString("item"), KString("technique")}, lNodes);
    EXPECT_EQ(IdsOf(lNodes), (std::vector<std::string>{"tA", "tNone", "one", "-", "three", "z"}));
    lNodes.Clear();
    DaeCollectDescendants(lLast, "last", lNodes);
    EXPECT_EQ(lNodes.GetCount(), 0) << "the node itself is not below itself";

    // A null element finds nothing and appends nothing.
    EXPECT_EQ(DaeFindChild(nullptr, "item"), nullptr);
    EXPECT_EQ(DaeFindChild(lRoot, nullptr), nullptr);
    EXPECT_EQ(DaeFindChildByAttribute(nullptr, "id", ""), nullptr);
    EXPECT_EQ(DaeFindCommonAccessor(nullptr), nullptr);
    EXPECT_EQ(DaeFindTechnique(nullptr, ""), nullptr);
    // The array is still empty from the check above, so one count after the three calls covers
    // them all.
    DaeCollectChildren(nullptr, "item", lNodes);
    DaeCollectDescendants(nullptr, "item", lNodes);
    DaeCollectChildrenNamedIn(nullptr, {KString("item")}, lNodes);
    EXPECT_EQ(lNodes.GetCount(), 0);
}

TEST_F(DaeElementAccess, DescendantsStayOutOfEntityDeclarations)
{
    // An unexpanded entity reference points into the declaration, outside the element.
    const DaeDocument lDocument = ParseDaeText("<!DOCTYPE r [<!ENTITY e '<item id=\"inner\"/>'>]>"
                                               "<r><a>&e;</a><item id=\"after\"/></r>");
    xmlNode *lRoot = DaeRootOf(lDocument);
    ASSERT_NE(lRoot, nullptr);
    KPqxArray<void *> lNodes;
    // The element "a" holds only an entity reference node, whose children pointer libxml2 aims at
    // the declaration. A walk that followed it would report "inner", or climb back through the
    // declaration's parents and never return to "a".
    DaeCollectDescendants(DaeFindChild(lRoot, "a"), "item", lNodes);
    EXPECT_EQ(lNodes.GetCount(), 0);
    // The walk from the root must step over the reference and carry on, so "after" is found and
    // "inner" is not.
    DaeCollectDescendants(lRoot, "item", lNodes);
    EXPECT_EQ(IdsOf(lNodes), (std::vector<std::string>{"after"}));
}

TEST_F(DaeElementAccess, AttributesReadAsEmptyWhenAbsent)
{
    const DaeDocument lDocument = ParseDaeText(R"(<e name="box" empty="" d=" 2.5x" i="-7" bad="q"/>)");
    xmlNode *lElement = DaeRootOf(lDocument);
    ASSERT_NE(lElement, nullptr);
    EXPECT_EQ(DaeGetAttribute(lElement, "name"), "box");
    EXPECT_EQ(DaeGetAttribute(lElement, "none"), "");
    EXPECT_EQ(DaeGetAttribute(lElement, nullptr), "");
    EXPECT_EQ(DaeGetAttribute(nullptr, "name"), "");
    EXPECT_TRUE(DaeAttributeEquals(lElement, "name", "box"));
    EXPECT_FALSE(DaeAttributeEquals(lElement, "name", "Box"));
    // Here an empty attribute and an absent one differ, although DaeGetAttribute returns an empty
    // string for both. Code that must tell them apart needs this comparison.
    EXPECT_TRUE(DaeAttributeEquals(lElement, "empty", ""));
    EXPECT_FALSE(DaeAttributeEquals(lElement, "none", ""));
    EXPECT_FALSE(DaeAttributeEquals(nullptr, "name", "box"));

    // The 9 is a marker: it shows whether a call wrote to the variable or left it alone.
    double lDouble = 9;
    // The value " 2.5x" reads as 2.5: the leading blank is skipped and reading stops at the first
    // character that is no part of the number.
    EXPECT_TRUE(DaeGetDoubleAttribute(lElement, "d", lDouble));
    EXPECT_EQ(lDouble, 2.5);
    // The return value tells whether the attribute exists, not whether it holds a number. "q"
    // therefore gives true and 0, while an absent attribute gives false and keeps the caller's
    // default.
    EXPECT_TRUE(DaeGetDoubleAttribute(lElement, "bad", lDouble));
    EXPECT_EQ(lDouble, 0) << "present without a number";
    lDouble = 9;
    EXPECT_FALSE(DaeGetDoubleAttribute(lElement, "none", lDouble));
    EXPECT_FALSE(DaeGetDoubleAttribute(nullptr, "d", lDouble));
    EXPECT_EQ(lDouble, 9);
    int lInt = 9;
    EXPECT_TRUE(DaeGetIntAttribute(lElement, "i", lInt));
    EXPECT_EQ(lInt, -7);
    lInt = 9;
    EXPECT_FALSE(DaeGetIntAttribute(lElement, "none", lInt));
    EXPECT_EQ(lInt, 9);

    KString lName("kept");
    // A null element leaves the caller's string as it was instead of emptying it.
    DaeGetElementName(nullptr, lName);
    EXPECT_EQ(lName, "kept");
    DaeGetElementName(lElement, lName);
    EXPECT_EQ(lName, "e");
}

TEST_F(DaeElementAccess, IdsComeFromTheTextAfterTheFirstHash)
{
    struct IdCase
    {
        const char *mElement;
        // The three readers share this signature, so one table can run them all.
        KString (*mRead)(const xmlNode *);
        const char *mId;
    };
    // Targets differ from the other two: without a hash the whole text is the id, so
    // "node1/translate.X" stays intact. A url or source without a hash gives an empty id. Only the
    // first hash is cut at, so "#a#b" gives "a#b".
    const IdCase lCases[] = {
        {R"(<c target="node1/translate.X"/>)", &DaeGetTargetId, "node1/translate.X"},
        {R"(<c target="#cam"/>)", &DaeGetTargetId, "cam"},
        {R"(<c target=""/>)", &DaeGetTargetId, ""},
        {R"(<c/>)", &DaeGetTargetId, ""},
        {R"(<c url="cam"/>)", &DaeGetUrlId, ""},
        {R"(<c url="#a#b"/>)", &DaeGetUrlId, "a#b"},
        {R"(<c url="#"/>)", &DaeGetUrlId, ""},
        {R"(<c/>)", &DaeGetUrlId, ""},
        {R"(<c source="src"/>)", &DaeGetSourceId, ""},
        {R"(<c source="#s#t"/>)", &DaeGetSourceId, "s#t"},
        {R"(<c source=""/>)", &DaeGetSourceId, ""},
    };
    for (const IdCase &lCase : lCases) {
        const DaeDocument lDocument = ParseDaeText(lCase.mElement);
        ASSERT_NE(DaeRootOf(lDocument), nullptr) << lCase.mElement;
        EXPECT_EQ(lCase.mRead(DaeRootOf(lDocument)), lCase.mId) << lCase.mElement;
    }
    EXPECT_EQ(DaeGetTargetId(nullptr), "");
    EXPECT_EQ(DaeGetUrlId(nullptr), "");
    EXPECT_EQ(DaeMakeUrl("x"), "#x");
    EXPECT_EQ(DaeMakeUrl(""), "#");
}

TEST_F(DaeElementAccess, UrlEscapesDecodeOnlyWhenWellFormed)
{
    struct EscapeCase
    {
        const char *mText;
        const char *mDecoded;
    };
    // One bad escape empties the whole result: "a%2" gives "", not "a". An escape needs exactly
    // two hex digits, so blanks and signs, which number-parsing functions often accept, are
    // refused, as is a zero byte. Decoding runs once, so "100%25" ends as "100%". Bytes are not
    // checked as UTF-8: "%e9" gives the single byte.
    const EscapeCase lCases[] = {
        {"a%20b", "a b"},
        {"C|/My%20Dir/x.png", "C|/My Dir/x.png"},
        {"%41%42", "AB"},
        {"%e9t%C3%A9", "\xe9t\xc3\xa9"},
        {"100%25", "100%"},
        {"a%2", ""},
        {"%", ""},
        {"%zz", ""},
        {"% 1", ""},
        {"%+1", ""},
        {"%-1", ""},
        {"%1g", ""},
        {"%00", ""},
        {"no escapes", "no escapes"},
        {"", ""},
    };
    for (const EscapeCase &lCase : lCases)
        EXPECT_EQ(DaeUrlDecode(lCase.mText), lCase.mDecoded) << lCase.mText;
}

TEST_F(DaeElementAccess, UnitsScaleMetresToCentimetres)
{
    struct UnitCase
    {
        const char *mElement;
        double mScaleFactor;
    };
    // The factor is the meter value times 100, so 0.0254 gives 2.54. A missing attribute counts as
    // one metre and gives 100, whereas an empty one reads as 0 and gives 0.
    const UnitCase lCases[] = {
        {R"(<unit meter="0.01"/>)", 1.0},
        {R"(<unit/>)", 100.0},
        {R"(<unit meter=""/>)", 0.0},
        {R"(<unit meter="0.0254" name="inch"/>)", 2.54},
    };
    for (const UnitCase &lCase : lCases) {
        const DaeDocument lDocument = ParseDaeText(lCase.mElement);
        // Starting from 7 and 7 shows that both the factor and the multiplier are overwritten.
        KPqxSystemUnit lUnit(7, 7);
        DaeReadUnit(lUnit, DaeRootOf(lDocument));
        EXPECT_DOUBLE_EQ(lUnit.GetScaleFactor(), lCase.mScaleFactor) << lCase.mElement;
        EXPECT_EQ(lUnit.GetMultiplier(), 1.0) << lCase.mElement;
    }
    KPqxSystemUnit lUnit(7, 7);
    DaeReadUnit(lUnit, nullptr);
    EXPECT_EQ(lUnit.GetScaleFactor(), 100.0);

    // The argument is in metres, so 2.54 becomes 254 centimetres.
    KPqxSystemUnit *lMade = DaeMakeUnit(2.54);
    ASSERT_NE(lMade, nullptr);
    EXPECT_DOUBLE_EQ(lMade->GetScaleFactor(), 254.0);
    EXPECT_EQ(lMade->GetMultiplier(), 1.0);
    // The caller owns the unit and must delete it, or the block count at the end is off.
    KPqxDelete(lMade);
    // Makes allocations fail until it is reset, so the null result here comes from lack of memory.
    Counts().mFail = true;
    EXPECT_EQ(DaeMakeUnit(2.54), nullptr);
    Counts().mFail = false;
}

TEST_F(DaeElementAccess, ObjectsKeepTheirIdInOneStringProperty)
{
    mBalanced = false;
    TestThing *lThing = MakeThing("");
    ASSERT_NE(lThing, nullptr);
    // Walks the whole property list, because a lookup by name would not reveal a second property
    // with the same name.
    const auto lIdProperties = [lThing] {
        int lCount = 0;
        for (KPqxProperty p = lThing->GetFirstProperty(); p.IsValid(); p = lThing->GetNextProperty(p))
            lCount += std::string(p.GetName()) == "COLLADA_ID";
        return lCount;
    };

    // With an empty name the id serves as the name too.
    DaeSetObjectNameAndId(lThing, "", "box");
    EXPECT_STREQ(lThing->GetName(), "box");
    KPqxProperty lId = lThing->FindProperty("COLLADA_ID");
    ASSERT_TRUE(lId.IsValid());
    EXPECT_TRUE(lId.GetPropertyDataType() == DTKString);
    EXPECT_EQ(lId.Get<KString>(ePqxString), "box");

    DaeSetObjectNameAndId(lThing, "Box", "b2");
    EXPECT_STREQ(lThing->GetName(), "Box");
    EXPECT_EQ(lThing->FindProperty("COLLADA_ID").Get<KString>(ePqxString), "b2");
    EXPECT_EQ(lIdProperties(), 1) << "the property is reused";

    TestThing *lPlain = MakeThing("plain");
    DaeSetObjectNameAndId(lPlain, "named", "");
    EXPECT_STREQ(lPlain->GetName(), "named");
    EXPECT_FALSE(lPlain->FindProperty("COLLADA_ID").IsValid()) << "an empty id sets no property";
    DaeSetObjectNameAndId(nullptr, "x", "y");
}

TEST_F(DaeElementAccess, SemanticsGiveLayerElementKinds)
{
    struct SemanticCase
    {
        const char *mSemantic;
        int mType;
        int mComponents;
    };
    // Matching is exact and depends on case: "TANGENT" and "normal" are not recognised, so their
    // rows expect the starting values.
    const SemanticCase lCases[] = {
        {"NORMAL", 1, 3}, {"COLOR", 7, 3},      {"UV", 6, 2},          {"TEXCOORD", 6, 2},
        {"TEXTANGENT", 3, 3}, {"TEXBINORMAL", 2, 3}, {"TANGENT", -1, -2}, {"normal", -1, -2},
    };
    for (const SemanticCase &lCase : lCases) {
        // The two unlike starting values show that an unknown semantic writes neither field.
        // Callers must set their own defaults first.
        DaeLayerElementKind lKind{-1, -2};
        DaeSemanticToLayerElement(lKind, lCase.mSemantic);
        EXPECT_EQ(lKind.mLayerElementType, lCase.mType) << lCase.mSemantic;
        EXPECT_EQ(lKind.mComponentCount, lCase.mComponents) << lCase.mSemantic;
    }
}

TEST_F(DaeElementAccess, MessagesGoOnceUnderTheFileEntry)
{
    mBalanced = false;
    ASSERT_NE(mNotification, nullptr);
    DaeReportError(mManager, "x");
    DaeReportError(mManager, "x");
    // The same text as a warning is kept, since the prefix makes it a different message. Only the
    // repeated error is dropped.
    DaeReportWarning(mManager, "x");
    EXPECT_EQ(DetailsOf(KPqxUserNotification::eReadingOrWritingFile),
              (std::vector<std::string>{"ERROR: x", "Warning: x"}));
    EXPECT_STREQ(mNotification->GetEntryTitle(6), "Reading or writing file.");
    EXPECT_TRUE(mNotification->IsRaised(6));

    // With the notification gone, reporting must do nothing, and it must not bring a new one into
    // being. A null manager is accepted as well.
    mManager->DestroyUserNotification();
    DaeReportError(mManager, "dropped");
    DaeReportWarning(nullptr, "dropped");
    EXPECT_EQ(mManager->GetUserNotification(), nullptr);
}

TEST_F(DaeElementAccess, WrappersReadIdAndUnitOnceAndGiveEverythingBack)
{
    const DaeDocument lDocument = ParseDaeText(R"(<r><a id="first"/><b><asset><unit meter="0.5"/></asset></b>
                                                  <c><asset/></c><t> 1 2 </t></r>)");
    xmlNode *lRoot = DaeRootOf(lDocument);
    ASSERT_NE(lRoot, nullptr);
    {
        DaeElement lElement;
        EXPECT_EQ(lElement.GetId(), "") << "no element";
        EXPECT_EQ(lElement.GetUnit(), nullptr);
        DaeAnimationElement lAnimation;
        lAnimation.SetElement(DaeFindChild(lRoot, "a"));
        EXPECT_EQ(lAnimation.GetId(), "first");
        // Changes the tree behind the wrapper's back. The old id still comes out, so edits to an
        // id after the first GetId are not seen through that wrapper.
        xmlSetProp(DaeFindChild(lRoot, "a"), BAD_CAST "id", BAD_CAST "changed");
        EXPECT_EQ(lAnimation.GetId(), "first") << "kept from the first call";
        EXPECT_EQ(lAnimation.GetUnit(), nullptr);
        EXPECT_EQ(lAnimation.mKeyCount, 0);
        EXPECT_EQ(lAnimation.mKeyTimes, nullptr);
        EXPECT_EQ(lAnimation.mOutputs.mArray, nullptr);
        EXPECT_EQ(lAnimation.mInterpolations.mArray, nullptr);
        EXPECT_EQ(lAnimation.mOutTangents.mValuesPerKey, 0);
        lAnimation.mOutputs.mValuesPerKey = 3;
        EXPECT_EQ(lAnimation.GetOutputValuesPerKey(), 3);

        DaeElement lWithUnit;
        lWithUnit.SetElement(DaeFindChild(lRoot, "c"));
        EXPECT_EQ(lWithUnit.GetUnit(), nullptr) << "an asset without unit";
        // The failed lookup on "c" was not remembered, so the wrapper searches again on its new
        // element and finds 0.5 metres, a factor of 50.
        lWithUnit.SetElement(DaeFindChild(lRoot, "b"));
        const KPqxSystemUnit *lUnit = lWithUnit.GetUnit();
        ASSERT_NE(lUnit, nullptr) << "looked for again";
        EXPECT_EQ(lUnit->GetScaleFactor(), 50.0);
        EXPECT_EQ(lUnit->GetMultiplier(), 1.0);
        // Setting another element does not drop a unit already found: "c" has none, yet the unit
        // of "b" is returned. To read another element's unit, use a fresh wrapper.
        lWithUnit.SetElement(DaeFindChild(lRoot, "c"));
        EXPECT_EQ(lWithUnit.GetUnit(), lUnit) << "kept once found";
        EXPECT_EQ(lWithUnit.GetId(), "");

        // The text is kept with its outer blanks, and the cursor starts at its first character.
        const DaeText lText(DaeFindChild(lRoot, "t"));
        ASSERT_NE(lText.GetText(), nullptr);
        EXPECT_STREQ(lText.GetText(), " 1 2 ");
        EXPECT_EQ(lText.GetCursor(), lText.GetText());
        const DaeText lNoText(nullptr);
        EXPECT_EQ(lNoText.GetText(), nullptr);
        EXPECT_EQ(DaeText().GetCursor(), nullptr);
    }

    // Without memory nothing is kept and nothing is written through a null cache.
    DaeElement lStarved;
    lStarved.SetElement(DaeFindChild(lRoot, "b"));
    Counts().mFail = true;
    EXPECT_EQ(lStarved.GetId(), "");
    EXPECT_EQ(lStarved.GetUnit(), nullptr);
    Counts().mFail = false;
    // A failed allocation is not stored as "no unit", so the same wrapper succeeds on the next
    // call.
    EXPECT_EQ(lStarved.GetUnit()->GetScaleFactor(), 50.0) << "found once memory is back";
}

} // namespace pqx_dae_element_access_test
