// Class templates: made from the Definitions section's property templates,
// owned by the map, and applied to new objects of exactly their class.
#include "DefinitionsFixture.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxClassTemplates.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"

namespace pqxsdk_2012_0::test {
namespace {

using PqxClassTemplates = DefinitionsFixture;

// Template values are written as doubles throughout these tests, so the expectations read them
// back as doubles too, whatever number-like type the property itself has.
double Number(const KPqxProperty &pProperty)
{
    return pProperty.Get<double>(ePqxDouble);
}

// Runs ReadDefinitions in four rounds, versions 7100 and 6100 each as binary and as text, and
// expects the same result from both reader classes: one template, keyed by its class, that neither
// the manager's object count nor the scene shows.
TEST_F(PqxClassTemplates, ATemplateIsAnUnlistedObjectOfItsClass)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    // Counted once before the first round. The scene outlives all four rounds, so a template
    // connected to it in one of them would raise the count that the last expectation of the round
    // compares.
    const int lSceneObjects = lScene->GetSrcObjectCount();
    // "NoSuchClass" is no known class, so it gives no template, yet both type names must still be
    // listed. The two values of "Visibility" tell the templates apart: 0.25 comes from the
    // KPqxNode one, and 0.5 would mean that the unknown class had been applied to the node
    // template.
    const std::vector<TypeDecl> cTypes = {
        {"Model", 1, {{"KPqxNode", {{"Visibility", 0.25, ""}}}, {"NoSuchClass", {{"Visibility", 0.5, ""}}}}},
        {"Unknown", 1, {{"NoSuchClass", {}}}}};
    for (const int lVersion : {7100, 6100})
        for (const bool lBinary : cBothEncodings) {
            SCOPED_TRACE(std::to_string(lVersion) + (lBinary ? " binary" : " text"));
            KPqxClassTemplateMap *lMap = nullptr;
            int lListed = 0;
            std::vector<std::string> lTypes;
            // Both owners are declared outside the branches because lMap points into the reader
            // that was opened. An owner inside a branch would destroy its reader, and the map with
            // it, before the checks run.
            Owned<KPqxReaderNative7> l7;
            Owned<KPqxReaderNative6> l6;
            if (lVersion >= 7000) {
                l7 = OpenForRead<KPqxReaderNative7>(DefinitionsFile(lVersion, cTypes), lBinary);
                // Taken after the reader is open, so that the later comparison measures what
                // ReadDefinitions adds and not what opening the file created.
                lListed = mManager->GetObjectCount();
                KPqxObjectTypeNames lNames;
                l7->ReadDefinitions(nullptr, lNames);
                lTypes = Names(lNames);
                // The version-7 reader keeps its map in the data behind GetData(), the version-6
                // reader as a member of its own. They also fill different containers of type
                // names, which Names turns into comparable lists of strings.
                lMap = &l7->GetData()->mClassTemplates;
            } else {
                l6 = OpenForRead<KPqxReaderNative6>(DefinitionsFile(lVersion, cTypes), lBinary);
                lListed = mManager->GetObjectCount();
                KPqxObjectTypeEntries lEntries;
                l6->ReadDefinitions(nullptr, lEntries);
                lTypes = Names(lEntries);
                lMap = &l6->mClassTemplates;
            }
            EXPECT_EQ(lTypes, (std::vector<std::string>{"Model", "Unknown"}));
            ASSERT_EQ(lMap->size(), 1u);
            ASSERT_EQ(lMap->begin()->first, KPqxNode::ClassId.GetInfo());
            KPqxObject *lTemplate = lMap->begin()->second;
            // The pointer is tested before Is is called on it, and the assertion leaves the test
            // on failure, so the lines below can use the template without a further check.
            ASSERT_TRUE(lTemplate && lTemplate->Is(KPqxNode::ClassId));
            EXPECT_EQ(std::string(lTemplate->GetName()), "KPqxNode_TemplateObject");
            EXPECT_DOUBLE_EQ(Number(lTemplate->FindProperty("Visibility")), 0.25);
            EXPECT_FALSE(IsListed(lTemplate));
            EXPECT_EQ(mManager->GetObjectCount(), lListed);
            EXPECT_EQ(lScene->GetSrcObjectCount(), lSceneObjects);
        }
    lScene->Destroy();
}

// Declares KPqxNode twice under "Model" with 0.25 and 0.75, and KPqxNull once under
// "NodeAttribute". Three templates are thus described but two are kept, and the node's must be the
// earlier one, with 0.25.
TEST_F(PqxClassTemplates, TheFirstTemplateOfAClassStaysAndEachReadStartsAfresh)
{
    const std::vector<TypeDecl> cTypes = {
        {"Model", 1, {{"KPqxNode", {{"Visibility", 0.25, ""}}}, {"KPqxNode", {{"Visibility", 0.75, ""}}}}},
        {"NodeAttribute", 1, {{"KPqxNull", {{"Size", 3.0, ""}}}}}};
    Owned<KPqxReaderNative7> lReader = OpenForRead<KPqxReaderNative7>(DefinitionsFile(7100, cTypes), true);
    KPqxObjectTypeNames lNames;
    lReader->ReadDefinitions(nullptr, lNames);
    KPqxClassTemplateMap &lMap = lReader->GetData()->mClassTemplates;
    ASSERT_EQ(lMap.size(), 2u);
    EXPECT_DOUBLE_EQ(Number(lMap.at(KPqxNode::ClassId.GetInfo())->FindProperty("Visibility")), 0.25);
    // Destroying the map must lower this count by exactly one: of its two entries one is a
    // KPqxNode, while the KPqxNull template counts for another class.
    const int lNodes = KPqxNode::ClassId.GetInstanceCount();
    // A read starts by destroying the templates; the second one of a class was
    // destroyed at once.
    KPqxReaderNative7::DestroyClassTemplates(lMap);
    EXPECT_TRUE(lMap.empty());
    EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lNodes - 1);
    // The first read has moved the file's read position past the section. Without going back to
    // the start, the second ReadDefinitions would not begin where the first one did; the names are
    // emptied for the same reason, to give both reads equal conditions.
    lReader->GetData()->mFile->FieldReadResetPosition();
    lNames.clear();
    lReader->ReadDefinitions(nullptr, lNames);
    EXPECT_EQ(lMap.size(), 2u);
    // Closing and destroying the reader destroy the templates too (the memory
    // counters tell).
    EXPECT_TRUE(lReader->FileClose());
    EXPECT_TRUE(lMap.empty());
    lReader->ReadDefinitions(nullptr, lNames);
}

