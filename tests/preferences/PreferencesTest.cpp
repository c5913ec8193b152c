/*
 * Builds preferences nodes under different conditions and watches what construction and
 * destruction leave behind. Templates and start-up switches are set before the node exists, since
 * they take effect while it is built. The kernel points to the newest node, and its text expansion
 * and boolean look-up find keys while that node lives; once the nodes are gone the pointer is
 * null. For that reason several tests confine nodes to a scope and compare the kernel's state
 * inside and after it.
 */
#include "PreferencesFolder.h"

#include "Kernel.h"
#include "TextVariables.h"
#include "objectmodel/KernelState.h"
#include "support/LogCapture.h"

#include <memory>

using namespace kalvex;

namespace {

// A template that tries to change what the constructor fixes in code, and names one key.
const char s_aFightingTemplate[] =
    "<attribute id=\"nopaintundo\" name=\"Template Undo\" category=\"Elsewhere\" visible=\"false\" value=\"true\"/>\n"
    "<attribute id=\"soloLayerVisibility\" name=\"Template Solo\" category=\"Elsewhere\" visible=\"false\""
    " item0=\"One\" item1=\"Two\" item2=\"Three\" value=\"2\"/>\n"
    "<attribute id=\"paintbrushoffset\" value=\"0.5\"/>\n"
    "<attribute id=\"kvxcontainsview\" value=\"false\"/>\n"
    "<attribute id=\"kvxcontainsbrush\" value=\"false\"/>\n"
    "<attribute id=\"gridsize\" name=\"Grid Size\" category=\"Grid\" value=\"33\"/>\n"
    "<attribute id=\"nextcommand\" visible=\"true\"/>\n";

using PreferencesConstruction = test::PreferencesFolder;

} // namespace

// The constructor applies the template first and then sets some keys itself, so those keep the
// code's texts, items and values.
TEST_F(PreferencesConstruction, CodeSetKeysWinOverTheTemplate)
{
    WriteTemplate(s_aFightingTemplate);
    test::LogCapture cLog;
    Preferences cPreferences;
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Failed to load template file"))) << cLog.Text().toStdString();

    // The template applies where the code does not speak after it.
    EXPECT_EQ(cPreferences.gridsize.Name(), "Grid Size");
    EXPECT_EQ(cPreferences.gridsize.Category(), "Grid");
    // 33 from the template replaces the code default of 20, which proves that template values do
    // arrive and the checks below are a real contest.
    EXPECT_EQ(cPreferences.gridsize.Value(), 33);

    EXPECT_EQ(cPreferences.nopaintundo.Name(), "Disable Paint Undo");
    EXPECT_EQ(cPreferences.nopaintundo.Category(), "Paint");
    EXPECT_TRUE(cPreferences.nopaintundo.Visible());
    EXPECT_FALSE(cPreferences.nopaintundo.Value());

    const AttributeEnumeration &cSolo = cPreferences.soloLayerVisibility;
    EXPECT_EQ(cSolo.Name(), "Alt-Click Paint Layer Visibility");
    EXPECT_EQ(cSolo.Category(), "Paint");
    EXPECT_TRUE(cSolo.Visible());
    // The code's two items replace the template's three instead of joining them, and the
    // template's index 2, which would now point past the end, gives way to 0.
    ASSERT_EQ(cSolo.ItemCount(), 2u);
    EXPECT_EQ(cSolo.Item(0), "Solos the Layer");
    EXPECT_EQ(cSolo.Item(1), "Solos as Diffuse");
    EXPECT_EQ(cSolo.Value(), 0);

    EXPECT_FLOAT_EQ(cPreferences.paintbrushoffset.Value(), 0.0f);
    EXPECT_FALSE(cPreferences.nextcommand.Visible());
    // Without a start-up switch the template's values stand.
    EXPECT_FALSE(cPreferences.kvxcontainsview.Value());
    EXPECT_FALSE(cPreferences.kvxcontainsbrush.Value());
}

TEST_F(PreferencesConstruction, ScriptSwitchesPutViewAndBrushIntoSceneFilesWhateverTheTemplateSays)
{
    WriteTemplate(s_aFightingTemplate);
    // One switch at a time is on, so each has to be enough by itself to override the template's
    // false.
    const detail::StartupSwitches aCases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const detail::StartupSwitches &cSwitches : aCases)
    {
        detail::SetStartupSwitches(cSwitches);
        Preferences cPreferences;
        EXPECT_TRUE(cPreferences.kvxcontainsview.Value());
        EXPECT_TRUE(cPreferences.kvxcontainsbrush.Value());
    }
}

