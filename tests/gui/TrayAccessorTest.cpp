// The tray accessor: one registered node through which items reach the open trays of a name.
#include "Kernel.h"
#include "TrayAccessor.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/TrayItemList.h"

#include "GuiApplication.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

TEST(TrayAccessor, OneRegisteredAccessorForTheWholeProcess)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("TrayAccessor"));
    ASSERT_EQ(pClass, TrayAccessor::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), "TrayAccessor");
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);

    // A count of 0 gives one object just as 1 does, and both are released with plain delete, here
    // by the unique_ptr.
    for (unsigned iCount : {0u, 1u})
    {
        std::unique_ptr<Node> pOne(pClass->CreateInstances(iCount));
        ASSERT_NE(dynamic_cast<TrayAccessor *>(pOne.get()), nullptr);
        EXPECT_EQ(pOne->RuntimeClass(), TrayAccessor::StaticClass());
    }
    Node *pArray = pClass->CreateInstances(3);
    ASSERT_NE(dynamic_cast<TrayAccessor *>(pArray), nullptr);
    // A larger count gives an array. delete[] needs a pointer of the elements' real type, so the
    // Node pointer is cast back first; through the base type it would be undefined behaviour.
    delete[] dynamic_cast<TrayAccessor *>(pArray);

    TrayAccessor *pAccessor = TrayAccessor::GetInstance();
    ASSERT_NE(pAccessor, nullptr);
    EXPECT_EQ(TrayAccessor::GetInstance(), pAccessor);
    EXPECT_EQ(Kernel()->TrayAccessor(), pAccessor);
    // A copy keeps the runtime class but takes an ID of its own, so it never passes for the
    // registered accessor.
    const TrayAccessor cCopy(*pAccessor);
    EXPECT_EQ(cCopy.RuntimeClass(), TrayAccessor::StaticClass());
    EXPECT_NE(cCopy.ID(), pAccessor->ID()) << "a node of its own";
}

TEST(TrayAccessor, AddsAndChoosesTheItemInEveryOpenTrayOfTheName)
{
    // Qt widgets need the application object, so this precedes the trays. The fixture is declared
    // before them too and so outlives them.
    test::GuiApplication();
    test::ServiceFixture cServices;
    GUI::MTray cFirst(nullptr, QStringLiteral("Stamp"), QString());
    GUI::MTray cSecond(nullptr, QStringLiteral("Stamp"), QString());
    GUI::MTray cOther(nullptr, QStringLiteral("Stencil"), QString());
    // The kind was passed empty, yet the tray reports its name as its kind, and the added item
    // takes the same kind.
    ASSERT_EQ(cFirst.Kind(), "Stamp");
    const qsizetype iBefore = cFirst.Items().size();

    Kernel()->TrayAccessor()->AddAndSelectTrayItem(QStringLiteral("Stamp"), QStringLiteral("rock"), QString());
    for (GUI::MTray *pTray : {&cFirst, &cSecond})
    {
        ASSERT_EQ(pTray->Items().size(), iBefore + 1);
        const GUI::TrayItem *pItem = pTray->Items().back();
        EXPECT_EQ(pItem->Name(), "rock");
        EXPECT_EQ(pItem->Kind(), "Stamp");
        EXPECT_EQ(pItem->ImagePath(), "rock") << "the item name stands for a missing picture";
        // Positions count from 1 while the button list counts from 0: with iBefore at 2, the new
        // item has position 3 and button index 2.
        EXPECT_EQ(pTray->CurrentPosition(), int(iBefore + 1));
        EXPECT_TRUE(pTray->ItemList()->Buttons().value(int(iBefore))->isChecked()) << "its button shows it chosen";
    }
    EXPECT_EQ(cServices.m_cInterface.m_aSelectedStamps, QStringList({"rock", "rock"})) << "activated once per tray";
    EXPECT_FALSE(cOther.HasItemNamed(QStringLiteral("rock")));

    // Again: the trays keep their one "rock" and choose it.
    Kernel()->TrayAccessor()->AddAndSelectTrayItem(QStringLiteral("Stamp"), QStringLiteral("rock"), QStringLiteral("/p/rock.png"));
    EXPECT_EQ(cFirst.Items().size(), iBefore + 1);
    // With no open tray of this name, the item must not land in a tray of another name.
    Kernel()->TrayAccessor()->AddAndSelectTrayItem(QStringLiteral("NoTray"), QStringLiteral("pebble"), QString());
    EXPECT_FALSE(cFirst.HasItemNamed(QStringLiteral("pebble")));
    EXPECT_FALSE(cOther.HasItemNamed(QStringLiteral("pebble")));
}
