/*
 * Tests the combo box that picks a node for a reference attribute. The entries come from the
 * process-wide node list, filtered by the reference's validator and, where needed, headed by an
 * entry for no node. Choosing an entry writes the reference and a change of the reference moves
 * the selection, and the holder counts value changes to show that neither building nor refreshing
 * the list writes.
 */
#include "AttributePointer.h"
#include "AttributePointerbox.h"
#include "TreeNode.h"

#include "GuiApplication.h"

#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kalvex;

namespace {

// Counts the value changes of its reference "pick".
struct Holder : TreeNode
{
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Compared by address, so events of other attributes and other kinds of event on this one
        // are not counted.
        if (&cAttribute == &m_pPick && eType == etValueChanged)
            ++m_iChanges;
    }
    AttributePointer<TreeNode> m_pPick{this, QStringLiteral("pick")};
    int m_iChanges = 0;
};

// Only the nodes of the test are offered, whatever else the process holds.
bool IsTestNode(const TreeNode *pNode)
{
    // The null test comes first, because the name is read through the pointer.
    return pNode && pNode->Name().startsWith(QLatin1String("pick-"));
}

std::vector<std::string> Items(const QComboBox &cCombo)
{
    std::vector<std::string> a;
    for (int i = 0; i < cCombo.count(); ++i)
        a.push_back(cCombo.itemText(i).toStdString());
    return a;
}

struct PointerboxTest : testing::Test
{
    PointerboxTest()
    {
        test::GuiApplication();
        m_cA.SetName("pick-a");
        m_cB.SetName("pick-b");
        m_cHolder.m_pPick.SetValidator(&IsTestNode);
        m_cHolder.m_pPick.SetNullText("- none -");
    }
    // Hands the widget over under its real type. The cast is made while the first pointer still
    // holds it, and release then prevents a second delete.
    std::unique_ptr<AttributePointerbox> Box()
    {
        std::unique_ptr<AttributeWidget> pWidget(m_cHolder.m_pPick.CreateEditorWidget(nullptr, 0));
        auto *pBox = dynamic_cast<AttributePointerbox *>(pWidget.get());
        pWidget.release();
        return std::unique_ptr<AttributePointerbox>(pBox);
    }
    // The node list runs from the newest node: b is listed before a.
    TreeNode m_cA, m_cB;
    // Declared after the nodes and so destroyed before them, which means its reference never
    // points at a dead node. It is a node too, but its name lacks the prefix and the validator
    // leaves it out.
    Holder m_cHolder;
};

} // namespace

TEST_F(PointerboxTest, ListsAcceptedNodesAfterTheNullEntryAndSelectsTheValue)
{
    m_cHolder.m_pPick.SetValue(&m_cB, Attribute::tfSilent);
    std::unique_ptr<AttributePointerbox> pBox = Box();
    ASSERT_NE(pBox, nullptr);
    QComboBox &c = *pBox->ComboBox();
    EXPECT_EQ(Items(c), (std::vector<std::string>{"- none -", "pick-b", "pick-a"}));
    // The null entry carries no data, while a node's entry carries the node's ID, so the choice is
    // resolved by ID and not by text or pointer.
    EXPECT_FALSE(c.itemData(0).isValid());
    EXPECT_EQ(c.itemData(1).toInt(), m_cB.ID());
    EXPECT_EQ(c.currentIndex(), 1);
    EXPECT_EQ(m_cHolder.m_iChanges, 0) << "building the list writes nothing";

    c.setCurrentIndex(2);
    EXPECT_EQ(m_cHolder.m_pPick.Value(), &m_cA);
    EXPECT_EQ(m_cHolder.m_iChanges, 1);
    c.setCurrentIndex(0);
    EXPECT_EQ(m_cHolder.m_pPick.Value(), nullptr) << "the null entry clears the reference";

    m_cHolder.m_pPick.SetValue(&m_cB, 0);
    EXPECT_EQ(c.currentIndex(), 1) << "follows the attribute";
}

// A null entry is needed whenever the reference is null, even if null may not be chosen, because
// otherwise the list could not show the present value.
TEST_F(PointerboxTest, NullEntryOnlyWhenAllowedOrEmpty)
{
    m_cHolder.m_pPick.SetNullChoice(false);
    m_cHolder.m_pPick.SetValue(&m_cA, Attribute::tfSilent);
    std::unique_ptr<AttributePointerbox> pBox = Box();
    QComboBox &c = *pBox->ComboBox();
    EXPECT_EQ(Items(c), (std::vector<std::string>{"pick-b", "pick-a"}));
    EXPECT_EQ(c.currentIndex(), 1);

    // The reference emptied from elsewhere: the null entry appears once, selected.
    m_cHolder.m_pPick.SetValue(nullptr, 0);
    // Repeated on purpose: a second null must not add a second null entry.
    m_cHolder.m_pPick.SetValue(nullptr, 0);
    EXPECT_EQ(Items(c), (std::vector<std::string>{"- none -", "pick-b", "pick-a"}));
    EXPECT_EQ(c.currentIndex(), 0);
}

// The list is not rebuilt when a node dies, so it can offer an ID that no longer resolves. Such a
// choice has to clear the reference and not leave the old node or a dangling pointer.
TEST_F(PointerboxTest, AnEntryWhoseNodeWentAwayChoosesNone)
{
    auto pGone = std::make_unique<TreeNode>();
    pGone->SetName("pick-gone");
    m_cHolder.m_pPick.SetValue(&m_cA, Attribute::tfSilent);
    std::unique_ptr<AttributePointerbox> pBox = Box();
    QComboBox &c = *pBox->ComboBox();
    const int iGone = c.findText("pick-gone");
    // Above 0 because entry 0 is the null entry; as the newest node it comes right after it.
    ASSERT_GT(iGone, 0);
    pGone.reset();
    c.setCurrentIndex(iGone);
    EXPECT_EQ(m_cHolder.m_pPick.Value(), nullptr);
}

TEST_F(PointerboxTest, SizesAndTheDefaultNullText)
{
    Holder cOther;
    // No null text is set here, so the entry falls back to "NULL".
    cOther.m_pPick.SetValidator(&IsTestNode);
    std::unique_ptr<AttributeWidget> pWidget(cOther.m_pPick.CreateEditorWidget(nullptr, 0));
    auto *pBox = dynamic_cast<AttributePointerbox *>(pWidget.get());
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->ComboBox()->itemText(0), "NULL");
    EXPECT_EQ(pBox->ComboBox()->maximumHeight(), 18);
    EXPECT_EQ(pBox->maximumHeight(), 20);
    EXPECT_EQ(cOther.m_iChanges, 0);
    pBox->Update();
    EXPECT_EQ(cOther.m_iChanges, 0) << "showing writes nothing";

    // A row of a reference without owner chooses nothing.
    AttributePointer<TreeNode> cLoose(nullptr, QStringLiteral("loose"));
    cLoose.SetValidator(&IsTestNode);
    AttributePointerbox cLooseBox(nullptr, 0, &cLoose, TreeNode::StaticClass());
    // More than one entry means that index 1 is a real node, so the null result below comes from
    // the missing owner and not from an empty choice.
    ASSERT_GT(cLooseBox.ComboBox()->count(), 1);
    cLooseBox.ComboBox()->setCurrentIndex(1);
    EXPECT_EQ(cLoose.Value(), nullptr);
}