/// A map with a template of the class whose properties the body sets.
template <typename T> KPqxClassTemplateMap TemplateOf(KPqxSdkManager &pManager, const std::function<void(T &)> &pBody)
{
    // The map holds plain pointers and is returned by value, so its caller has to pass it to
    // DestroyClassTemplates when done. No reader is involved here that would do so on closing.
    KPqxClassTemplateMap lMap;
    // The object is made from T::ClassId, which is what makes the static_cast to T below valid.
    // The body runs before Adopt, so the template is complete when it enters the map.
    KPqxObject *lTemplate = KPqxClassTemplates::CreateTemplate(pManager, T::ClassId);
    pBody(static_cast<T &>(*lTemplate));
    EXPECT_TRUE(KPqxClassTemplates::Adopt(lMap, lTemplate, true));
    return lMap;
}

// Apply can take a Plans object that keeps the steps worked out for a class between Start and
// Stop. The test uses one section for two nodes and a second section after the template has
// changed.
TEST_F(PqxClassTemplates, PlannedStepsApplyAsTheTemplateAndEndWithTheSection)
{
    KPqxClassTemplateMap lMap = TemplateOf<KPqxNode>(*mManager, [](KPqxNode &pTemplate) {
        const double lVisibility = 0.25;
        pTemplate.FindProperty("Visibility").Set(&lVisibility, ePqxDouble);
        pTemplate.FindProperty("Lcl Translation").ModifyFlag(KPqxProperty::eHidden, true);
        // A new node has no property "C", so applying the template has to create the compound and
        // then "Extra" below it. The path "C|Extra" finds the number only if that nesting was
        // kept.
        KPqxProperty lCompound = KPqxProperty::CreateOnObject(&pTemplate, DTCompound, "C");
        const double lExtra = 4.5;
        KPqxProperty::Create(lCompound, DTNumber, "Extra").Set(&lExtra, ePqxDouble);
    });
    KPqxClassTemplates::Plans lPlans;
    lPlans.Start();
    // The second node takes the steps worked out for the first.
    for (const char *lName : {"first", "second"}) {
        KPqxNode *lNode = KPqxNode::Create(mManager, lName);
        EXPECT_TRUE(KPqxClassTemplates::Apply(lMap, lNode, &lPlans));
        EXPECT_DOUBLE_EQ(Number(lNode->FindProperty("Visibility")), 0.25) << lName;
        EXPECT_TRUE(lNode->FindProperty("Lcl Translation").GetFlag(KPqxProperty::eHidden)) << lName;
        EXPECT_DOUBLE_EQ(Number(lNode->FindPropertyHierarchical("C|Extra")), 4.5) << lName;
    }
    // A template changed between two sections: the next one works its steps out again.
    const double lLater = 2.0;
    // The steps for KPqxNode already exist at this point and know nothing of "Later". Stop
    // followed by Start has to drop them; if they were reused, the node made below would lack the
    // property instead of having 2.0.
    KPqxProperty::CreateOnObject(lMap.begin()->second, DTNumber, "Later").Set(&lLater, ePqxDouble);
    lPlans.Stop();
    lPlans.Start();
    KPqxNode *lNode = KPqxNode::Create(mManager, "later");
    EXPECT_TRUE(KPqxClassTemplates::Apply(lMap, lNode, &lPlans));
    EXPECT_DOUBLE_EQ(Number(lNode->FindProperty("Later")), 2.0);
    lPlans.Stop();
    KPqxReaderNative7::DestroyClassTemplates(lMap);
}

