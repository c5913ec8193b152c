/*
 * Checks that a check box and a bool attribute follow each other, from both start values. A click
 * is written to the attribute and raises one event on its owner, while a value set from code shows
 * in the box without a second write. A row whose attribute has no owner leaves the value alone.
 */
#include "AttributeCheckbox.h"
#include "AttributeInstance.h"

#include "gui/boxes/BoxFixture.h"


using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

TEST(AttributeCheckbox, AStateChangeWritesTheFlagAndShowingWritesNothing)
{
    struct Case
    {
        const char *m_pName;
        bool m_bStart;
        Qt::CheckState m_eShown;
    };
    const Case aCases[] = {{"off", false, Qt::Unchecked}, {"on", true, Qt::Checked}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        BoxScope s;
        AttributeInstance<bool> cFlag(&s.m_cOwner, QStringLiteral("wireframe"), c.m_bStart);
        auto pBox = RowOf<AttributeCheckbox>(cFlag);
        ASSERT_NE(pBox, nullptr);
        QCheckBox &cCheck = *pBox->CheckBox();
        EXPECT_EQ(cCheck.checkState(), c.m_eShown);
        EXPECT_TRUE(cCheck.text().isEmpty());
        EXPECT_EQ(cCheck.maximumHeight(), 20);
        EXPECT_EQ(pBox->maximumHeight(), 20);
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0);

        // click() toggles the box as a user would, so the row's handler runs and the flag becomes
        // the opposite of its start value.
        cCheck.click();
        EXPECT_EQ(cFlag.Value(), !c.m_bStart);
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1);

        // Set from outside: shown under the guard, so the check box's own signal writes nothing.
        cFlag.SetValue(c.m_bStart, 0);
        EXPECT_EQ(cCheck.checkState(), c.m_eShown);
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 2);
        // The silent set raises no event. Update() then has to show the flipped state, and the
        // count staying at 2 proves that showing it did not write.
        cFlag.SetValue(!c.m_bStart, Attribute::tfSilent);
        pBox->Update();
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 2);
        EXPECT_EQ(cCheck.isChecked(), !c.m_bStart);
    }
}

TEST(AttributeCheckbox, WithoutALiveOwnerWritesNothing)
{
    BoxScope s;
    AttributeInstance<bool> cLoose(nullptr, QStringLiteral("loose"), false);
    AttributeCheckbox cBox(nullptr, 0, &cLoose);
    cBox.CheckBox()->setChecked(true);
    EXPECT_FALSE(cLoose.Value());
}
