// The built paint layer plug-in loaded by the plug-in loader, as the program loads it: this test
// program does not link the plug-in, so everything is reached through the registries it fills.
#include "AttributeFloatRange.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Plugin.h"
#include "Preferences.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "UnitTest.h"
#include "app/PluginLoader.h"
#include "objectmodel/KernelState.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

// Links three plug-in libraries into a temporary folder, lets the loader load that folder, and
// then inspects what appeared in the registries. The checks run from the class list through each
// class description to the plug-in's record and its two preferences. The later steps build on the
// earlier ones: the record's initialize function is called again at the end to see how the
// preferences react to test mode.
TEST(StratasheetLoad, LoadingRegistersPreferencesClassesAndRecordInOrder)
{
    test::ServiceFixture cServices;
    auto pPreferences = std::make_unique<Preferences>();
    // Counted before loading, because the check further down is on the growth by two and not on an
    // absolute number.
    const unsigned iAttributesBefore = pPreferences->AttributeCount();
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    // With the plug-ins it is linked against, as they lie side by side in the program's folder.
    for (const char *pLibrary : {"Shadercoat.kvp", "Stratasheet.kvp", "Texture.kvp"})
        ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/%1").arg(QLatin1String(pLibrary)),
                                cFolder.filePath(QLatin1String(pLibrary))));
    // If the class were already registered here, the checks below could pass without the loader
    // having done anything.
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("TextureSet")), nullptr) << "the test must not link the plug-in";
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    // The registry lists the newest first: the five classes in reverse order of registration.
    const QStringList aClassNames = {QStringLiteral("PaintBuffer"), QStringLiteral("TextureChannel"),
                                     QStringLiteral("TextureSet"), QStringLiteral("TextureSetMixer"),
                                     QStringLiteral("StratasheetTester")};
    // Prepending while walking from newest to oldest restores the order of registration, so the
    // list can be compared directly with the names above. Classes from the other two libraries are
    // filtered out.
    QStringList aOrder;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (aClassNames.contains(pClass->Name()))
            aOrder.prepend(pClass->Name());
    EXPECT_EQ(aOrder, aClassNames);

    // Parents are compared as pointers to the descriptions this program itself holds, so a plug-in
    // that brought its own copy of a base class would fail. A null second parent means the class
    // has a single base.
    struct Expected
    {
        const char *pName;
        const char *pDisplay;
        const ClassDesc *pParent0;
        const ClassDesc *pParent1;
        int iVersion;
        int iFileVersion;
    } aClasses[] = {
        {"PaintBuffer", "PaintBuffer", TexturePool::StaticClass(), nullptr, 0, 0},
        {"TextureChannel", "Texture Channel", LayerContainer::StaticClass(), TexturePool::StaticClass(), 2, 2},
        {"TextureSet", "Texture Set", Layer::StaticClass(), TexturePool::StaticClass(), -1, 3},
        {"TextureSetMixer", "TextureSetMixer", TextureMixer::StaticClass(), nullptr, 0, 0},
        {"StratasheetTester", "StratasheetTester", UnitTest::StaticClass(), nullptr, 0, 0},
    };
    for (const Expected &c : aClasses)
    {
        const ClassDesc *pClass = ClassDesc::ByName(QString::fromLatin1(c.pName));
        ASSERT_NE(pClass, nullptr) << c.pName;
        EXPECT_EQ(pClass->DisplayName(), QString::fromLatin1(c.pDisplay));
        EXPECT_EQ(pClass->Parent(0), c.pParent0) << c.pName;
        EXPECT_EQ(pClass->Parent(1), c.pParent1) << c.pName;
        EXPECT_EQ(pClass->Version(), c.iVersion) << c.pName;
        EXPECT_EQ(pClass->FileVersion(), c.iFileVersion) << c.pName;
        // Creating one instance shows that the description can really build its class; the pointer
        // deletes the node at the end of each pass.
        std::unique_ptr<Node> pNode(pClass->CreateInstances(1));
        EXPECT_NE(pNode, nullptr) << c.pName;
    }
    const ClassDesc *pSet = ClassDesc::ByName(QStringLiteral("TextureSet"));
    // TextureSet descends from TexturePool, but code that asks the kernel for the preferred kind
    // of pool must not be handed a paint layer.
    EXPECT_NE(Kernel()->PreferredDescendant(TexturePool::StaticClass()), pSet);

    const Plugin *pRecord = nullptr;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Stratasheet"))
            pRecord = &cPlugin;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Layer Structure for TexturesCg accelerated material"));
    // An assertion and not an expectation, since the function is called through this pointer
    // below.
    ASSERT_NE(pRecord->m_pInitialize, nullptr);

    // Both preferences, registered while loading, with their defaults.
    EXPECT_EQ(pPreferences->AttributeCount(), iAttributesBefore + 2);
    Attribute *pUsage = pPreferences->AttributeByID(QStringLiteral("Paint buffer memory usage"));
    Attribute *pEnable = pPreferences->AttributeByID(QStringLiteral("Enable paint buffer"));
    ASSERT_TRUE(pUsage && pEnable);
    for (Attribute *pAttribute : {pUsage, pEnable})
        EXPECT_EQ(pAttribute->Category(), QStringLiteral("Paint"));
    EXPECT_EQ(pEnable->AsString(), QStringLiteral("false"));
    auto *pRange = dynamic_cast<AttributeFloatRange *>(pUsage);
    ASSERT_NE(pRange, nullptr);
    EXPECT_FLOAT_EQ(pRange->Value(), 0.8f);
    EXPECT_EQ(pRange->Min(), 0.0f);
    EXPECT_EQ(pRange->Max(), 1.0f);

    // Shown only in test mode.
    for (bool bTestMode : {false, true})
    {
        // The mode is set first and the initialize function run afterwards, because the visibility
        // is checked as a result of that call. Going from false to true also shows that a repeated
        // call updates preferences that are already registered.
        detail::SetTestMode(bTestMode);
        pRecord->m_pInitialize();
        EXPECT_EQ(pUsage->Visible(), bTestMode);
        EXPECT_EQ(pEnable->Visible(), bTestMode);
    }
    // Test mode is global state, so it is switched back off for whatever runs next in this
    // program.
    detail::SetTestMode(false);
}