/// Every part of a property that applying a template can give: type, value, label, limits,
/// enumeration values, and each flag bit with whether the property sets it itself.
void ExpectSameProperty(const KPqxProperty &pExpected, const KPqxProperty &pActual)
{
    const std::string lName(pExpected.GetHierarchicalName());
    // A failed assertion in a void helper returns from the helper alone. The caller's loop goes on
    // with the next property, so one missing property does not hide differences in the others.
    ASSERT_TRUE(pActual.IsValid()) << lName;
    EXPECT_EQ(pActual.GetPropertyDataType(), pExpected.GetPropertyDataType()) << lName;
    // Properties without a value (compounds, references) compare as unequal even to themselves.
    if (pExpected.CompareValue(pExpected)) {
        EXPECT_TRUE(pActual.CompareValue(pExpected)) << lName;
    }
    // Two properties can hold equal values while one has its own and the other inherits it, so the
    // origin of the value is compared apart from the value.
    EXPECT_EQ(pActual.IsValueInherited(), pExpected.IsValueInherited()) << lName;
    EXPECT_EQ(std::string(pActual.GetLabel(false)), std::string(pExpected.GetLabel(false))) << lName;
    EXPECT_EQ(pActual.HasMinLimit(), pExpected.HasMinLimit()) << lName;
    EXPECT_EQ(pActual.HasMaxLimit(), pExpected.HasMaxLimit()) << lName;
    EXPECT_EQ(pActual.GetMinLimit(), pExpected.GetMinLimit()) << lName;
    EXPECT_EQ(pActual.GetMaxLimit(), pExpected.GetMaxLimit()) << lName;
    // This has to be an assertion, not an expectation: the loop below indexes both properties by
    // the expected count and would ask a shorter list for values it does not have.
    ASSERT_EQ(pActual.GetEnumCount(), pExpected.GetEnumCount()) << lName;
    for (int i = 0; i < pExpected.GetEnumCount(); ++i)
        EXPECT_EQ(std::string(pActual.GetEnumValue(i)), std::string(pExpected.GetEnumValue(i))) << lName;
    // Covers bits 0 to 15, which includes bits without a named flag such as 0x4000, bit 14. Value
    // and inheritance are checked separately, because a bit can read the same whether the property
    // set it or inherited it.
    for (int i = 0; i < 16; ++i) {
        const uint32_t lBit = 1u << i;
        EXPECT_EQ(pActual.GetFlag(lBit), pExpected.GetFlag(lBit)) << lName << " bit " << i;
        EXPECT_EQ(pActual.IsFlagInherited(lBit), pExpected.IsFlagInherited(lBit)) << lName << " bit " << i;
    }
}

