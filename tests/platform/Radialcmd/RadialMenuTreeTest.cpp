// The radial-menu library's menu tree: places, the fill order, the overflow list, tags and
// the references that free it.
#include "Radialcmd/Controller.h"
#include "Radialcmd/MarkingMenu.h"

#include <gtest/gtest.h>

using namespace Radialcmd;

namespace {

// A root menu released when the test ends.
struct Root
{
    // Releases whatever the member points at when the test ends, so a test that releases the menu
    // itself has to put another one in its place first.
    ~Root() { m_pMenu->release(); }
    MarkingMenu *operator->() const { return m_pMenu; }
    MarkingMenu *m_pMenu = new MarkingMenu();
};

} // namespace

TEST(RadialMenuTree, ItemsFillThePlacesAskedForThenTheFreeOnesThenTheOverflowList)
{
    Root cMenu;
    Item *pEast = cMenu->addItem(east, QStringLiteral("e"));
    ASSERT_NE(pEast, nullptr);
    EXPECT_EQ(cMenu->item(east), pEast);
    EXPECT_TRUE(cMenu->hasItem(east));
    EXPECT_FALSE(cMenu->hasOverflowMenu());
    // Neither lookup may answer the item at east: a number other than its place finds nothing, and
    // the wildcard is meant for adding, not for looking up.
    EXPECT_EQ(cMenu->item(Position(8)), nullptr);
    EXPECT_EQ(cMenu->item(anyPosition), nullptr);

    // Free places in the order north, northWest, west, southWest, south, southEast, (east
    // taken), northEast.
    const Position aExpected[] = {north, northWest, west, southWest, south, southEast, northEast};
    // Seven additions use up what east left free, so all eight places are taken after the loop.
    // The overflow checks below depend on that.
    for (Position ePlace : aExpected)
    {
        Item *pItem = cMenu->addItem(anyPosition, QStringLiteral("x"));
        EXPECT_EQ(cMenu->item(ePlace), pItem) << int(ePlace);
    }
    // The ninth item finds no place and makes the overflow list come into being, at index 0.
    Item *pOverflow = cMenu->addItem(anyPosition, QStringLiteral("o"));
    ASSERT_TRUE(cMenu->hasOverflowMenu());
    EXPECT_EQ(cMenu->overflowMenu()->itemAt(0), pOverflow);
    // Asking for a taken place does not replace what is there: the new item goes to the list after
    // "o", at index 1, and east still shows "e" at the end.
    Item *pAgain = cMenu->addItem(east, QStringLiteral("again"));
    EXPECT_EQ(pAgain, cMenu->overflowMenu()->itemAt(1)) << "a taken place";
    // Unlike an item, a submenu has no fallback to the list: with every place taken the answer is
    // null.
    EXPECT_EQ(cMenu->addMarkingMenu(anyPosition, QStringLiteral("full")), nullptr);
    EXPECT_EQ(cMenu->addOverflowMenu(), cMenu->overflowMenu()) << "the existing list";
    EXPECT_EQ(cMenu->item(east)->label().toQString(), "e");
}

