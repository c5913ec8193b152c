/*
 * Tests the controller through the recording dispatcher and widgets: a test makes a call, then
 * compares what was recorded with what it expects. Covered are the three function entries and
 * their error handling, setting and reading attributes by name, and the facade's calls that end at
 * the widgets. The last test uses no fixture and checks the class description and instance
 * creation of EnvironmentMap.
 */
#include "InterfaceFixture.h"

#include "AttributeInstance.h"
#include "EnvironmentMap.h"
#include "Error.h"
#include "Interface.h"
#include "Kernel.h"
#include "support/LogCapture.h"

#include <type_traits>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A node with two attributes of one name and one of another; it counts the change events.
class Settings : public Node
{
public:
    Settings() : Node(QString(), QString()) {}
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Logs the ID rather than the name, so an attribute that has been renamed can still be
        // told apart from its namesake.
        if (eType == etValueChanged)
            m_aEvents << cAttribute.ID();
    }
    AttributeInstance<int> m_iFirst{this, QStringLiteral("first")};
    AttributeInstance<int> m_iSecond{this, QStringLiteral("second")};
    AttributeInstance<int> m_iOther{this, QStringLiteral("other")};
    QStringList m_aEvents;
};

class InterfaceFunctions : public InterfaceFixture
{
};

} // namespace

TEST_F(InterfaceFunctions, TheThreeEntriesPassTheirKindAndReportErrorsOnce)
{
    // The fixture has already made a controller by now; clearing drops whatever was dispatched
    // meanwhile, so the count of three below covers just these calls.
    DispatchCalls().clear();
    I().ExecuteFunction(QStringLiteral("Undo"));
    I().ShowFunctionOptions(QStringLiteral("Flood"));
    I().QueryFunctionState(QStringLiteral("Show grid"));
    ASSERT_EQ(DispatchCalls().size(), 3u);
    // Plain numbers instead of enumerators, so renumbering the kinds makes this test fail.
    const int aKinds[] = {5, 6, 7};
    const char *const aNames[] = {"Undo", "Flood", "Show grid"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(DispatchCalls()[i].m_iKind, aKinds[i]);
        EXPECT_EQ(DispatchCalls()[i].m_sName, QString::fromLatin1(aNames[i]));
    }

    // The query's answer lands in the controller.
    DispatchAction() = [](GUI::Interface &cInterface, int iKind, const QString &sName) {
        // The answer comes back during the dispatch: the query reaches RecordingDispatcher, which
        // runs this action, which stores name and state in the controller for the two checks
        // below.
        if (iKind == GUI::Interface::feQuery)
            cInterface.SetQueriedFunction(sName, true);
    };
    I().QueryFunctionState(QStringLiteral("Show grid"));
    EXPECT_EQ(I().QueriedName(), QStringLiteral("Show grid"));
    EXPECT_EQ(I().QueriedState(), QVariant(true));

    // A function that raises: reported once, nothing propagates, the controller goes on.
    DispatchAction() = [](GUI::Interface &, int, const QString &) {
        // Thrown as a pointer, so a handler catching Error by reference would not match it.
        throw new Error(QStringLiteral("the function failed"), Error::ecGeneral, nullptr, nullptr, 0);
    };
    for (auto fEntry : {&GUI::Interface::ExecuteFunction, &GUI::Interface::ShowFunctionOptions,
                        &GUI::Interface::QueryFunctionState})
    {
        // A fresh capture on each pass keeps the count of 1 tied to a single entry.
        LogCapture cLog;
        EXPECT_NO_THROW((I().*fEntry)(QStringLiteral("Broken")));
        EXPECT_EQ(cLog.Text().count(QStringLiteral("Reporting error:")), 1) << qPrintable(cLog.Text());
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Error: the function failed\n"))) << qPrintable(cLog.Text());
    }
    // Removes the throwing action, so a later dispatch in this test or its teardown cannot raise.
    DispatchAction() = nullptr;
    EXPECT_EQ(GUI::Interface::Current(), &I());
}