// Applies one template by both routes, directly to "expected" and through Plans to two further
// nodes, then compares the nodes property by property. The template therefore holds one case of
// each part that ExpectSameProperty looks at.
TEST_F(PqxClassTemplates, PlannedStepsGiveWhatTheTemplateItselfGives)
{
    KPqxClassTemplateMap lMap = TemplateOf<KPqxNode>(*mManager, [](KPqxNode &pTemplate) {
        const double lVisibility = 0.25;
        pTemplate.FindProperty("Visibility").Set(&lVisibility, ePqxDouble);
        KPqxProperty lTranslation = pTemplate.FindProperty("Lcl Translation");
        lTranslation.ModifyFlag(KPqxProperty::eHidden, true);
        // Clearing a flag is also a setting of the property's own. It has to carry over as a bit
        // set to false, which differs from a bit that was never touched and is inherited.
        lTranslation.ModifyFlag(KPqxProperty::eAnimatable, false);
        lTranslation.ModifyFlag(0x4000u, true);
        // Properties only the template has: an enumeration with a label, limits and flags both
        // set and cleared, a text, and a number below a compound.
        KPqxProperty lMode = KPqxProperty::CreateOnObject(&pTemplate, DTEnum, "Mode", "The mode");
        lMode.AddEnumValue("off");
        lMode.AddEnumValue("on");
        const int lOn = 1;
        lMode.Set(&lOn, ePqxInt);
        lMode.SetLimits(0.0, 1.0);
        lMode.ModifyFlag(KPqxProperty::eUser | KPqxProperty::eHidden, true);
        lMode.ModifyFlag(KPqxProperty::eAnimatable, false);
        const KString lText("some text");
        KPqxProperty::CreateOnObject(&pTemplate, DTKString, "Note").Set(&lText, ePqxString);
        KPqxProperty lCompound = KPqxProperty::CreateOnObject(&pTemplate, DTCompound, "C");
        const double lExtra = 4.5;
        KPqxProperty lExtraProperty = KPqxProperty::Create(lCompound, DTNumber, "Extra");
        lExtraProperty.Set(&lExtra, ePqxDouble);
        // Gives a lower limit and no upper one, in contrast to "Mode", which has both. A route
        // that always copied limits as a pair would show up in HasMaxLimit.
        lExtraProperty.SetMinLimit(-2.0);
    });
    KPqxNode *lExpected = KPqxNode::Create(mManager, "expected");
    // No Plans object is passed here, so this node is the reference: it gets its properties from
    // the template itself.
    EXPECT_TRUE(KPqxClassTemplates::Apply(lMap, lExpected));
    KPqxClassTemplates::Plans lPlans;
    lPlans.Start();
    // The first node works the steps out, the second one takes them as they are.
    for (const char *lName : {"first", "second"}) {
        SCOPED_TRACE(lName);
        KPqxNode *lNode = KPqxNode::Create(mManager, lName);
        EXPECT_TRUE(KPqxClassTemplates::Apply(lMap, lNode, &lPlans));
        int lCount = 0;
        for (KPqxProperty lProperty = lExpected->GetFirstProperty(); lProperty.IsValid();
             lProperty = lExpected->GetNextProperty(lProperty), ++lCount)
            ExpectSameProperty(lProperty, lNode->FindPropertyHierarchical(lProperty.GetHierarchicalName()));
        // The loop above finds properties that are missing from the node or differ, but not
        // surplus ones. Equal counts close that gap.
        int lActualCount = 0;
        for (KPqxProperty lProperty = lNode->GetFirstProperty(); lProperty.IsValid();
             lProperty = lNode->GetNextProperty(lProperty))
            ++lActualCount;
        EXPECT_EQ(lActualCount, lCount);
        // Checked against literal values, since the comparison with "expected" would also pass if
        // both routes had lost the same property.
        EXPECT_EQ(lNode->FindProperty("Mode").GetEnumCount(), 2);
        EXPECT_EQ(std::string(lNode->FindProperty("Note").Get<KString>(ePqxString)), "some text");
    }
    lPlans.Stop();
    KPqxReaderNative7::DestroyClassTemplates(lMap);
}

