/*
 * Checks what loading the Rovez plug-in leaves in the program's registries, and what its
 * initializer sets up. The first test runs the real loader on a temporary folder, then compares
 * class descriptions, instance creation and the plug-in record with expected values. The second
 * calls Skeleton::Initializer directly, the same function the record must point to, with its own
 * services and preferences. Both look at static state such as the class registry,
 * Plugin::s_aPlugins and Skeleton::s_pDisplayer, so they compare pointers to show that an object
 * is the same one and not an equal copy.
 */
#include "Rovez/Bone.h"
#include "Rovez/BoneCreator.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/Displayer.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/PivotManipulator.h"
#include "Rovez/PosingOperation.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "Rovez/WeightPainter.h"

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

TEST(RovezPlugin, LoadingRegistersTheRecordAndTheClassesInOrder)
{
    // The loader on a folder that holds only a link to the built plug-in: the library this
    // test links is the same object, so its record and classes stay single.
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Rovez.kvp"), cFolder.filePath(QStringLiteral("Rovez.kvp"))));
    // QTemporaryDir::path() ends without a separator, so the slash is added here.
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    struct Row
    {
        // The first name is the key for ClassDesc::ByName, the second is what DisplayName()
        // returns. They differ for SkeletonReference and WeightPainter, so one can't stand in for
        // the other.
        const char *m_pName, *m_pDisplayName;
        const ClassDesc *m_pClass, *m_pParent;
        int m_iFileVersion;
    };
    // Row order is part of the test: the loop after the row checks expects each class's Next() to
    // be the row above. Skeleton in row 1 must lead to Bone in row 0, for example. A new class
    // belongs at the place where it is registered, not at the end by habit.
    const Row aRows[] = {
        {"Bone", "Bone", Bone::StaticClass(), TreeNode::StaticClass(), 6},
        {"Skeleton", "Skeleton", Skeleton::StaticClass(), TransformationPalette::StaticClass(), 5},
        {"SkeletonReference", "skeletonreference", SkeletonReference::StaticClass(), TransformationPalette::StaticClass(), 3},
        {"MeshBoneData", "MeshBoneData", MeshBoneData::StaticClass(), VertexDataProvider::StaticClass(), 3},
        {"BoneManipulator", "BoneManipulator", BoneManipulator::StaticClass(), BrushOperation::StaticClass(), 1},
        {"PivotManipulator", "PivotManipulator", PivotManipulator::StaticClass(), BrushOperation::StaticClass(), 0},
        {"BoneCreator", "BoneCreator", BoneCreator::StaticClass(), BrushOperation::StaticClass(), 2},
        {"Displayer", "Displayer", Displayer::StaticClass(), Node::StaticClass(), 0},
        {"PosingOperation", "PosingOperation", PosingOperation::StaticClass(), Operation::StaticClass(), 0},
        {"WeightPainter", "BoneWeightPainter", WeightPainter::StaticClass(), MarqueeBrush::StaticClass(), 2},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        EXPECT_EQ(ClassDesc::ByName(QString::fromLatin1(r.m_pName)), r.m_pClass);
        EXPECT_EQ(r.m_pClass->DisplayName(), QString::fromLatin1(r.m_pDisplayName));
        EXPECT_EQ(r.m_pClass->Parent(0), r.m_pParent);
        EXPECT_EQ(r.m_pClass->Version(), 0);
        EXPECT_EQ(r.m_pClass->FileVersion(), r.m_iFileVersion);
        std::unique_ptr<Node> pMade(r.m_pClass->CreateInstances(1));
        EXPECT_EQ(pMade->RuntimeClass(), r.m_pClass);
    }
    // Registered in that order: the registry runs from the newest.
    for (size_t i = 1; i < std::size(aRows); ++i)
        EXPECT_EQ(aRows[i].m_pClass->Next(), aRows[i - 1].m_pClass) << aRows[i].m_pName;
    // An operation comes one by one or as an array, each initialised.
    std::unique_ptr<Node> pOne(PosingOperation::StaticClass()->CreateInstances(0));
    EXPECT_NE(dynamic_cast<PosingOperation *>(pOne.get()), nullptr);
    // The cast to the concrete type is needed for more than the check: indexing steps by the size
    // of the static type, and delete[] needs the elements' real type.
    auto *pThree = dynamic_cast<PosingOperation *>(PosingOperation::StaticClass()->CreateInstances(3));
    ASSERT_NE(pThree, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pThree[i].m_eType, PosingOperation::typeNone);
    delete[] pThree;
    EXPECT_EQ(PreferredDescendant(SkeletonReference::StaticClass()), SkeletonReference::StaticClass());
    EXPECT_EQ(PreferredDescendant(VertexDataProvider::StaticClass()), MeshBoneData::StaticClass());

    // Counts matches instead of stopping at the first, so a second record made by loading through
    // the link would show up as 2.
    int iRecords = 0;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Rovez"))
        {
            ++iRecords;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("Rotating/scaling/moving vertices using bones"));
            EXPECT_EQ(cPlugin.m_sAuthor, QStringLiteral("Orvantis"));
            EXPECT_FALSE(cPlugin.m_sURL.isEmpty());
            EXPECT_FALSE(cPlugin.m_sBuildTime.isEmpty());
            EXPECT_EQ(cPlugin.m_pInitialize, &Skeleton::Initializer);
        }
    EXPECT_EQ(iRecords, 1);
}

TEST(RovezPlugin, JointWeightColourPreference)
{
    test::ServiceFixture cServices;
    auto pPreferences = std::make_unique<Preferences>();
    Skeleton::Initializer();
    // The cast gives null for a missing ID as well as for an attribute of another value type, so
    // the assertion below covers both before pColor is used.
    const auto *pColor =
        dynamic_cast<const AttributeInstance<Color> *>(pPreferences->AttributeByID(QStringLiteral("Joint Weight")));
    ASSERT_NE(pColor, nullptr);
    EXPECT_EQ(pColor->Category(), QStringLiteral("Color"));
    EXPECT_EQ(pColor->Name(), QStringLiteral("Joint Weight"));
    const Color cDefault = pColor->Value();
    EXPECT_FLOAT_EQ(cDefault.r, 0.2f);
    EXPECT_FLOAT_EQ(cDefault.g, 0.8f);
    EXPECT_FLOAT_EQ(cDefault.b, 0.0f);
    EXPECT_FLOAT_EQ(cDefault.a, 1.0f);
    EXPECT_FLOAT_EQ(Bone::BoneColor().g, 0.8f);
    // The one joint display, made once.
    const Displayer *pDisplay = Skeleton::s_pDisplayer;
    ASSERT_NE(pDisplay, nullptr);
    EXPECT_FALSE(pDisplay->IsActive());
    Skeleton::Initializer(); // registers once
    EXPECT_EQ(pPreferences->AttributeByID(QStringLiteral("Joint Weight")), pColor);
    EXPECT_EQ(Skeleton::s_pDisplayer, pDisplay);
}
