// The built marquee plug-in and a test plug-in derived from it, loaded by the plug-in loader
// as the program loads them: this program links neither, so everything is reached through the
// registries they fill.
#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Node.h"
#include "Plugin.h"
#include "app/PluginLoader.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

unsigned NodesOfClass(const ClassDesc *pClass)
{
    unsigned n = 0;
    for (const Node *p = Node::First(); p; p = p->Next())
        n += p->IsKindOf(pClass);
    return n;
}

} // namespace

TEST(MarqueeLoad, LoadingRegistersTheClassesAndTheRecordAndADerivedPluginFollows)
{
    test::ServiceFixture cServices;
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/marquee.kvp"), cFolder.filePath(QStringLiteral("marquee.kvp"))));
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("MarqueeBrush")), nullptr) << "the test must not link the plug-in";
    // The derived plug-in's folder comes first: it loads in a later pass, once marquee.kvp is in.
    EXPECT_NO_THROW(detail::LoadPluginsFrom({QStringLiteral(KALVEX_TEST_PLUGINS "/child/"), cFolder.path() + QLatin1Char('/')}));

    struct Row
    {
        const char *m_pName;
        const ClassDesc *m_pParent;
    };
    const Row aClasses[] = {{"MarqueeBrush", BrushOperation::StaticClass()}, {"MarqueeDisplayer", Node::StaticClass()}};
    for (const Row &r : aClasses)
    {
        const ClassDesc *pClass = ClassDesc::ByName(QString::fromLatin1(r.m_pName));
        ASSERT_NE(pClass, nullptr) << r.m_pName;
        EXPECT_EQ(pClass->DisplayName(), QString::fromLatin1(r.m_pName));
        EXPECT_EQ(pClass->Parent(0), r.m_pParent) << r.m_pName;
        EXPECT_EQ(pClass->Version(), 0) << r.m_pName;
        EXPECT_EQ(pClass->FileVersion(), 0) << r.m_pName;
    }
    const ClassDesc *pBrushClass = ClassDesc::ByName(QStringLiteral("MarqueeBrush"));
    const ClassDesc *pDisplayerClass = ClassDesc::ByName(QStringLiteral("MarqueeDisplayer"));
    const ClassDesc *pChildClass = ClassDesc::ByName(QStringLiteral("LassoChildBrush"));
    ASSERT_NE(pChildClass, nullptr) << "the derived plug-in loaded";
    EXPECT_EQ(pChildClass->Parent(0), pBrushClass);

    const Plugin *pRecord = nullptr;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("MarqueeBrush"))
        {
            EXPECT_EQ(pRecord, nullptr) << "two records";
            pRecord = &cPlugin;
        }
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Draw"));
    ASSERT_NE(pRecord->m_pInitialize, nullptr);

    // Initialising makes exactly one overlay and no tool.
    const unsigned iTools = BrushOperation::ConfigurationCount();
    EXPECT_EQ(NodesOfClass(pDisplayerClass), 0u);
    pRecord->m_pInitialize();
    EXPECT_EQ(NodesOfClass(pDisplayerClass), 1u);
    EXPECT_EQ(BrushOperation::ConfigurationCount(), iTools);

    // The derived brush, made through the registry, is a marquee brush with its mode.
    std::unique_ptr<Node> pChild(pChildClass->CreateInstances(1));
    ASSERT_TRUE(pChild->IsKindOf(pBrushClass));
    ASSERT_NE(dynamic_cast<BrushOperation *>(pChild.get()), nullptr);
    const Attribute *pMode = pChild->AttributeByID(QStringLiteral("Mode"));
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->AsString(0), QStringLiteral("0"));

    // The icons ship in the program's icon folder.
    for (const char *pIcon : {"marquee_brush", "marquee_lasso", "marquee_box", "sourcepicker"})
        EXPECT_FALSE(QImage(QStringLiteral(KALVEX_OUTPUT_DIR "/Icons/%1.png").arg(QLatin1String(pIcon))).isNull()) << pIcon;
}

TEST(MarqueeLoad, DerivedPluginNamesTheMarqueeLibrary)
{
#ifndef KALVEX_READELF
    GTEST_SKIP() << "readelf not found";
#else
    QProcess cReadelf;
    cReadelf.start(QStringLiteral(KALVEX_READELF), {QStringLiteral("-d"), QStringLiteral(KALVEX_TEST_PLUGINS "/child/LassoChild.kvp")});
    ASSERT_TRUE(cReadelf.waitForFinished(30000));
    const QString sDynamic = QString::fromUtf8(cReadelf.readAllStandardOutput());
    EXPECT_TRUE(sDynamic.contains(QStringLiteral("Shared library: [marquee.kvp]"))) << sDynamic.toStdString();
#endif
}
