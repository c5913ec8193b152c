/*
 * Checks how attributes link into source and target chains, pass values along them and report each
 * step to their owner nodes. Connect makes the calling attribute a target of its argument, and
 * SetValue on a source then reaches its targets. Recording nodes put every event they hear into a
 * shared Journal(), so the expected tables fix the order of events as well as their number. The
 * later tests cover access to parameters by name, index numbering and the log text.
 */
#include "AttributeWatch.h"
#include "Node.h"

#include "RecordingNode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;
using kalvex::test::Heard;
using kalvex::test::Journal;
using kalvex::test::RecordingNode;

namespace {

struct AttributeFixture : testing::Test
{
    AttributeFixture() { Journal().clear(); }
    RecordingNode m_cX{"x"}, m_cY{"y"}, m_cZ{"z"};
};

// Runs the call and demands an error with exactly this message. Errors are thrown as pointers, so
// they are caught as pointers and released with Discard(). A call that returns normally is
// recorded as a failure without ending the test, so the remaining cases still run.
void ExpectConnectionError(const std::function<void()> &fCall, const char *pMessage)
{
    try
    {
        fCall();
        ADD_FAILURE() << "no error raised, expected " << pMessage;
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), pMessage);
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_STREQ(pError->Function(), "kalvex::Attribute::AddTarget");
        EXPECT_STREQ(pError->File(), "Node");
        pError->Discard();
    }
}

} // namespace

TEST_F(AttributeFixture, RefusedConnectionsChangeNothing)
{
    AttributeInstance<int> cA(&m_cX, "a"), cB(&m_cY, "b"), cC(&m_cZ, "c");
    AttributeInstance<float> cFloat(&m_cY, "f");
    AttributeInstance<bool> cFlag(&m_cY, "flag");
    AttributeInstance<Node *> cNone(&m_cY, "none");
    // Builds the chain a -> b -> c, which gives the loop checks a direct and an indirect cycle to
    // refuse.
    cB.Connect(cA);
    cC.Connect(cB);
    Journal().clear();
    // Covers a loop of length one, one through the direct target b, and one that shows up only by
    // following the chain as far as c.
    ExpectConnectionError([&] { cA.Connect(cA); }, "Connection would result a loop");
    ExpectConnectionError([&] { cA.Connect(cB); }, "Connection would result a loop");
    ExpectConnectionError([&] { cA.Connect(cC); }, "Connection would result a loop");
    // A float and an int are equally wide on the usual platforms, so the type is what refuses this
    // pair; the bool below is refused with the size message instead.
    ExpectConnectionError([&] { cFloat.Connect(cA); }, "Type of the attributes do not match");
    ExpectConnectionError([&] { cFlag.Connect(cA); }, "Size of the attributes do not match");
    AttributeInstance<Node *> cOtherNone(&m_cZ, "none2");
    // Two plain Node * attributes are refused even though their C++ types are identical.
    ExpectConnectionError([&] { cOtherNone.Connect(cNone); }, "Type of the attributes do not match");
    EXPECT_TRUE(Journal().empty());
    // The refused calls must leave the earlier links as they were: a still has its one target b.
    EXPECT_EQ(cA.TargetCount(), 1u);
    EXPECT_EQ(cB.Source(), &cA);

    // A watch accepts sources of different types, including the Node * attribute that a plain
    // attribute could not connect to.
    AttributeWatch cWatchInt(&m_cZ, "wi"), cWatchFloat(&m_cZ, "wf"), cWatchNone(&m_cZ, "wn");
    EXPECT_NO_THROW(cWatchInt.Connect(cA));
    EXPECT_NO_THROW(cWatchFloat.Connect(cFloat));
    EXPECT_NO_THROW(cWatchNone.Connect(cNone));
}

TEST_F(AttributeFixture, MovingATargetAnnouncesOnBothSidesBeforeAppending)
{
    AttributeInstance<int> cOld(&m_cX, "old"), cNew(&m_cY, "new"), cTarget(&m_cZ, "t");
    cTarget.Connect(cOld);
    Journal().clear();
    cTarget.Connect(cNew);
    // The detach from the old source is announced in full before the attach to the new one, so the
    // target reports a source change twice.
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&m_cX, &cOld, etTargetsChanged},
                                             {&m_cZ, &cTarget, etSourceChanged},
                                             {&m_cY, &cNew, etTargetsChanged},
                                             {&m_cZ, &cTarget, etSourceChanged}}));
    EXPECT_EQ(cOld.TargetCount(), 0u);
    EXPECT_EQ(cTarget.Source(), &cNew);

    AttributeInstance<int> cOther(&m_cZ, "other");
    cOther.Connect(cNew);
    // Reconnecting to the current source moves the target to the end: the list goes from t, other
    // to other, t.
    cTarget.Connect(cNew);
    ASSERT_EQ(cNew.TargetCount(), 2u);
    EXPECT_EQ(cNew.Target(0), &cOther);
    EXPECT_EQ(cNew.Target(1), &cTarget);
    // An index one past the last target gives null and raises no error.
    EXPECT_EQ(cNew.Target(2), nullptr);
}

