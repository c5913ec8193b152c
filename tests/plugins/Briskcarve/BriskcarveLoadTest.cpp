// The built plug-in loaded by the plug-in loader, as the program loads it: this test program
// does not link the plug-in, so everything is reached through the registries it fills.
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Plugin.h"
#include "Preferences.h"
#include "TreeNode.h"
#include "app/PluginLoader.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

// The steps lean on one another: the folder is loaded before the registries are read, the
// plug-in's record is found before its initialisation function is called, and that function must
// have run before a tool can be selected. ASSERT guards each pointer or count that later lines
// rely on, while EXPECT lets the remaining checks go on.
TEST(BriskcarveLoad, LoadingRegistersClassesRecordPreferencesAndTools)
{
    // Locals are destroyed in reverse order, so the services, declared first, outlive the
    // preferences and the folder.
    test::ServiceFixture cServices;
    // The preferences exist before the plug-ins load, as in the program.
    auto pPreferences = std::make_unique<Preferences>();
    // A folder of its own holds nothing but the link made below, so the loader is pointed at this
    // one plug-in and not at others built beside it.
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(
        QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Briskcarve.kvp"), cFolder.filePath(QStringLiteral("Briskcarve.kvp"))));
    // Asked before loading, so that the class found afterwards can only have come from the load.
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("Briskcarve")), nullptr) << "the test must not link the plug-in";
    // QTemporaryDir::path() ends without a separator, so the slash is appended here.
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    const ClassDesc *pBrush = ClassDesc::ByName(QStringLiteral("Briskcarve"));
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->DisplayName(), QStringLiteral("Brisk Sculpt Carve"));
    EXPECT_EQ(pBrush->Parent(0), BrushOperation::StaticClass());
    EXPECT_EQ(pBrush->Version(), 0);
    EXPECT_EQ(pBrush->FileVersion(), 1);
    const ClassDesc *pMap = ClassDesc::ByName(QStringLiteral("PatchMap"));
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->DisplayName(), QStringLiteral("Patchmap"));
    EXPECT_EQ(pMap->Parent(0), TreeNode::StaticClass());
    EXPECT_EQ(pMap->Version(), 0);
    EXPECT_EQ(pMap->FileVersion(), 0);

    const Plugin *pRecord = nullptr;
    // The loop has no break on purpose of the check inside it: a second record of the same name
    // finds pRecord already set and fails.
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Brisk Carve"))
        {
            EXPECT_EQ(pRecord, nullptr) << "two records";
            pRecord = &cPlugin;
        }
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Hardware accelerated simple sculptor brush"));
    EXPECT_EQ(pRecord->m_sAuthor, QStringLiteral("Orvantis"));
    // The day may start with a space, which is how the standard __DATE__ macro pads a one-digit
    // day; the time follows it with two digits for each part.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} [ 0-9]\\d \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(pRecord->m_sBuildTime)
                    .hasMatch())
        << pRecord->m_sBuildTime.toStdString();
    ASSERT_NE(pRecord->m_pInitialize, nullptr);

    // The six preferences, registered while loading, hidden outside test mode.
    const char *aKeys[] = {"Render Brisk Carve", "Brisk Carve Level Factor", "Use Original Data For Flatten",
                           "Use Vertex Weights For Flatten", "Wax Fills Only", "Wax Scrapes Only"};
    for (const char *pKey : aKeys)
    {
        const Attribute *pAttribute = pPreferences->AttributeByID(QString::fromLatin1(pKey));
        ASSERT_NE(pAttribute, nullptr) << pKey;
        EXPECT_EQ(pAttribute->Category(), QStringLiteral("Sculpting"));
        // Comparing the pointers is enough because pKey is taken from aKeys itself. The first key
        // expects "true", the second "1.00" with two decimals, and the other four "false".
        EXPECT_EQ(pAttribute->AsString(), pKey == aKeys[0] ? QStringLiteral("true")
                                          : pKey == aKeys[1] ? QStringLiteral("1.00")
                                                             : QStringLiteral("false"))
            << pKey;
    }

    // The initialisation function adds the fifteen tools in identifier order.
    const unsigned iBefore = BrushOperation::ConfigurationCount();
    // The count was taken just before this call, so the test holds even if configurations were
    // registered earlier: the new ones are expected at iBefore to iBefore + 14.
    pRecord->m_pInitialize();
    ASSERT_EQ(BrushOperation::ConfigurationCount(), iBefore + 15);
    const char *aNames[] = {"Sculpt", "Smear",  "Pinch", "Smooth", "Amplify", "Flatten", "Scrape", "Fill",
                            "Wax",    "Bulge", "Spray", "Repeat", "Knife",   "Foamy",   "Imprint"};
    for (unsigned i = 0; i < 15; ++i)
    {
        const BrushConfiguration *pTool = BrushOperation::Configuration(iBefore + i);
        EXPECT_EQ(pTool->ID(), i);
        EXPECT_EQ(pTool->OperationClass(), pBrush);
        EXPECT_EQ(pTool->Name(), QString::fromLatin1(aNames[i]));
        EXPECT_EQ(pTool->DisplayName(), QString::fromLatin1(aNames[i]));
        EXPECT_EQ(pTool->Category(), QStringLiteral("Sculpt Tools"));
        // Only the opening is compared for every tool, since the text after the heading differs;
        // %1 becomes the tool's name.
        EXPECT_TRUE(pTool->ToolTip().startsWith(
            QStringLiteral("<div style=\"background-color:Black; color:White;\">%1</div><p>").arg(aNames[i])))
            << i;
        EXPECT_NE(pTool->Action(), nullptr);
    }
    // The ${SHORTCUT:...} placeholder is expected unexpanded in the stored text.
    EXPECT_EQ(BrushOperation::Configuration(iBefore)->ToolTip(),
              QStringLiteral("<div style=\"background-color:Black; color:White;\">Sculpt</div><p>The Sculpt Tool lifts "
                             "the surface as you stroke over it.\n<p>To depress the surface rather than lifting it, hold "
                             "down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key as you stroke."));
    EXPECT_TRUE(BrushOperation::Configuration(iBefore + 2)->ToolTip().endsWith(
        QStringLiteral("towards the the center of the brush as you stroke. Use it along soft edges to sharpen them.")));

    // A brush through the registry, selecting the tools registered.
    std::unique_ptr<Node> pNode(pBrush->CreateInstances(1));
    // pNode keeps ownership and pOperation only borrows. The brush is used through BrushOperation
    // because its own type is not linked into this program.
    auto *pOperation = dynamic_cast<BrushOperation *>(pNode.get());
    ASSERT_NE(pOperation, nullptr);
    // Offset 14 is Imprint, the last of the names above and the tool for which patches are applied
    // at release.
    pOperation->SetActiveConfiguration(BrushOperation::Configuration(iBefore + 14));
    EXPECT_TRUE(pOperation->PatchesAtRelease());
    EXPECT_EQ(pOperation->StampConfig().m_sFileName, QStringLiteral("Stamps/rubble.tif"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(KALVEX_OUTPUT_DIR "/Stamps/rubble.tif")));
    for (const char *pStamp : {"bw_brickTile", "bw_scale", "knife", "rubble"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(KALVEX_OUTPUT_DIR "/Stamps/%1.tif").arg(pStamp))) << pStamp;
}
