// Generic nodes, object metadata, environments, swatch scenes and exposure controls: their
// registration names, type flags, properties, the lighting question and the swatch match levels.
#include "scene/KPqxContainers.h"
#include "scene/KPqxEnvironments.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/values/KPqxDataType.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_scene_objects_test {

// Checks small scene classes on objects created in the fixture's manager, with the matching done
// by the swatch scene as the main subject. Tagged builds the objects to be matched, because the
// match reads the type from a property that a plain object lacks. The swatch is changed step by
// step within a test, so later expectations rest on the type and render text set before. The
// remaining tests look at registration names, type flags, default properties and a property found
// by name.
class PqxSceneObjects : public ManagedObjects
{
protected:
    /// An object with a text "InternalType" of its own.
    KPqxObject *Tagged(const char *pName, const char *pInternalType)
    {
        KPqxObject *lObject = KPqxObject::Create(mManager, pName);
        const KString lType(pInternalType);
        // The property is created on this one object and not by its class, so an object from a
        // plain Create has no InternalType at all. The matching test uses that difference.
        KPqxProperty::CreateOnObject(lObject, DTKString, "InternalType").Set(&lType, ePqxString);
        return lObject;
    }
};

TEST_F(PqxSceneObjects, ClassesAreRegisteredUnderTheirFileNames)
{
    struct Row
    {
        const KPqxClassId *mId;
        const char *mType;
        const char *mSubType;
    };
    const Row lRows[] = {
        {&KPqxGenericNode::ClassId, "GenericNode", "GenericNode"},
        {&KPqxObjectMetaData::ClassId, "ObjectMetaData", "ObjectMetaData"},
        {&KPqxEnvironment::ClassId, "KPqxEnvironment", ""},
        {&KPqxSwatchScene::ClassId, "KPqxSwatchScene", ""},
        {&KPqxExposureControl::ClassId, "ExposureControl", ""},
    };
    for (const Row &lRow : lRows) {
        SCOPED_TRACE(lRow.mType);
        EXPECT_EQ(lRow.mId->GetPqxFileTypeName(), lRow.mType);
        EXPECT_EQ(lRow.mId->GetPqxFileSubTypeName(), lRow.mSubType);
        KPqxObject *lObject = mManager->CreateObject(*lRow.mId, "object");
        // A null object ends the whole test, later rows included, because the next line
        // dereferences it.
        ASSERT_NE(lObject, nullptr);
        EXPECT_EQ(lObject->GetClassId(), *lRow.mId);
    }
}

TEST_F(PqxSceneObjects, GenericNodeIsFlaggedAsOneAndHoldsNoData)
{
    KPqxGenericNode *lNode = KPqxGenericNode::Create(mManager, "generic");
    const KStringList lFlags = lNode->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "GenericNode");
    EXPECT_EQ(lNode->GetPropertyCount(), 0);
    // An object without errors has the id -1, yet its error still holds one string, so a count of
    // 1 is no sign of failure.
    EXPECT_EQ(lNode->GetLastErrorID(), -1);
    EXPECT_STREQ(lNode->GetError().GetErrorString(0), "Error");
    EXPECT_EQ(lNode->GetError().GetErrorCount(), 1);
    EXPECT_EQ(KPqxObjectMetaData::Create(mManager, "meta")->GetTypeFlags().GetCount(), 0);
}

TEST_F(PqxSceneObjects, NewSwatchSceneHasFiveEmptyTextsAndMatchesNothing)
{
    KPqxSwatchScene *lSwatch = KPqxSwatchScene::Create(mManager, "swatch");
    std::vector<std::string> lRows;
    // Each property becomes one text of name, type, value and an A or a dash for the animatable
    // flag. Comparing the whole vector checks the order and the number of properties too.
    for (KPqxProperty p = lSwatch->GetFirstProperty(); p.IsValid(); p = lSwatch->GetNextProperty(p)) {
        lRows.push_back(std::string(p.GetName()) + "|" + p.GetPropertyDataType().GetName().BufferConst() + "|" +
                        p.Get<KString>(ePqxString).BufferConst() + "|" +
                        (p.GetFlag(KPqxProperty::eAnimatable) ? "A" : "-"));
    }
    EXPECT_EQ(lRows, (std::vector<std::string>{"Scene|XRefUrl||-", "Settings|XRefUrl||-", "description|KString||-",
                                               "asset_type|KString||-", "asset_render|KString||-"}));
    // Without an asset type nothing matches, not even an object of the empty type.
    EXPECT_EQ(lSwatch->GetMatchLevel(Tagged("Shiny", "Material")), 0);
    EXPECT_EQ(lSwatch->GetMatchLevel(Tagged("Blank", "")), 0);
    EXPECT_EQ(lSwatch->GetMatchLevel(nullptr), 0);
}

