// The built plug-in loaded by the plug-in loader, as the program loads it: this test program
// does not link the plug-in, so everything is reached through the registries it fills.
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Plugin.h"
#include "Preferences.h"
#include "app/PluginLoader.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// Gives the tooltip text expected for a tool: the title in white on a black bar, then the
// description after a paragraph tag. Both texts go into one arg call, so a percent sign followed
// by a digit in the title could not be taken for the second placeholder.
QString Help(const char *pTitle, const char *pDescription)
{
    return QStringLiteral("<div style=\"background-color:Black; color:White;\">%1</div><p>%2")
        .arg(QString::fromUtf8(pTitle), QString::fromUtf8(pDescription));
}

} // namespace

// The steps depend on their order: the libraries are linked into an empty folder, the class is
// shown to be absent, the folder is loaded, and then the plug-in's own initializer is run to add
// the tools that the remaining checks read.
TEST(PigmentstrokeLoad, LoadingRegistersClassRecordAndTheFifteenTools)
{
    test::ServiceFixture cServices;
    auto pPreferences = std::make_unique<Preferences>();
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    // With the plug-in it is linked against, as they lie side by side in the program's folder.
    for (const char *pLibrary : {"Shadercoat.kvp", "Pigmentstroke.kvp"})
        ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/%1").arg(QLatin1String(pLibrary)),
                                cFolder.filePath(QLatin1String(pLibrary))));
    // A class record present before loading would let the checks below pass without the loader
    // having done anything.
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("Pigmentstroke")), nullptr) << "the test must not link the plug-in";
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    const ClassDesc *pBrush = ClassDesc::ByName(QStringLiteral("Pigmentstroke"));
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->DisplayName(), QStringLiteral("Texture Paint Tools"));
    // Comparing addresses shows that the plug-in's class hangs under the same BrushOperation
    // record that this test program uses, not under a second copy of it.
    EXPECT_EQ(pBrush->Parent(0), BrushOperation::StaticClass());
    EXPECT_EQ(pBrush->Version(), 0);

    // The loop runs on after a match, so a second record of the same name is reported as well.
    const Plugin *pRecord = nullptr;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Pigment Stroke"))
        {
            EXPECT_EQ(pRecord, nullptr) << "two records";
            pRecord = &cPlugin;
        }
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Hardware accelerated pigment stroke"));
    ASSERT_NE(pRecord->m_pInitialize, nullptr);

    // Counted after loading and just before the initializer, so the fifteen are what this one call
    // adds. Tools registered earlier only shift the start, and the checks below index from
    // iBefore.
    const unsigned iBefore = BrushOperation::ConfigurationCount();
    pRecord->m_pInitialize();
    ASSERT_EQ(BrushOperation::ConfigurationCount(), iBefore + 15);
    // The order matters: entry i must be the tool at iBefore + i, and the tooltip and Pencil
    // checks further down use the same positions.
    const char *aNames[] = {"Paint Brush", "Projection", "Airbrush", "Pencil", "Paint Erase", "Clone", "Dry Brush", "Blur",
                            "Dodge",       "Burn",       "Contrast", "Sponge", "Hue",         "Hue Shift", "Invert"};
    for (unsigned i = 0; i < 15; ++i)
    {
        const BrushConfiguration *pTool = BrushOperation::Configuration(iBefore + i);
        // The first eight tools have their position as ID and the rest share 8: Blur at position 7
        // has ID 7, while Dodge at 8 and Invert at 14 both have 8.
        EXPECT_EQ(pTool->ID(), i < 8 ? i : 8u) << i;
        EXPECT_EQ(pTool->OperationClass(), pBrush);
        EXPECT_EQ(pTool->Name(), QString::fromLatin1(aNames[i]));
        EXPECT_EQ(pTool->DisplayName(), QString::fromLatin1(aNames[i]));
        EXPECT_EQ(pTool->Category(), QStringLiteral("Paint Tools"));
        EXPECT_NE(pTool->Action(), nullptr);
    }
    auto ToolTip = [iBefore](unsigned i) { return BrushOperation::Configuration(iBefore + i)->ToolTip(); };
    EXPECT_EQ(ToolTip(0), Help("Paint Brush", "The Paint Brush Tool applies the current color to the model."));
    EXPECT_EQ(ToolTip(1), Help("Projection Paint", "The Projection Paint Tool must be used with a stencil. The stencil "
                                                   "(colors and all) will be projected onto the model as paint."));
    // The shortcut placeholder is expected unexpanded, as the stored tooltip holds it literally.
    EXPECT_EQ(ToolTip(5), Help("Clone", "The Clone Tool copies paint from one part of a paint layer to another.\n<p>\n"
                                        "Before painting with this tool, you must hold down the <b>${SHORTCUT:Draw "
                                        "inverse-NoMouse}</b> key and click the point you want to copy paint from."));
    EXPECT_EQ(ToolTip(6), Help("Dry Brush", "The Dry Brush Tool paints only on raised areas of the model, leaving cracks "
                                            "and crevices untouched.\n<p>\nTo paint in the crevices only, hold down the "
                                            "<b>${SHORTCUT:Draw inverse-NoMouse}</b> key."));
    EXPECT_EQ(ToolTip(13), Help("Hue Shift", "The Hue Shift Tool \"shifts\" the color of the current paint layer around the "
                                             "color wheel, without changing brightness or saturation.  Specify the amount "
                                             "of Hue Shift in degrees, from -180 to 180."));
    EXPECT_EQ(ToolTip(14), Help("Invert", "The Invert Tool reverses the color of the current paint layer as you stroke. "
                                          "Black becomes white, red becomes green, etc, just like in a photographic "
                                          "negative."));

    // A brush through the registry takes a registered tool.
    std::unique_ptr<Node> pNode(pBrush->CreateInstances(1));
    // pNode keeps ownership of the new brush; pOperation is only a typed view of it and must not
    // be deleted.
    auto *pOperation = dynamic_cast<BrushOperation *>(pNode.get());
    ASSERT_NE(pOperation, nullptr);
    pOperation->SetActiveConfiguration(QStringLiteral("Pencil"));
    // Pencil is the fourth name in the list, hence iBefore + 3. The size and shader name below are
    // read through the brush, so they check that the tool's settings arrive and not only its name.
    EXPECT_EQ(pOperation->ActiveConfiguration(), BrushOperation::Configuration(iBefore + 3));
    EXPECT_FLOAT_EQ(pOperation->BrushSize(), 0.75f);
    EXPECT_EQ(pOperation->AttributeValue(QStringLiteral("shaderfilename")), QStringLiteral("normal"));
}