TEST_F(AttributeFixture, ClearingConnections)
{
    AttributeInstance<int> cSource(&m_cX, "s"), cFirst(&m_cY, "a"), cSecond(&m_cZ, "b");
    // With nothing connected, both calls return without raising an event.
    cSource.ClearTargets();
    cSource.ClearSource();
    EXPECT_TRUE(Journal().empty());
    cFirst.Connect(cSource);
    cSecond.Connect(cSource);
    Journal().clear();
    cSource.ClearTargets();
    // The targets hear first, in the order they were connected; the source then announces once for
    // the whole clearing, not once per target.
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&m_cY, &cFirst, etSourceChanged},
                                             {&m_cZ, &cSecond, etSourceChanged},
                                             {&m_cX, &cSource, etTargetsChanged}}));
    EXPECT_EQ(cFirst.Source(), nullptr);
}

TEST_F(AttributeFixture, WatchHearsEveryEventOfItsSource)
{
    AttributeInstance<int> cSource(&m_cX, "s"), cTarget(&m_cY, "t");
    AttributeWatch cWatch(&m_cZ, "w");
    cWatch.Connect(cSource);
    Journal().clear();
    cTarget.Connect(cSource);
    cSource.SetConst(true);
    // The watch passes on the source's own events to its owner, ahead of the source's owner. The
    // plain target t hears about its connection but not about the const change.
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&m_cZ, &cWatch, etTargetsChanged},
                                             {&m_cX, &cSource, etTargetsChanged},
                                             {&m_cY, &cTarget, etSourceChanged},
                                             {&m_cZ, &cWatch, etConstChanged},
                                             {&m_cX, &cSource, etConstChanged}}));
}

TEST_F(AttributeFixture, SetValuePropagatesDepthFirstAndAlwaysNotifies)
{
    AttributeInstance<int> cA(&m_cX, "a"), cB(&m_cY, "b");
    AttributeWatch cWatch(&m_cZ, "w");
    cB.Connect(cA);
    cWatch.Connect(cA);
    Journal().clear();
    // The watch appears twice because it hears two things: the value arriving at it as a target
    // after b, and then the source's own etValueChanged, which it relays before the owner of a
    // hears it.
    const std::vector<Heard> aLoud{{&m_cY, &cB, etValueChanged}, {&m_cZ, &cWatch, etValueChanged},
                                   {&m_cZ, &cWatch, etValueChanged}, {&m_cX, &cA, etValueChanged}};
    cA.SetValue(5, 0);
    EXPECT_EQ(Journal(), aLoud);
    EXPECT_EQ(cB.Value(), 5);
    Journal().clear();
    cA.SetValue(5, 0);
    EXPECT_EQ(Journal(), aLoud) << "an equal value notifies again";
    Journal().clear();
    // Assignment still reaches the targets but leaves out the source's own notification, so the
    // last two entries of aLoud are missing.
    cA = 7;
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&m_cY, &cB, etValueChanged}, {&m_cZ, &cWatch, etValueChanged}}));
    EXPECT_EQ(cB.Value(), 7);
    EXPECT_TRUE(cA == 7);
    EXPECT_FALSE(!cA);
}

TEST_F(AttributeFixture, ConnectingPushesOnlyADifferentValue)
{
    AttributeInstance<int> cSource(&m_cX, "s", 3), cSame(&m_cY, "same", 3), cDifferent(&m_cZ, "diff", 1);
    Journal().clear();
    cSame.Connect(cSource);
    cDifferent.Connect(cSource);
    EXPECT_EQ(cDifferent.Value(), 3);
    // The target that already holds 3 gets no value event. The one holding 1 receives 3 first, and
    // its connection events follow, so a listener sees the new value before the link is announced.
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&m_cX, &cSource, etTargetsChanged},
                                             {&m_cY, &cSame, etSourceChanged},
                                             {&m_cZ, &cDifferent, etValueChanged},
                                             {&m_cX, &cSource, etTargetsChanged},
                                             {&m_cZ, &cDifferent, etSourceChanged}}));
}

TEST_F(AttributeFixture, ListenerMayDisconnectDuringPropagation)
{
    struct Leaver : RecordingNode
    {
        using RecordingNode::RecordingNode;
        AttributeInstance<int> m_cValue{this, "v"};
        void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
        {
            RecordingNode::OnNodeEvent(cAttribute, eType);
            // Removes this target from the source's list while the source is still walking that
            // list to pass on the value.
            if (eType == etValueChanged)
                m_cValue.ClearSource();
        }
    };
    AttributeInstance<int> cSource(&m_cX, "s");
    Leaver cFirst("first"), cSecond("second");
    cFirst.m_cValue.Connect(cSource);
    cSecond.m_cValue.Connect(cSource);
    cSource.SetValue(9, 0);
    EXPECT_EQ(cFirst.m_cValue.Value(), 9);
    EXPECT_EQ(cFirst.m_cValue.Source(), nullptr);
    // An upper bound, because the first target has certainly left; the count is 0 if the second
    // one was reached and left as well, and 1 if it was not.
    EXPECT_LE(cSource.TargetCount(), 1u);
}

