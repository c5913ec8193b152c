// The name record of objects and the message sink's listener list.
#include "system/KPqxNameHandler.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace pqx_name_handler_test {

// Checks that a name record keeps its initial name while the current one changes, and that a
// message sink calls its listeners in the order they were added. The sink test gives each listener
// a number and one shared log, so the log shows who was called and when.
TEST(KPqxNameHandler, KeepsInitialCurrentAndNameSpace)
{
    KPqxNameHandler lNames("Start");
    EXPECT_STREQ(lNames.GetInitialName(), "Start");
    EXPECT_STREQ(lNames.GetCurrentName(), "Start");
    EXPECT_TRUE(lNames.GetNameSpace().IsEmpty());
    lNames.SetCurrentName("Now");
    EXPECT_STREQ(lNames.GetInitialName(), "Start");
    lNames.SetNameSpace("x:y");
    KPqxNameHandler lOther(nullptr);
    EXPECT_STREQ(lOther.GetCurrentName(), "");
    lOther.CopyNames(lNames);
    EXPECT_STREQ(lOther.GetCurrentName(), "Now");
    EXPECT_STREQ(lOther.GetInitialName(), "Start");
    EXPECT_TRUE(lOther.GetNameSpace().IsEmpty()) << "the name space is not copied with the names";
    // The parts come innermost first, so x:y gives y, then x. The caller owns the strings and
    // deletes them one by one.
    KPqxArray<KString *> lParts = lNames.GetNameSpaceArray(':');
    ASSERT_EQ(lParts.GetCount(), 2);
    EXPECT_EQ(*lParts[0], "y");
    EXPECT_EQ(*lParts[1], "x");
    for (int i = 0; i < lParts.GetCount(); ++i)
        KPqxDelete(lParts[i]);
}

class Note : public KPqxEvent<Note>
{
public:
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "Note"; }
};

class Heard : public KPqxMessageSink::Listener
{
public:
    Heard(std::vector<int> *pLog, int pId)
        : mLog(pLog)
        , mId(pId)
    {
    }
    void Receive(const KPqxEventBase &) override { mLog->push_back(mId); }

private:
    std::vector<int> *mLog;
    int mId;
};

TEST(KPqxMessageSink, DeliversInListOrderAndOwnsNoListener)
{
    std::vector<int> lLog;
    // The listeners are local objects declared before the sink, so they outlive it and it must not
    // delete them.
    Heard lOne(&lLog, 1), lTwo(&lLog, 2), lThree(&lLog, 3);
    KPqxMessageSink lSink;
    EXPECT_EQ(lSink.AddListener(&lOne), 0);
    EXPECT_EQ(lSink.AddListener(&lTwo), 1);
    EXPECT_EQ(lSink.AddListener(&lThree), 2);
    EXPECT_TRUE(lSink.Emit(Note()));
    lSink.RemoveListener(&lTwo);
    EXPECT_EQ(lSink.GetListenerCount(), 2);
    EXPECT_EQ(lSink.GetListener(1), &lThree);
    lSink.Emit(Note());
    // The first Emit reaches 1, 2 and 3; with lTwo removed, the second reaches 1 and 3.
    EXPECT_EQ(lLog, (std::vector<int>{1, 2, 3, 1, 3}));
}

} // namespace pqx_name_handler_test
