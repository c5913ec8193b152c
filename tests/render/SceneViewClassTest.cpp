#include "ClassDesc.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

using namespace kalvex;

// A file can name any registered class; the view is a window and is made only where a widget
// application runs, so that a damaged file cannot abort a headless process.
TEST(SceneViewClass, IsNotMadeWithoutAWidgetApplication)
{
    if (QCoreApplication::instance())
        GTEST_SKIP() << "an application object already exists in this process";
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("SceneView"));
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->CreateInstances(1), nullptr);
}
