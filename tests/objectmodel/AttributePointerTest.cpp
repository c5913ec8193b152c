/*
 * Pins how a node reference held as an attribute behaves when it is set, cleared, validated,
 * connected and deleted. Setting a reference makes it a target of the node's own ThisAttribute(),
 * so Source() shows the link and both owners hear about changes. The recording nodes write what
 * they hear into one shared Journal(), which the tests clear before the step they measure and then
 * compare entry by entry, order included.
 */
#include "AttributeWatch.h"
#include "Node.h"

#include "RecordingNode.h"

#include <gtest/gtest.h>

using namespace kalvex;
using kalvex::test::Heard;
using kalvex::test::Journal;
using kalvex::test::RecordingNode;

namespace {

struct PointerFixture : testing::Test
{
    // The member nodes are built before this body runs, so whatever their construction recorded is
    // dropped too.
    PointerFixture() { Journal().clear(); }
    RecordingNode m_cHolder{"holder"}, m_cN{"n"}, m_cM{"m"};
};

} // namespace

TEST_F(PointerFixture, RepointingAnnouncesValueThenTheDetachOnBothSides)
{
    AttributePointer<Node> cRef(&m_cHolder, "ref");
    cRef.SetValue(&m_cN, 0);
    EXPECT_EQ(cRef.Source(), &m_cN.ThisAttribute());
    Journal().clear();
    // Setting the node already held is silent, unlike a plain value attribute, which notifies
    // again for an equal value.
    cRef.SetValue(&m_cN, 0);
    EXPECT_TRUE(Journal().empty());
    cRef.SetValue(&m_cM, 0);
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&m_cHolder, &cRef, etValueChanged},
                                             {&m_cN, &m_cN.ThisAttribute(), etTargetsChanged},
                                             {&m_cHolder, &cRef, etSourceChanged}}));
    EXPECT_EQ(cRef.Source(), &m_cM.ThisAttribute());
    EXPECT_EQ(m_cN.ThisAttribute().TargetCount(), 0u);
}

TEST_F(PointerFixture, TextFormsShowTheNameAndAnyTextClears)
{
    AttributePointer<Node> cRef(&m_cHolder, "ref");
    EXPECT_EQ(cRef.AsString(), "NULL");
    cRef.SetNullText("(none)");
    EXPECT_EQ(cRef.AsString(), "(none)");
    cRef.SetFromString("anything");
    EXPECT_TRUE(Journal().empty()) << "clearing an empty reference raises nothing";
    cRef.SetValue(&m_cN, 0);
    EXPECT_EQ(cRef.AsString(), "n");
    Journal().clear();
    // The text matches the name of the node held, yet the reference still ends null: text is not
    // looked up as a name.
    cRef.SetFromString("n");
    EXPECT_EQ(cRef.Value(), nullptr);
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&m_cHolder, &cRef, etValueChanged},
                                             {&m_cN, &m_cN.ThisAttribute(), etTargetsChanged},
                                             {&m_cHolder, &cRef, etSourceChanged}}));
}

TEST_F(PointerFixture, ValidatorGuardsOnlyTheUntypedWayIn)
{
    AttributePointer<Node> cRef(&m_cHolder, "ref");
    cRef.SetValidator([](const Node *) { return false; });
    EXPECT_FALSE(cRef.ValidatePointerValue(&m_cN));
    cRef.SetPointerValue(&m_cN, true);
    EXPECT_EQ(cRef.Value(), nullptr);
    EXPECT_TRUE(Journal().empty());
    // SetValue skips the validator that has just refused the same node through SetPointerValue.
    cRef.SetValue(&m_cN, 0);
    EXPECT_EQ(cRef.Value(), &m_cN);
}

TEST_F(PointerFixture, ConnectedPointerFollowsTheSourceNode)
{
    AttributePointer<Node> cA(&m_cHolder, "a"), cB(&m_cHolder, "b");
    cA.SetValue(&m_cN, 0);
    cB.SetValue(&m_cM, 0);
    cB.Connect(cA);
    EXPECT_EQ(cB.Value(), &m_cN);
    EXPECT_EQ(cB.Source(), &m_cN.ThisAttribute()) << "ends as a target of the node, not of a";

    AttributePointer<Node> cC(&m_cHolder, "c"), cD(&m_cHolder, "d");
    cC.SetValue(&m_cM, 0);
    // Giving d the same node as c beforehand means connecting has no value to push, so the link to
    // c stays.
    cD.SetValue(&m_cM, 0);
    cD.Connect(cC);
    EXPECT_EQ(cD.Source(), &cC) << "already on the same node: stays a target of c";
    EXPECT_EQ(cD.Value(), &m_cM);

    AttributeWatch cWatch(&m_cHolder, "w");
    cWatch.Connect(cA);
    EXPECT_EQ(cWatch.Source(), &cA);
}

TEST_F(PointerFixture, DeleteTargetDestroysTheNodeAndClearsTheReference)
{
    AttributePointer<Node> cRef(&m_cHolder, "ref");
    cRef.DeleteTarget();
    cRef = new Node("temp", "temp");
    EXPECT_TRUE(bool(cRef));
    cRef.DeleteTarget();
    EXPECT_TRUE(!cRef);
    EXPECT_TRUE(cRef == 0);
}

TEST_F(PointerFixture, TypedReferenceTakesOnlyItsClass)
{
    struct Special : RecordingNode
    {
        using RecordingNode::RecordingNode;
        // Reports Node's descriptor, so a check by descriptor alone would also accept m_cN; the
        // refusal below has to come from the C++ type.
        static const ClassDesc *StaticClass() { return Node::StaticClass(); }
    };
    AttributePointer<Special> cRef(&m_cHolder, "special");
    Special cSpecial("special");
    cRef.SetPointerValue(&m_cN, true);
    EXPECT_EQ(cRef.Value(), nullptr);
    cRef.SetPointerValue(&cSpecial, true);
    EXPECT_EQ(cRef.Value(), &cSpecial);
    EXPECT_EQ(cRef.PointerValue(), &cSpecial);
}

TEST(AttributeThisPointer, TargetTypeIsTheOwnersClass)
{
    Node cNode;
    EXPECT_EQ(cNode.ThisAttribute().TargetType(), Node::StaticClass());
    EXPECT_EQ(cNode.ThisAttribute().Type(), Attribute::atPointer);
    EXPECT_EQ(cNode.ThisAttribute().Size(), 8u);
}
