// Event type ids, emission to the listeners of one type in list order, and the property change
// an object announces.
#include "system/KPqxEvents.h"

#include "core/objects/KPqxObjectPropertyChanged.h"

#include "../../SdkObjects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_emitter_test {

// Checks how events find their listeners: a type id picks the listeners, and the emitter calls
// them in the order they were attached. Two small event types and a self-detaching listener
// support the tests, which write what they hear into a log and compare it as a whole. Later tests
// change the listener list while a delivery is running, from inside a handler and from a second
// thread.
class OtherEvent : public KPqxEvent<OtherEvent>
{
public:
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "OtherEvent"; }
};

// Within this namespace the fixture hides the SDK class of the same name, which is why the tests
// spell out pqxsdk_2012_0::KPqxEmitter.
class KPqxEmitter : public SdkObjects
{
};

TEST_F(KPqxEmitter, EventsReachTheListenersOfTheirTypeInOrder)
{
    // The id must be non-zero, the same on a second request, and the same whether asked for by
    // type or by name.
    const int lId = KPqxObjectPropertyChanged::GetStaticTypeId();
    EXPECT_NE(lId, 0);
    EXPECT_EQ(KPqxObjectPropertyChanged::GetStaticTypeId(), lId);
    EXPECT_EQ(KPqxEventTypeRegistry::GetTypeId("KPqxObjectPropertyChanged"), lId);
    EXPECT_NE(OtherEvent::GetStaticTypeId(), lId);

    RecordingObject *lObject = RecordingObject::Make("Emitting", nullptr);
    pqxsdk_2012_0::KPqxProperty lValue = pqxsdk_2012_0::KPqxProperty::CreateOnObject(lObject, DTNumber, "value");
    std::vector<std::string> lHeard;
    // Builds a listener function that logs under the given name. Both calls give the same closure
    // type, so First serves for "first" and "second". pWho is captured by value because the
    // parameter is gone once the outer function returns.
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
    // The OtherEvent listener sits between these two in the list and is passed over, since its
    // type id differs.
    EXPECT_EQ(lHeard, (std::vector<std::string>{"first:value", "second:value"}));
    EXPECT_TRUE(lObject->Emitter.Detach(lSecond));
    EXPECT_FALSE(lObject->Emitter.Detach(lSecond));
    EXPECT_EQ(lObject->Emitter.GetListenerCount(), 2);
    lObject->Emitter.Emit(OtherEvent());
    EXPECT_EQ(lHeard.back(), "other");
    lObject->Destroy();
}

// A type that the other tests here leave alone, so its first id request happens inside the racing
// threads.
class ThreadEvent : public KPqxEvent<ThreadEvent>
{
public:
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "ThreadEvent"; }
};

TEST_F(KPqxEmitter, EightThreadsAskingForANewTypeGetOneId)
{
    // Holds the threads back until they have been created, so that their requests fall as close
    // together as possible.
    std::atomic<bool> lGo{false};
    std::vector<int> lIds(8, 0);
    std::vector<std::thread> lThreads;
    // t is captured by value because the loop goes on changing it. A thread writes just its own
    // element of lIds, so the vector needs no lock.
    for (int t = 0; t < 8; ++t)
        lThreads.emplace_back([&lGo, &lIds, t] {
            while (!lGo.load())
                std::this_thread::yield();
            lIds[size_t(t)] = ThreadEvent::GetStaticTypeId();
        });
    lGo = true;
    // The ids may be read only after the joins, which order the threads' writes before the checks.
    for (std::thread &lThread : lThreads)
        lThread.join();
    EXPECT_NE(lIds[0], 0);
    for (int lId : lIds)
        EXPECT_EQ(lId, lIds[0]);
    EXPECT_EQ(KPqxEventTypeRegistry::GetTypeId("ThreadEvent"), lIds[0]);
}