TEST_F(AttributeFixture, ParametersByName)
{
    AttributeInstance<int> cA(&m_cX, "a", 4);
    ASSERT_EQ(cA.ParameterCount(), 9u);
    const char *aNames[] = {"name", "value", "category", "separator", "tooltip", "labelwidth", "const", "index", "visible"};
    for (unsigned i = 0; i < 9; ++i)
        EXPECT_EQ(cA.ParameterName(i), aNames[i]);
    // Position 5 is "labelwidth"; its default is written with six decimals, like other float text.
    EXPECT_EQ(cA.ParameterValue(5), "0.500000");

    struct Case { const char *pName; const char *pValue; std::vector<NodeEventType> aEvents; };
    // Each row lists the events in the order expected. An unknown name and an empty value still
    // raise etParametersChanged, and "const" raises its own event before that one.
    const Case aCases[] = {
        {"const", "True", {etConstChanged, etParametersChanged}},
        {"value", "", {etParametersChanged}},
        {"nonsense", "1", {etParametersChanged}},
        {"labelwidth", "0.25", {etParametersChanged}},
        {"separator", "true", {etParametersChanged}},
        {"index", "12", {etParametersChanged}},
    };
    for (const Case &c : aCases)
    {
        Journal().clear();
        cA.SetParameterValue(c.pName, c.pValue);
        std::vector<NodeEventType> aHeard;
        for (const Heard &cHeard : Journal())
        {
            aHeard.push_back(NodeEventType(cHeard.m_eType));
            // The parameter event is raised on the owner's THIS attribute, while the const event
            // carries the attribute itself.
            const Attribute *pExpected = cHeard.m_eType == etParametersChanged ? static_cast<const Attribute *>(&m_cX.ThisAttribute()) : &cA;
            EXPECT_EQ(cHeard.m_pAttribute, pExpected) << c.pName;
        }
        EXPECT_EQ(aHeard, c.aEvents) << c.pName;
    }
    // The text "True" raised a const event above but did not switch the flag on, and the empty
    // text left the value at 4.
    EXPECT_FALSE(cA.Const());
    EXPECT_EQ(cA.Value(), 4);
    EXPECT_EQ(cA.ParameterValue(5), "0.250000");
    EXPECT_EQ(cA.ParameterValue(3), "true");
    EXPECT_EQ(cA.ParameterValue(7), "12");
    cA.SetParameterValue("value", "8");
    EXPECT_EQ(cA.Value(), 8);

    // Nine parameters make 8 the last valid index, so 9 is the nearest one that must raise an
    // error.
    for (auto fCall : {std::function<void()>([&] { cA.ParameterName(9); }), std::function<void()>([&] { cA.ParameterValue(9); })})
        try
        {
            fCall();
            ADD_FAILURE();
        }
        catch (Error *pError)
        {
            EXPECT_TRUE(pError->Message().startsWith("Invalid index for Attribute::Parameter"));
            pError->Discard();
        }
}

TEST_F(AttributeFixture, IndexFollowsTheNewestAttributeAndSurvivesAMove)
{
    Node cNode, cOther;
    AttributeInstance<int> cFirst(&cNode, "first");
    cFirst.SetIndex(4);
    AttributeInstance<int> cNext(&cNode, "next");
    // A new attribute is numbered one above the newest one on its node: 4 + 1 = 5. Moving it to
    // another node keeps that number.
    EXPECT_EQ(cNext.Index(), 5);
    cNext.SetOwner(&cOther);
    EXPECT_EQ(cNext.Index(), 5);
    // The argument is a position in the node's list, not the Index() value: position 0 finds an
    // attribute whose index is 5.
    EXPECT_EQ(cOther.AttributeByIndex(0), &cNext);
    EXPECT_EQ(cNode.AttributeByIndex(0), &cFirst);
}

TEST_F(AttributeFixture, LogsNameSourceAndTargets)
{
    AttributeInstance<int> cSource(&m_cX, "s"), cTarget(&m_cY, "t");
    AttributeWatch cOrphan(nullptr, "orphan");
    cTarget.Connect(cSource);
    cOrphan.Connect(cSource);
    kalvex::test::LogCapture cLog;
    cTarget.LogSource();
    cSource.LogTargets();
    // Pads to at least eight hexadecimal digits; longer addresses are written in full, since a
    // field width does not cut text.
    auto Hex = [](const void *p) { return QStringLiteral("%1").arg(quintptr(p), 8, 16, QLatin1Char('0')); };
    // Targets are listed in connection order under an eight-digit running number. The orphan was
    // built with a null owner, which the log must cope with by printing "no owner".
    EXPECT_EQ(cLog.Text(), QStringLiteral("Attribute source: 0x%1, owner: Node-x\n"
                                          "Attribute targets: 2\n"
                                          "\t00000000: 0x%2, owner: Node-y\n"
                                          "\t00000001: 0x%3, no owner\n")
                               .arg(Hex(&cSource), Hex(&cTarget), Hex(&cOrphan)));
}