TEST(RadialMenuTree, TagsAreFoundAnywhereInTheTreeAndParentsAreKnown)
{
    Root cMenu;
    MarkingMenu *pRadial = cMenu->addMarkingMenu(west, QStringLiteral("radial"));
    ASSERT_NE(pRadial, nullptr);
    ASSERT_NE(pRadial->parentItem(), nullptr);
    EXPECT_EQ(pRadial->parentItem(), cMenu->item(west));
    EXPECT_TRUE(cMenu->item(west)->hasMarkingMenu());
    EXPECT_EQ(cMenu->item(west)->markingMenu(), pRadial);
    EXPECT_EQ(cMenu->parentItem(), nullptr);

    Menu *pOverflow = pRadial->addOverflowMenu();
    Menu *pLinear = pOverflow->addMenu(QStringLiteral("linear"));
    EXPECT_TRUE(pLinear->parentItem()->hasMenu());
    // An overflow list hangs on its radial menu directly and not on an item, so climbing by
    // parentItem stops here.
    EXPECT_EQ(pOverflow->parentItem(), nullptr);
    Item *pDeep = pLinear->addItem(QStringLiteral("deep"));
    Item *pSeparator = pLinear->addSeparator();
    EXPECT_TRUE(pSeparator->isSeparator());
    pDeep->setTag(7);
    pDeep->setValue(QStringLiteral("Deep Item"));
    pRadial->parentItem()->setTag(3);
    // The search starts at the root and has to go through the west item, its radial menu, that
    // menu's overflow list and the linear submenu to reach the item.
    EXPECT_EQ(cMenu->findItemWithTag(7), pDeep);
    EXPECT_EQ(cMenu->findItemWithTag(3), pRadial->parentItem());
    EXPECT_EQ(cMenu->findItemWithTag(9), nullptr);
    EXPECT_EQ(cMenu->findItemWithTag(0), nullptr) << "untagged items and separators carry 0";
    EXPECT_EQ(pDeep->value().toQString(), "Deep Item");

    // The item keeps what it is given.
    pDeep->setIcon(QStringLiteral("Icons/deep.png"));
    pDeep->setToolTip(QStringLiteral("tip"));
    pDeep->setCheckable(true);
    pDeep->setChecked(true);
    pDeep->setEnabled(false);
    pDeep->setVisible(false);
    EXPECT_EQ(pDeep->icon().toQString(), "Icons/deep.png");
    EXPECT_EQ(pDeep->toolTip().toQString(), "tip");
    EXPECT_TRUE(pDeep->isCheckable() && pDeep->isChecked());
    EXPECT_FALSE(pDeep->isEnabled() || pDeep->isVisible());

    // A submenu the caller holds outlives the root's release.
    pRadial->addRef();
    cMenu.m_pMenu->release();
    // The old root is gone, so the destructor of Root needs a live menu to release.
    cMenu.m_pMenu = new MarkingMenu();
    EXPECT_EQ(pRadial->findItemWithTag(7), pDeep);
    // Balances the addRef above; neither pRadial nor pDeep may be used after this.
    pRadial->release();
}

TEST(RadialMenuTree, TextsAndOptionsComeBackUnchanged)
{
    // The last character lies outside the 16-bit range, so QString holds it as a surrogate pair,
    // which the wide form must convert just as toStdWString does.
    const QString sText = QStringLiteral("Ünïcode \u4e2d \U0001F600");
    const String cText(sText);
    EXPECT_EQ(cText.toQString(), sText);
    EXPECT_EQ(cText.wide(), sText.toStdWString());

    Controller cController;
    Options cOptions = cController.options();
    cOptions.setTheme(1);
    cOptions.setLayout(0);
    cController.setOptions(cOptions);
    EXPECT_EQ(cController.options().theme(), 1);
    EXPECT_EQ(cController.options().layout(), 0);
    EXPECT_FALSE(cController.isActive());
    // No event is queued to end a pop-up here, so a call that waited without a menu would hang the
    // test.
    EXPECT_EQ(cController.popup(nullptr, 0, 0, 2, nullptr), nullptr);
}

TEST(RadialMenuTree, InstalledFactoryMakesTheControllers)
{
    struct Answering : Controller
    {
    };
    int iMade = 0;
    const Controller::Factory fPrevious = Controller::setFactory([&] {
        ++iMade;
        return new Answering();
    });
    std::unique_ptr<Controller> pController(Controller::createInstance());
    EXPECT_NE(dynamic_cast<Answering *>(pController.get()), nullptr);
    EXPECT_EQ(iMade, 1);
    // The factory outlives this test and its lambda refers to the local iMade, so the previous one
    // has to be back before the test returns.
    Controller::setFactory(fPrevious);
    std::unique_ptr<Controller> pBuiltIn(Controller::createInstance());
    EXPECT_EQ(dynamic_cast<Answering *>(pBuiltIn.get()), nullptr);
}