/// A listener that, when called, detaches the listeners it was told to, itself included.
class Detaching : public KPqxEventListener
{
public:
    Detaching(pqxsdk_2012_0::KPqxEmitter *pEmitter, std::vector<std::string> *pLog, const char *pName)
        : mEmitter(pEmitter)
        , mLog(pLog)
        , mName(pName)
    {
    }
    int GetHandlerEventType() const override { return OtherEvent::GetStaticTypeId(); }
    // After a listener has detached itself the loop still reads mDetach and then clears it, so the
    // object has to stay alive until this call returns.
    void HandleEvent(const KPqxEventBase &) override
    {
        mLog->push_back(mName);
        for (KPqxEventListener *lListener : mDetach)
            mEmitter->Detach(lListener);
        // Emptied so that a later delivery would not detach the same listeners again.
        mDetach.clear();
    }
    std::vector<KPqxEventListener *> mDetach;

private:
    // The emitter and the log are borrowed from the test body.
    pqxsdk_2012_0::KPqxEmitter *mEmitter;
    std::vector<std::string> *mLog;
    std::string mName;
};

TEST_F(KPqxEmitter, AHandlerMayDetachItselfAndTheNextListener)
{
    pqxsdk_2012_0::KPqxEmitter lEmitter;
    std::vector<std::string> lLog;
    auto *lFirst = KPqxNew<Detaching>(&lEmitter, &lLog, "first");
    auto *lSecond = KPqxNew<Detaching>(&lEmitter, &lLog, "second");
    auto *lThird = KPqxNew<Detaching>(&lEmitter, &lLog, "third");
    for (Detaching *lListener : {lFirst, lSecond, lThird})
        ASSERT_TRUE(lEmitter.Attach(lListener));
    // The running listener and the one due next leave the list during the delivery, so a walk by
    // plain position or iterator would skip "third" or touch a removed entry.
    lFirst->mDetach = {lFirst, lSecond};
    lEmitter.Emit(OtherEvent());
    EXPECT_EQ(lLog, (std::vector<std::string>{"first", "third"})) << "a detached listener is not called";
    EXPECT_EQ(lEmitter.GetListenerCount(), 1);
    lEmitter.Emit(OtherEvent());
    EXPECT_EQ(lLog.back(), "third");
    // Two entries from the first emission and one from the second, since "third" is the only
    // listener left.
    EXPECT_EQ(lLog.size(), 3u);
}

TEST_F(KPqxEmitter, HandlersRunWithoutTheListLockAndListenersAttachedMeanwhileWait)
{
    pqxsdk_2012_0::KPqxEmitter lEmitter;
    std::vector<std::string> lLog;
    // Two threads change this plain int, but starting and joining the second one puts their
    // accesses in order.
    int lCalls = 0;
    auto lLate = [&lLog](const OtherEvent &) { lLog.push_back("late"); };
    using Late = KPqxFunctionListener<OtherEvent, decltype(lLate)>;
    // The first call waits for another thread that attaches a listener and emits: a delivery
    // that held the emitter's lock while its handlers ran would never end.
    auto lWaiting = [&](const OtherEvent &) {
        // The first call sees 0 and goes on; the nested emission sees 1 and returns here, which
        // ends the recursion.
        if (lCalls++ > 0) {
            lLog.push_back("again");
            return;
        }
        lLog.push_back("waiting");
        std::thread lOther([&] {
            lEmitter.Attach(KPqxNew<Late>(lLate));
            lEmitter.Emit(OtherEvent());
        });
        lOther.join();
    };
    using Waiting = KPqxFunctionListener<OtherEvent, decltype(lWaiting)>;
    ASSERT_TRUE(lEmitter.Attach(KPqxNew<Waiting>(lWaiting)));
    lEmitter.Emit(OtherEvent());
    // The outer delivery logs "waiting", and the nested one logs "again" and "late". Had the outer
    // one picked up the new listener as well, a second "late" would follow.
    EXPECT_EQ(lLog, (std::vector<std::string>{"waiting", "again", "late"}))
        << "a listener attached during a delivery hears only later ones";
    EXPECT_EQ(lEmitter.GetListenerCount(), 2);
}

} // namespace pqx_emitter_test
