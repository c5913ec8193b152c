/*
 * Checks the row that edits an enumeration, either as a combo box listing the items or, in icon
 * mode, as a strip of tabs with one icon each. The value is the index of the chosen item in both
 * modes. A choice is written to the attribute, a value set from code moves the selection, and the
 * owner's event count shows that neither building nor refreshing the row writes anything.
 */
#include "AttributeCombobox.h"
#include "AttributeEnumeration.h"
#include "gui/styles/KalvexMacTabStyle.h"

#include "IconFolder.h"
#include "gui/boxes/BoxFixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QTabBar>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

namespace {

QStringList Items(const QComboBox &cCombo)
{
    QStringList a;
    for (int i = 0; i < cCombo.count(); ++i)
        a << cCombo.itemText(i);
    return a;
}

} // namespace

TEST(AttributeCombobox, NormalModeListsTheItemsAndWritesTheChosenIndex)
{
    struct Case
    {
        int m_iValue;
        int m_iShown;
    };
    // With three items the valid indices are 0 to 2, so the value 5 selects nothing, which
    // QComboBox reports as -1.
    const Case aCases[] = {{0, 0}, {2, 2}, {5, -1}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_iValue);
        BoxScope s;
        AttributeEnumeration cMode(&s.m_cOwner, QStringLiteral("mode"));
        cMode << "Off" << "Front" << "Back";
        cMode.SetValue(c.m_iValue, Attribute::tfSilent);
        auto pBox = RowOf<AttributeCombobox>(cMode);
        ASSERT_NE(pBox, nullptr);
        QComboBox &cCombo = *pBox->ComboBox();
        EXPECT_EQ(Items(cCombo), (QStringList{"Off", "Front", "Back"}));
        EXPECT_EQ(cCombo.currentIndex(), c.m_iShown);
        EXPECT_EQ(cCombo.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        EXPECT_EQ(pBox->maximumHeight(), 20);
        EXPECT_EQ(pBox->TabBar(), nullptr);
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0);

        // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the
        // test emits it by hand to play the user.
        emit cCombo.activated(1);
        EXPECT_EQ(cMode.Value(), 1);
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1);
        cMode.SetValue(0, 0);
        EXPECT_EQ(cCombo.currentIndex(), 0);
        pBox->Update();
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 2);
    }
}

TEST(AttributeCombobox, IconModeShowsATabPerItem)
{
    BoxScope s;
    kalvex::test::IconFolder cIcons;
    // The fourth icon is put in place now, although its item is added only at the end of the test.
    for (const char *pName : {"a.png", "b.png", "c.png", "d.png"})
        cIcons.Add(QString::fromLatin1(pName), Qt::blue, 16, 16);
    AttributeEnumeration cMode(&s.m_cOwner, QStringLiteral("mode"));
    cMode << "Icons/a.png" << "Icons/b.png" << "Icons/c.png";
    cMode.SetIconMode(true);
    cMode.SetValue(1, Attribute::tfSilent);
    auto pBox = RowOf<AttributeCombobox>(cMode);
    ASSERT_NE(pBox, nullptr);
    QTabBar *pTabs = pBox->TabBar();
    ASSERT_NE(pTabs, nullptr);
    // The row has not been shown, so isVisible() would be false for all its children; isHidden()
    // tells which of them were hidden on purpose.
    EXPECT_TRUE(pBox->NameLabel().isHidden());
    EXPECT_TRUE(pBox->ComboBox()->isHidden());
    EXPECT_EQ(pTabs->count(), 3);
    // The width is 60 per tab: 3 * 60 = 180 here and 4 * 60 = 240 once the fourth item is in.
    EXPECT_EQ(pTabs->minimumSize(), QSize(180, 28));
    EXPECT_EQ(pTabs->maximumSize(), QSize(180, 28));
    EXPECT_FALSE(pTabs->drawBase());
    EXPECT_NE(dynamic_cast<GUI::KalvexMacTabStyle *>(pTabs->style()), nullptr);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(pTabs->tabIcon(i).isNull());
        EXPECT_TRUE(pTabs->tabText(i).isEmpty());
    }
    EXPECT_EQ(pTabs->currentIndex(), 1);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0);

    pTabs->setCurrentIndex(2);
    EXPECT_EQ(cMode.Value(), 2);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1);

    // A fourth item: the strip is made again, wider.
    cMode.AddItem(QStringLiteral("Icons/d.png"));
    cMode.SetValue(3, 0);
    ASSERT_NE(pBox->TabBar(), nullptr);
    // The old strip has been replaced, so pTabs is compared as an address here and must not be
    // dereferenced any more.
    EXPECT_NE(pBox->TabBar(), pTabs);
    EXPECT_EQ(pBox->TabBar()->count(), 4);
    EXPECT_EQ(pBox->TabBar()->maximumSize(), QSize(240, 28));
    EXPECT_EQ(pBox->TabBar()->currentIndex(), 3);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 2) << "rebuilding writes nothing";
}

TEST(AttributeCombobox, WithoutALiveOwnerWritesNothing)
{
    BoxScope s;
    AttributeEnumeration cLoose(nullptr, QStringLiteral("loose"));
    cLoose << "Off" << "On";
    AttributeCombobox cBox(nullptr, 0, &cLoose);
    // Index 1 is a valid item, so the value staying 0 is due to the absent owner and not to a
    // rejected index.
    cBox.OnActivate(1);
    EXPECT_EQ(cLoose.Value(), 0);
}