TEST_F(PreferencesConstruction, KernelReachesTheNodeWhileItLives)
{
    ASSERT_EQ(Kernel()->Preferences(), nullptr);
    {
        Preferences cPreferences;
        EXPECT_EQ(Kernel()->Preferences(), &cPreferences);
        // The kernel's services and "${PREF:…}" texts read the node's keys.
        cPreferences.useqtfiledialog = true;
        EXPECT_TRUE(detail::BoolPreference(QStringLiteral("useqtfiledialog")));
        // A key of another class gives false; its 20 is not read as true.
        EXPECT_FALSE(detail::BoolPreference(QStringLiteral("gridsize"))) << "not a boolean";
        cPreferences.defaultobjdir = QStringLiteral("/objects");
        // The known key is replaced by its value and the unknown one by a hint that quotes it; the
        // slash between them is kept.
        QString sText = QStringLiteral("${PREF:defaultobjdir}/${PREF:nosuchkey}");
        ExpandTextVariables(sText);
        EXPECT_EQ(sText, "/objects/{Please set hotkey for \"nosuchkey\"}");
    }
    EXPECT_EQ(Kernel()->Preferences(), nullptr);
    EXPECT_FALSE(detail::BoolPreference(QStringLiteral("useqtfiledialog")));
    QString sText = QStringLiteral("${PREF:defaultobjdir}");
    // Without a node a real key ends in the same hint as an unknown one.
    ExpandTextVariables(sText);
    EXPECT_EQ(sText, "{Please set hotkey for \"defaultobjdir\"}");
}

TEST_F(PreferencesConstruction, NextCommandFollowsTheKernel)
{
    Preferences cPreferences;
    EXPECT_FALSE(cPreferences.nextcommand.Visible());
    // The value is set on the kernel alone, so the node's hidden key has to pick it up by itself,
    // and the clearing below as well.
    Kernel()->m_sNextCommand.SetValue(QStringLiteral("preference \"gridsize\" \"gridsize\" \"30\""), 0);
    EXPECT_EQ(cPreferences.nextcommand.Value(), "preference \"gridsize\" \"gridsize\" \"30\"");
    Kernel()->m_sNextCommand.SetValue(QString(), 0);
    EXPECT_EQ(cPreferences.nextcommand.Value(), "");
}

TEST_F(PreferencesConstruction, FactoryMakesInitialisedNodesByCount)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Preferences"));
    ASSERT_EQ(pClass, Preferences::StaticClass());
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), "Preferences");
    EXPECT_EQ(pClass->Version(), 0);
    EXPECT_EQ(pClass->FileVersion(), 4);
    // Counts 0 and 1 both give one node that plain delete must be able to free, as unique_ptr uses
    // it. It dies at the end of the round, before the next one becomes the kernel's node.
    for (int iCount : {0, 1})
    {
        std::unique_ptr<Node> pNode(pClass->CreateInstances(iCount));
        auto *pPreferences = dynamic_cast<Preferences *>(pNode.get());
        ASSERT_NE(pPreferences, nullptr);
        EXPECT_EQ(pPreferences->RuntimeClass(), pClass);
        EXPECT_EQ(Kernel()->Preferences(), pPreferences);
        EXPECT_EQ(pPreferences->gridsize.Value(), 20);
    }

    // A larger count gives an array. It needs a pointer of type Preferences, because indexing and
    // delete[] through a Node pointer would not fit the real element type.
    auto *pArray = dynamic_cast<Preferences *>(Preferences::CreateInstances(3));
    ASSERT_NE(pArray, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pArray[i].soloLayerVisibility.ItemCount(), 2u) << "node " << i << " is built";
    EXPECT_EQ(Kernel()->Preferences(), &pArray[2]) << "the newest node is the one";
    delete[] pArray;
    EXPECT_EQ(Kernel()->Preferences(), nullptr);
}

TEST_F(PreferencesConstruction, DestructionReleasesRegisteredVariablesAndSavesNothing)
{
    Node cObserver;
    AttributeInstance<int> cFirst(&cObserver, "first");
    AttributeInstance<int> cSecond(&cObserver, "second");
    {
        Preferences cPreferences;
        cFirst.Connect(*cPreferences.RegisterIntegerVariable("a", "c", "A", "C", 1));
        cSecond.Connect(*cPreferences.RegisterIntegerVariable("b", "c", "B", "C", 2));
        EXPECT_EQ(cFirst.Value(), 1);
        EXPECT_EQ(cSecond.Value(), 2);
    }
    // A cleared source shows that the connections were undone along with the variables and do not
    // point at destroyed ones.
    EXPECT_EQ(cFirst.Source(), nullptr);
    EXPECT_EQ(cSecond.Source(), nullptr);
    // Only the folders of the first start exist: no settings file was written.
    EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Documents")});
    // The listing above covers the top level, so a settings file further down needs its own look.
    EXPECT_EQ(QDir(VersionFolder() + QStringLiteral("/settings")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}
