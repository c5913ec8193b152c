// Event type ids, emission to the listeners of one type in list order, and the property change
// an object announces.
#include "system/KPqxEvents.h"

#include "core/objects/KPqxObjectPropertyChanged.h"

#include "../../SdkObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_emitter_test {

class OtherEvent : public KPqxEvent<OtherEvent>
{
public:
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "OtherEvent"; }
};

class KPqxEmitter : public SdkObjects
{
};

TEST_F(KPqxEmitter, EventsReachTheListenersOfTheirTypeInOrder)
{
    const int lId = KPqxObjectPropertyChanged::GetStaticTypeId();
    EXPECT_NE(lId, 0);
    EXPECT_EQ(KPqxObjectPropertyChanged::GetStaticTypeId(), lId);
    EXPECT_EQ(KPqxEventTypeRegistry::GetTypeId("KPqxObjectPropertyChanged"), lId);
    EXPECT_NE(OtherEvent::GetStaticTypeId(), lId);

    RecordingObject *lObject = RecordingObject::Make("Emitting", nullptr);
    pqxsdk_2012_0::KPqxProperty lValue = pqxsdk_2012_0::KPqxProperty::CreateOnObject(lObject, DTNumber, "value");
    std::vector<std::string> lHeard;
    auto lChanged = [&lHeard](const char *pWho) {
        return [&lHeard, pWho](const KPqxObjectPropertyChanged &e) {
            lHeard.push_back(std::string(pWho) + ":" + e.mProperty.GetName().BufferConst());
        };
    };
    auto lOther = [&lHeard](const OtherEvent &) { lHeard.push_back("other"); };
    const double lTwo = 2.0;
    lValue.Set(&lTwo, ePqxDouble);
    EXPECT_TRUE(lHeard.empty()) << "nobody listens yet";
    using First = KPqxFunctionListener<KPqxObjectPropertyChanged, decltype(lChanged("first"))>;
    using Other = KPqxFunctionListener<OtherEvent, decltype(lOther)>;
    ASSERT_TRUE(lObject->Emitter.Attach(KPqxNew<First>(lChanged("first"))));
    ASSERT_TRUE(lObject->Emitter.Attach(KPqxNew<Other>(lOther)));
    auto *lSecond = KPqxNew<First>(lChanged("second"));
    ASSERT_TRUE(lObject->Emitter.Attach(lSecond));
    const double lThree = 3.0;
    lValue.Set(&lThree, ePqxDouble);
    EXPECT_EQ(lHeard, (std::vector<std::string>{"first:value", "second:value"}));
    EXPECT_TRUE(lObject->Emitter.Detach(lSecond));
    EXPECT_FALSE(lObject->Emitter.Detach(lSecond));
    EXPECT_EQ(lObject->Emitter.GetListenerCount(), 2);
    lObject->Emitter.Emit(OtherEvent());
    EXPECT_EQ(lHeard.back(), "other");
    lObject->Destroy();
}

} // namespace pqx_emitter_test