// Sets a node with nothing of its own beside one that already has a value, a flag bit and a
// compound. The template must fill the gaps of both and overwrite nothing, through either reader's
// ApplyClassTemplate.
TEST_F(PqxClassTemplates, TemplateValuesAndFlagsFillWhatTheObjectDidNotSetItself)
{
    KPqxClassTemplateMap lMap = TemplateOf<KPqxNode>(*mManager, [](KPqxNode &pTemplate) {
        const double lVisibility = 0.25;
        pTemplate.FindProperty("Visibility").Set(&lVisibility, ePqxDouble);
        KPqxProperty lTranslation = pTemplate.FindProperty("Lcl Translation");
        lTranslation.ModifyFlag(KPqxProperty::eHidden, true);
        lTranslation.ModifyFlag(KPqxProperty::eUser, true);
        KPqxProperty lCompound = KPqxProperty::CreateOnObject(&pTemplate, DTCompound, "C");
        KPqxProperty lExtra = KPqxProperty::Create(lCompound, DTNumber, "Extra");
        const double lExtraValue = 4.5;
        lExtra.Set(&lExtraValue, ePqxDouble);
    });
    KPqxNode *lFresh = KPqxNode::Create(mManager, "fresh");
    KPqxNode *lOwn = KPqxNode::Create(mManager, "own");
    const double lOwnVisibility = 0.5;
    lOwn->FindProperty("Visibility").Set(&lOwnVisibility, ePqxDouble);
    KPqxProperty lOwnTranslation = lOwn->FindProperty("Lcl Translation");
    // Makes the hidden bit the node's own without changing what it reads, which is false. The
    // template's true must then not reach it, while eUser, which the node leaves alone, is still
    // filled in.
    lOwnTranslation.SetFlagInheritance(KPqxProperty::eHidden, 0);
    // The node's compound has the template's name but no "Extra". Applying must add the number to
    // this compound, which the check of the parent below confirms.
    KPqxProperty::CreateOnObject(lOwn, DTCompound, "C");

    EXPECT_TRUE(KPqxReaderNative7::ApplyClassTemplate(lMap, lFresh));
    EXPECT_TRUE(KPqxReaderNative6::ApplyClassTemplate(lMap, lOwn));
    EXPECT_DOUBLE_EQ(Number(lFresh->FindProperty("Visibility")), 0.25);
    EXPECT_DOUBLE_EQ(Number(lOwn->FindProperty("Visibility")), 0.5) << "a value the object set stays";
    EXPECT_TRUE(lFresh->FindProperty("Lcl Translation").GetFlag(KPqxProperty::eHidden));
    EXPECT_TRUE(lFresh->FindProperty("Lcl Translation").GetFlag(KPqxProperty::eUser));
    EXPECT_FALSE(lOwnTranslation.GetFlag(KPqxProperty::eHidden)) << "a bit the object set itself stays";
    EXPECT_TRUE(lOwnTranslation.GetFlag(KPqxProperty::eUser));
    // Template-only properties are made with their parents: below the object's own compound,
    // or below a compound made from the template's.
    for (KPqxNode *lNode : {lFresh, lOwn}) {
        const KPqxProperty lExtra = lNode->FindPropertyHierarchical("C|Extra");
        ASSERT_TRUE(lExtra.IsValid());
        EXPECT_EQ(lExtra.GetParent(), lNode->FindProperty("C"));
        EXPECT_EQ(lExtra.GetPropertyDataType(), DTNumber);
        EXPECT_DOUBLE_EQ(Number(lExtra), 4.5);
    }

    // A template applies to exactly its class: not to another one, nor to a
    // subclass.
    EXPECT_FALSE(KPqxReaderNative7::ApplyClassTemplate(lMap, KPqxCamera::Create(mManager, "camera")));
    // A null object is refused with false, the same answer as for a class that has no template.
    EXPECT_FALSE(KPqxReaderNative7::ApplyClassTemplate(lMap, nullptr));
    KPqxReaderNative7::DestroyClassTemplates(lMap);
    // The empty body sets nothing on the template. The true that follows therefore says that a
    // template for exactly KPqxCamera was found, not that it changed something.
    KPqxClassTemplateMap lCameras = TemplateOf<KPqxCamera>(*mManager, [](KPqxCamera &) {});
    EXPECT_TRUE(KPqxReaderNative7::ApplyClassTemplate(lCameras, KPqxCamera::Create(mManager, "camera")));
    EXPECT_FALSE(KPqxReaderNative7::ApplyClassTemplate(lCameras, KPqxCameraStereo::Create(mManager, "stereo")));
    KPqxReaderNative7::DestroyClassTemplates(lCameras);
}

TEST_F(PqxClassTemplates, LocalFlagsAreThoseSetOnThePropertyItself)
{
    KPqxNode *lNode = KPqxNode::Create(mManager, "node");
    KPqxProperty lProperty = lNode->FindProperty("Visibility");
    EXPECT_FALSE(KPqxReaderNative7::HasLocalFlags(lProperty));
    // Bit 15 is the highest of the sixteen that ExpectSameProperty compares, so a scan for local
    // flags that stopped earlier would miss it. Before this call the property of a fresh node has
    // only inherited flags.
    lProperty.ModifyFlag(0x8000u, true);
    EXPECT_TRUE(KPqxReaderNative7::HasLocalFlags(lProperty));
    EXPECT_TRUE(KPqxReaderNative6::HasLocalFlags(lProperty));
}

} // namespace
} // namespace pqxsdk_2012_0::test
