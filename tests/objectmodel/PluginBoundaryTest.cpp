/*
 * Loads a probe plug-in into the test process, then checks that the class it registers heads the
 * registry, is preferred over its registered base, and can be created, cast and deleted through
 * base pointers.
 */
#include "Selector.h"
#include "support/ExpectError.h"

#include <QtCore/QLibrary>

#include <gtest/gtest.h>

using namespace kalvex;

TEST(PluginBoundary, PluginClassComesFirstWinsAndCastsAcrossTheBoundary)
{
    QLibrary cLibrary(QStringLiteral(KALVEX_PROBE_PLUGIN));
    // Keeps the plug-in mapped even if the library is closed, so pProbe and the code behind pNode
    // stay valid.
    cLibrary.setLoadHints(QLibrary::PreventUnloadHint);
    ASSERT_TRUE(cLibrary.load()) << cLibrary.errorString().toStdString();

    // Must follow load(): only then is the plug-in's class the newest one.
    const ClassDesc *pProbe = ClassDesc::First();
    ASSERT_NE(pProbe, nullptr);
    EXPECT_EQ(pProbe->Name(), "ProbeSelector");
    EXPECT_EQ(ClassDesc::ByName("ProbeSelector"), pProbe);
    EXPECT_TRUE(pProbe->IsDerivedFrom(Selector::StaticClass()));
    EXPECT_EQ(PreferredDescendant(Selector::StaticClass()), pProbe);

    Node *pNode = CreateClassInstance(Selector::StaticClass());
    auto *pSelector = dynamic_cast<Selector *>(pNode);
    ASSERT_NE(pSelector, nullptr);
    EXPECT_EQ(pNode->RuntimeClass(), pProbe);
    // The base never reads the box; any storage of its size does.
    alignas(16) static const unsigned char s_aBox[64] = {};
    test::ExpectNotOverridden([&] { pSelector->IsTouchedBy(*reinterpret_cast<const AxisAlignedBoundingBox *>(s_aBox)); },
                              QStringLiteral("kalvex::Selector::IsTouchedBy"), QStringLiteral("ProbeSelector"));
    delete pNode;
}
