// Scene references and display layers: their properties in order with their defaults, and a
// display layer's exclusive membership.
#include "core/documents/KPqxCollections.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_reference_test {

// Collects the names in the order in which the object hands its properties out, ending at the
// first invalid property. Comparing the result therefore fixes the order and rules out extra
// properties, not only missing ones.
std::vector<std::string> PropertyNames(const KPqxObject *pObject)
{
    std::vector<std::string> lNames;
    for (KPqxProperty p = pObject->GetFirstProperty(); p.IsValid(); p = pObject->GetNextProperty(p))
        lNames.emplace_back(p.GetName().BufferConst());
    return lNames;
}

// The fixture hides the SDK class of the same name in this namespace, so the tests write the real
// one with its full namespace.
class KPqxReference : public ManagedObjects
{
};

TEST_F(KPqxReference, ANewReferenceHasItsTenPropertiesEmptyOrFalse)
{
    pqxsdk_2012_0::KPqxReference *lReference = pqxsdk_2012_0::KPqxReference::Create(mManager, "ref");
    ASSERT_NE(lReference, nullptr);
    EXPECT_EQ(PropertyNames(lReference),
              (std::vector<std::string>{"ReferenceFilePath", "ReferenceNameSpace", "ReferenceNodeName",
                                        "ReferenceDepth", "IsLoaded", "IsLocked", "IsOriginalProxy", "IsActiveProxy",
                                        "ProxyManagerName", "ProxyTag"}));
    for (const auto *lText : {&lReference->ReferenceFilePath, &lReference->ReferenceNameSpace,
                              &lReference->ReferenceNodeName, &lReference->ProxyManagerName, &lReference->ProxyTag}) {
        EXPECT_TRUE(lText->Get().IsEmpty());
        // An empty value alone would not show that the property was made with the string type, so
        // the type's name is compared too.
        EXPECT_EQ(lText->GetPropertyDataType().GetName(), KString("KString"));
    }
    EXPECT_EQ(lReference->ReferenceDepth.Get(), 0);
    for (const auto *lFlag : {&lReference->IsLoaded, &lReference->IsLocked, &lReference->IsOriginalProxy,
                              &lReference->IsActiveProxy})
        EXPECT_FALSE(lFlag->Get());

    lReference->ReferenceFilePath.Set(KString("/scenes/set.pqx"));
    lReference->ReferenceDepth.Set(3);
    // The values were set through the typed members and are read back by name, which shows that
    // both ways lead to the same property.
    EXPECT_EQ(lReference->FindProperty("ReferenceFilePath").Get<KString>(ePqxString), KString("/scenes/set.pqx"));
    EXPECT_EQ(lReference->FindProperty("ReferenceDepth").Get<int>(ePqxInt), 3);
}

class KPqxDisplayLayer : public ManagedObjects
{
};

TEST_F(KPqxDisplayLayer, ANewLayerIsShownUnfrozenWithoutBoxInLightGrey)
{
    pqxsdk_2012_0::KPqxDisplayLayer *lLayer = pqxsdk_2012_0::KPqxDisplayLayer::Create(mManager, "layer");
    ASSERT_NE(lLayer, nullptr);
    EXPECT_EQ(PropertyNames(lLayer), (std::vector<std::string>{"Color", "Show", "Freeze", "LODBox"}));
    EXPECT_EQ(lLayer->Color.Get(), (pqxDouble3{{0.8, 0.8, 0.8}}));
    // The value is three doubles, but the property carries the type named Color, which sets it
    // apart from an ordinary triple.
    EXPECT_EQ(lLayer->Color.GetPropertyDataType().GetName(), KString("Color"));
    EXPECT_TRUE(lLayer->Show.Get());
    EXPECT_FALSE(lLayer->Freeze.Get());
    EXPECT_FALSE(lLayer->LODBox.Get());
}

TEST_F(KPqxDisplayLayer, AnObjectStaysInTheFirstLayerItJoined)
{
    auto *lFirst = pqxsdk_2012_0::KPqxDisplayLayer::Create(mManager, "first");
    auto *lSecond = pqxsdk_2012_0::KPqxDisplayLayer::Create(mManager, "second");
    TestThing *lThing = MakeThing("thing");
    EXPECT_TRUE(lFirst->AddMember(lThing));
    // Joining a second layer is refused and does not move the object. The counts of 1 and 0 show
    // that the first layer keeps it and that nothing is left behind in the second.
    EXPECT_FALSE(lSecond->AddMember(lThing));
    EXPECT_EQ(lFirst->GetMember(0), lThing);
    EXPECT_EQ(lFirst->GetMemberCount(), 1);
    EXPECT_EQ(lSecond->GetMemberCount(), 0);
}

} // namespace pqx_reference_test