TEST_F(InterfaceFunctions, AttributesAreSetAndReadByName)
{
    Settings cSettings;
    // Changes the name but not the ID: two attributes now answer to "first", while the event log
    // still lists this one as "second".
    cSettings.m_iSecond.SetName(QStringLiteral("first"));
    GUI::Interface::SetAttributeByName(&cSettings, QStringLiteral("first"), QStringLiteral("7"));
    EXPECT_EQ(cSettings.m_iFirst.Value(), 7);
    EXPECT_EQ(cSettings.m_iSecond.Value(), 7) << "every attribute of the name";
    EXPECT_EQ(cSettings.m_iOther.Value(), 0);
    EXPECT_TRUE(cSettings.m_aEvents.contains(QStringLiteral("first")));
    EXPECT_TRUE(cSettings.m_aEvents.contains(QStringLiteral("second")));
    EXPECT_FALSE(cSettings.m_aEvents.contains(QStringLiteral("other")));

    // Its change event is started even when the text leaves the value as it was.
    cSettings.m_aEvents.clear();
    // The value is already 0, so the event expected below cannot come from a difference in value.
    GUI::Interface::SetAttributeByName(&cSettings, QStringLiteral("other"), QStringLiteral("0"));
    EXPECT_TRUE(cSettings.m_aEvents.contains(QStringLiteral("other")));

    cSettings.m_iOther.SetValue(3, 0);
    EXPECT_EQ(GUI::Interface::AttributeByNameAsString(&cSettings, QStringLiteral("other")), QStringLiteral("3"));
    // Comparing with QString() accepts a null or an empty result alike, so a missing attribute
    // cannot be told from one whose text is empty.
    EXPECT_EQ(GUI::Interface::AttributeByNameAsString(&cSettings, QStringLiteral("missing")), QString());
    EXPECT_EQ(GUI::Interface::AttributeByNameAsString(nullptr, QStringLiteral("other")), QString());
}

TEST_F(InterfaceFunctions, TheFacadeReachesThePanels)
{
    kalvex::Interface *pFacade = Kernel()->Interface();
    Settings cNode;
    pFacade->ShowProperties(&cNode, true);
    // With m_bPanel false the widgets return false and record nothing, which is why four calls
    // leave three entries in the list below.
    pFacade->ShowProperties(&cNode, false); // no properties panel: nothing
    m_cWidgets.m_bPanel = true;
    pFacade->ShowProperties(&cNode, false);
    pFacade->ShowNewPaintLayerDialog();
    EXPECT_EQ(m_cWidgets.m_aCalls, QStringList({"floating", "panel", "new paint layer"}));

    // The combined layer dialog switches only when it shows the other system.
    m_cWidgets.m_aCalls.clear();
    // The system starts at -1, so this call records nothing. From 0, the first request for 1
    // records "switch 1" and the fake stores 1; the repeat then finds 1 already shown, and the
    // request for 0 records "switch 0".
    pFacade->ActivateLayerSystem(1); // no dialog
    m_cWidgets.m_iLayerSystem = 0;
    pFacade->ActivateLayerSystem(1);
    pFacade->ActivateLayerSystem(1);
    pFacade->ActivateLayerSystem(0);
    EXPECT_EQ(m_cWidgets.m_aCalls, QStringList({"switch 1", "switch 0"}));

    EXPECT_FALSE(pFacade->RestorePreviousBrush()) << "no previous brush";
    m_cWidgets.m_aCalls.clear();
    I().RecordMovie();
    EXPECT_EQ(m_cWidgets.m_aCalls, QStringList({"movie"}));
}

TEST(EnvironmentMap, IsABaseThatPlugInsDeriveFrom)
{
    // Its operations' errors are checked with the other render interfaces.
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("EnvironmentMap"));
    ASSERT_EQ(pClass, EnvironmentMap::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);
    EXPECT_EQ(pClass->FileVersion(), 0);
    // The trait also fails for a constructor that exists but is not accessible from outside, so
    // CreateInstances can still build objects.
    static_assert(!std::is_default_constructible_v<EnvironmentMap>, "only derived classes construct it");
    static_assert(std::is_copy_constructible_v<EnvironmentMap> && std::is_copy_assignable_v<EnvironmentMap>);

    // Counts 0 and 1 must both give one single object, because unique_ptr<Node> releases it with
    // plain delete, not delete[].
    for (unsigned iCount : {0u, 1u})
    {
        std::unique_ptr<Node> pOne(EnvironmentMap::CreateInstances(iCount));
        EXPECT_NE(dynamic_cast<EnvironmentMap *>(pOne.get()), nullptr) << iCount;
    }
    // Cast to the element type before indexing: stepping through the array as Node pointers would
    // use the size of Node. The delete[] at the end likewise needs a pointer of the elements' own
    // type, which the RuntimeClass check supports for the last one.
    auto *pThree = dynamic_cast<EnvironmentMap *>(EnvironmentMap::CreateInstances(3));
    ASSERT_NE(pThree, nullptr);
    EXPECT_NE(pThree[0].ID(), pThree[2].ID()) << "an array of three nodes";
    EXPECT_EQ(pThree[2].RuntimeClass(), pClass);
    delete[] pThree;
}