TEST_F(PqxSceneObjects, SwatchMatchesByTypeThenByName)
{
    KPqxSwatchScene *lSwatch = KPqxSwatchScene::Create(mManager, "swatch");
    lSwatch->AssetType.Set("Material");
    KPqxObject *lShiny = Tagged("Shiny", "Material");
    // No render text is set yet, so an equal type is enough for level 1.
    EXPECT_EQ(lSwatch->GetMatchLevel(lShiny), 1);
    EXPECT_EQ(lSwatch->GetMatchLevel(Tagged("Shiny", "Light")), 0);
    // The type is compared with regard to case, and an object without any InternalType fails like
    // one of a wrong type.
    EXPECT_EQ(lSwatch->GetMatchLevel(Tagged("Shiny", "material")), 0);
    EXPECT_EQ(lSwatch->GetMatchLevel(KPqxObject::Create(mManager, "Shiny")), 0);

    struct Case
    {
        const char *mRender;
        const char *mName;
        int mLevel;
    };
    // The name has to equal one whole piece of the render text, which is split at the colons. In
    // a:Shiny:b the pieces are a, Shiny and b: Shiny gives 1, while Shin, a:Shiny and the empty
    // name give 2, the level for a right type under another name.
    const Case lCases[] = {
        {"a:Shiny:b", "Shiny", 1}, {"a:Shiny:b", "Shin", 2}, {"a:Shiny:b", "Dull", 2}, {"Shiny", "Shiny", 1},
        {"::Shiny::", "Shiny", 1}, {"a:Shiny:b", "a:Shiny", 2}, {"a:Shiny:b", "", 2},   {"ab", "b", 2},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(std::string(lCase.mRender) + " / " + lCase.mName);
        // The asset type is still Material from above, so the cases differ in the name only and
        // none may drop to 0.
        lSwatch->AssetRender.Set(lCase.mRender);
        EXPECT_EQ(lSwatch->GetMatchLevel(Tagged(lCase.mName, "Material")), lCase.mLevel);
    }

    // The object examined is the last of the reference chain: its name and type count.
    lSwatch->AssetRender.Set("a:Shiny:b");
    KPqxObject *lClone = lShiny->Clone(1);
    ASSERT_NE(lClone, nullptr);
    ASSERT_EQ(lClone->GetReferencedObject(), lShiny);
    // An object named Dull would get level 2 with this render text, so the 1 below has to come
    // from the name of lShiny.
    lClone->SetName("Dull");
    EXPECT_EQ(lSwatch->GetMatchLevel(lClone), 1);
    // A second link tells following the whole chain from following just one reference.
    KPqxObject *lCloneOfClone = lClone->Clone(1);
    ASSERT_NE(lCloneOfClone, nullptr);
    EXPECT_EQ(lSwatch->GetMatchLevel(lCloneOfClone), 1);
}

TEST_F(PqxSceneObjects, EnvironmentProvidesLightingOnlyWhenToldSoByExactName)
{
    KPqxEnvironment *lEnvironment = KPqxEnvironment::Create(mManager, "environment");
    EXPECT_FALSE(lEnvironment->GetProvidesLighting());
    EXPECT_EQ(lEnvironment->GetPropertyCount(), 0);
    const bool lTrue = true;
    // This name differs from the right one only in the case of its first letter and its value is
    // true, so a lookup that ignores case would already answer yes.
    KPqxProperty::CreateOnObject(lEnvironment, DTBool, "providesLighting").Set(&lTrue, ePqxBool);
    EXPECT_FALSE(lEnvironment->GetProvidesLighting());
    KPqxProperty lProperty = KPqxProperty::CreateOnObject(lEnvironment, DTBool, "ProvidesLighting");
    // The property exists now but has not been set, and its default reads as false.
    EXPECT_FALSE(lEnvironment->GetProvidesLighting());
    lProperty.Set(&lTrue, ePqxBool);
    EXPECT_TRUE(lEnvironment->GetProvidesLighting());
    EXPECT_EQ(KPqxExposureControl::Create(mManager, "exposure")->GetPropertyCount(), 0);
}

} // namespace pqx_scene_objects_test
