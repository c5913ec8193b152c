/*
 * Checks the row that shows an event gate as a centred push button. A click triggers the gate,
 * which calls its owner's OnEvent(); an error thrown there is caught on the way back and reported
 * in a message box, after which the button still works. A gate without an owner is not triggered
 * at all.
 */
#include "AttributeEventbox.h"
#include "Error.h"
#include "EventGate.h"
#include "app/RecordingBoxes.h"
#include "foundation/Interactivity.h"

#include "gui/boxes/BoxFixture.h"

#include <QtTest/QTest>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

namespace {

// Counts the gate's firings; throws while asked to.
class GateOwner : public kalvex::test::CountingOwner
{
public:
    void OnEvent(const EventGate &cAttribute) override
    {
        // The owner's other attributes could arrive here too, so the gate is recognised by its
        // address.
        if (&cAttribute != &m_cGate)
            return;
        // Counted before the throw, so a failing call is included in the total.
        ++m_iFired;
        if (m_bThrow)
            throw new Error(QStringLiteral("the handler failed"), Error::ecGeneral, "GateOwner::OnEvent", __FILE__, __LINE__);
    }
    EventGate m_cGate{this, QStringLiteral("Apply")};
    int m_iFired = 0;
    bool m_bThrow = false;
};

} // namespace

TEST(AttributeEventbox, ACentredButtonThatTriggersTheGate)
{
    BoxScope s;
    GateOwner cOwner;
    auto pBox = RowOf<AttributeEventbox>(cOwner.m_cGate);
    ASSERT_NE(pBox, nullptr);
    QPushButton &cButton = *pBox->Button();
    EXPECT_EQ(cButton.text(), QStringLiteral("Apply"));
    EXPECT_EQ(cButton.maximumHeight(), 20);
    EXPECT_EQ(cButton.minimumWidth(), 120);
    EXPECT_FALSE(cButton.isDefault());
    EXPECT_FALSE(cButton.autoDefault());
    EXPECT_TRUE(pBox->NameLabel().isHidden());
    EXPECT_EQ(pBox->maximumHeight(), 22);
    pBox->resize(400, 22);
    pBox->show();
    // The layout gives the button its final place once the window is shown, so the position is
    // read after that. The middle of a 400 wide row is 200.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pBox.get()));
    const int iMiddle = cButton.mapTo(pBox.get(), cButton.rect().center()).x();
    EXPECT_NEAR(iMiddle, 200, 40) << "centred";

    QTest::mouseClick(&cButton, Qt::LeftButton);
    EXPECT_EQ(cOwner.m_iFired, 1);
    EXPECT_TRUE(cButton.hasFocus());

    // A handler's error is reported with no prefix; the row stays usable.
    const bool bWasNonInteractive = detail::IsNonInteractive();
    detail::SetNonInteractive(false); // a user answers, through the recording presenter
    test::RecordingBoxes cBoxes;
    cOwner.m_bThrow = true;
    QTest::mouseClick(&cButton, Qt::LeftButton);
    // Restored before the ASSERT below, which returns from the test on failure and would otherwise
    // leave the changed mode to later tests.
    detail::SetNonInteractive(bWasNonInteractive);
    ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(cBoxes.m_aBoxes[0].m_sText, QStringLiteral("the handler failed"));
    cOwner.m_bThrow = false;
    QTest::mouseClick(&cButton, Qt::LeftButton);
    // The plain click, the one that threw and the one after it make three.
    EXPECT_EQ(cOwner.m_iFired, 3);
}

TEST(AttributeEventbox, WithoutALiveOwnerTriggersNothing)
{
    BoxScope s;
    EventGate cLoose(nullptr, QStringLiteral("loose"));
    AttributeEventbox cBox(nullptr, 0, &cLoose);
    cBox.OnAction();
    EXPECT_EQ(cLoose.Value(), 0);
}
