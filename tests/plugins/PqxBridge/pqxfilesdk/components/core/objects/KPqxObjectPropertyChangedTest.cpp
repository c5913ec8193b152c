// The property change an object announces when a value is written on it.
#include "core/objects/KPqxObjectPropertyChanged.h"

#include "core/objects/KPqxObject.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_object_property_changed_test {

// Writes two properties of one object and checks that a write raises the change count by one and,
// once a listener is attached to the object's emitter, sends it one event that carries the written
// property.
class KPqxObjectPropertyChanged : public ManagedObjects
{
};

TEST_F(KPqxObjectPropertyChanged, AWriteCountsAndReachesItsListenersOnce)
{
    using Changed = pqxsdk_2012_0::KPqxObjectPropertyChanged;
    TestThing *lThing = MakeThing("thing");
    const uint32_t lBefore = lThing->GetChangeCount();
    const double lTwo = 2.0;
    lThing->Alpha.Set(&lTwo, ePqxDouble);
    EXPECT_EQ(lThing->GetChangeCount(), lBefore + 1) << "counted without listeners";

    std::vector<KPqxProperty> lChanged;
    // Keeps the property of each event, so the size of the list shows how often the listener was
    // called.
    auto lRecord = [&lChanged](const Changed &e) { lChanged.push_back(e.mProperty); };
    ASSERT_TRUE(lThing->Emitter.Attach(KPqxNew<KPqxFunctionListener<Changed, decltype(lRecord)>>(lRecord)));
    const int lSeven = 70;
    lThing->Beta.Set(&lSeven, ePqxInt);
    // Stops the test on a wrong count, as the next line reads the first entry.
    ASSERT_EQ(lChanged.size(), 1u);
    EXPECT_EQ(lChanged[0], lThing->Beta);
    EXPECT_STREQ(Changed(lThing->Beta).GetEventName(), "KPqxObjectPropertyChanged");
    EXPECT_EQ(Changed(lThing->Beta).GetTypeId(), KPqxEventTypeRegistry::GetTypeId("KPqxObjectPropertyChanged"));
}

} // namespace pqx_object_property_changed_test
