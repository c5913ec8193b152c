/*
 * Checks the standard material through its class lookup and the scene's default, through saving
 * and loading, through colour text and through drawing. The save tests write a material to a
 * temporary file inside a block, close the stream and read a new object back, so the values can
 * come from the file alone. Shading values are reached by attribute ID, mostly through small
 * helpers shared by the later tests. The drawing test needs an OpenGL context and is skipped
 * without one.
 */
#include "StandardMaterial/KVStandardMaterial.h"

#include "Kernel.h"
#include "Mesh.h"
#include "objectmodel/XStream.h"
#include "support/gl/GLTestContext.h"
#include "scene/SceneTestSupport.h"
#include "support/LogCapture.h"

#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

TEST(KVStandardMaterial, IsTheMaterialTheSceneAsksForByName)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("KVStandardMaterial"));
    ASSERT_EQ(pClass, KVStandardMaterial::StaticClass());
    EXPECT_TRUE(pClass->IsDerivedFrom(Material::StaticClass()));

    test::SceneFixture f;
    f.m_pScene->CreateDefaultMaterial();
    ASSERT_EQ(f.m_pScene->MaterialCount(), 1u);
    Material *pDefault = f.m_pScene->Material(0);
    EXPECT_EQ(pDefault->Name(), QStringLiteral("Default Material"));
    EXPECT_EQ(pDefault->RuntimeClass(), pClass);
    // The class itself names an instance Default; the longer name above comes with
    // CreateDefaultMaterial. The test owns the instance, hence the unique_ptr.
    std::unique_ptr<Node> pFresh(pClass->CreateInstances(1));
    EXPECT_EQ(pFresh->Name(), QStringLiteral("Default"));

    EXPECT_FLOAT_EQ(pDefault->Transparency(), 1.0f);
    EXPECT_TRUE(pDefault->TexturesVisible());
    EXPECT_FALSE(pDefault->IsTCNeeded()) << "no texture channel to show";
    EXPECT_FALSE(pDefault->IsTNBNeeded());
    EXPECT_EQ(pDefault->MapVertexData(Material::VertexDataUsage(3)), 16);
    EXPECT_FALSE(pDefault->Activate(nullptr, AxisAlignedBoundingBox(), Color()));
    pDefault->Deactivate(); // nothing was activated: nothing to give back
}

TEST(KVStandardMaterial, TransparencySurvivesTheSceneRecord)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("material.kvx"));
    {
        KVStandardMaterial cMaterial;
        const Attribute *pAttribute = cMaterial.AttributeByID(QStringLiteral("Transparency"));
        ASSERT_NE(pAttribute, nullptr);
        EXPECT_EQ(pAttribute->Name(), QStringLiteral("Transparency"));
        // Differs from the default of 1, so a record that dropped the value would be noticed.
        cMaterial.SetTransparency(0.25f);
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cMaterial);
        // Close reports whether the write succeeded. Going on after a failure would show up as a
        // confusing read error instead.
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Node> pRead(cStream.ReadPointer());
    ASSERT_TRUE(cStream.IsValid());
    // ReadPointer hands back a base Node; the cast proves that the record brought back the right
    // class.
    auto *pMaterial = dynamic_cast<KVStandardMaterial *>(pRead.get());
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_FLOAT_EQ(pMaterial->Transparency(), 0.25f);
}

namespace {

// Gives -1 in each channel when the ID is unknown or the attribute is of another type. The colours
// expected here lie between 0 and 1, so such a miss fails the comparison instead of dereferencing
// null.
Color StandardMaterialColour(const KVStandardMaterial &cMaterial, const char *pID)
{
    const auto *pColour = dynamic_cast<const AttributeSurfaceColor *>(cMaterial.AttributeByID(QLatin1String(pID)));
    return pColour ? pColour->GetColor() : Color(-1.0f, -1.0f, -1.0f, -1.0f);
}

float StandardMaterialReflectivity(const KVStandardMaterial &cMaterial)
{
    // 0 is the default reflectivity, so a miss has to give something else to be told apart from
    // it.
    const auto *pValue = dynamic_cast<const AttributeInstance<float> *>(cMaterial.AttributeByID(QStringLiteral("reflectivity")));
    return pValue ? pValue->Value() : -1.0f;
}

void ExpectStandardColour(const KVStandardMaterial &cMaterial, const char *pID, const Color &cExpected)
{
    const Color cColour = StandardMaterialColour(cMaterial, pID);
    EXPECT_FLOAT_EQ(cColour.r, cExpected.r) << pID;
    EXPECT_FLOAT_EQ(cColour.g, cExpected.g) << pID;
    EXPECT_FLOAT_EQ(cColour.b, cExpected.b) << pID;
    EXPECT_FLOAT_EQ(cColour.a, cExpected.a) << pID;
}

// The stream is gone when the function returns, so the node must stand on its own. A failed read
// is reported here without stopping; callers check the pointer with ASSERT before they use it.
std::unique_ptr<Node> ReadStandardMaterialFile(const QString &sFile)
{
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Node> pRead(cStream.ReadPointer());
    EXPECT_TRUE(cStream.IsValid()) << sFile.toStdString();
    return pRead;
}

} // namespace

TEST(KVStandardMaterial, ShadingValuesSurviveTheSceneRecordAndOldRecordsKeepTheDefaults)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("shaded.kvx"));
    {
        KVStandardMaterial cMaterial;
        // Three spellings go in: C with four numbers, C with three, where alpha becomes 1, and
        // four numbers without the C.
        cMaterial.AttributeByID(QStringLiteral("Diffuse"))->SetFromString(QStringLiteral("C 1 0.5 0.25 1"));
        cMaterial.AttributeByID(QStringLiteral("Gloss"))->SetFromString(QStringLiteral("C 0.1 0.2 0.3"));
        cMaterial.AttributeByID(QStringLiteral("Incandescence"))->SetFromString(QStringLiteral("0.5 0 0 0.5"));
        cMaterial.AttributeByID(QStringLiteral("reflectivity"))->SetFromString(QStringLiteral("0.25"));
        cMaterial.AttributeByID(QStringLiteral("envmap"))->SetFromString(QStringLiteral("maps/env.png"));
        cMaterial.SetTransparency(0.5f);
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cMaterial);
        ASSERT_TRUE(cStream.Close());
    }
    std::unique_ptr<Node> pRead = ReadStandardMaterialFile(sFile);
    auto *pMaterial = dynamic_cast<KVStandardMaterial *>(pRead.get());
    ASSERT_NE(pMaterial, nullptr);
    ExpectStandardColour(*pMaterial, "Diffuse", Color(1.0f, 0.5f, 0.25f, 1.0f));
    ExpectStandardColour(*pMaterial, "Gloss", Color(0.1f, 0.2f, 0.3f, 1.0f));
    ExpectStandardColour(*pMaterial, "Incandescence", Color(0.5f, 0.0f, 0.0f, 0.5f));
    ExpectStandardColour(*pMaterial, "Specular", Color(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_FLOAT_EQ(StandardMaterialReflectivity(*pMaterial), 0.25f);
    EXPECT_EQ(pMaterial->AttributeByID(QStringLiteral("envmap"))->AsString(), QStringLiteral("maps/env.png"));
    EXPECT_FLOAT_EQ(pMaterial->Transparency(), 0.5f);

    // Saved before the material had shading values: only its transparency was stored.
    pRead = ReadStandardMaterialFile(QStringLiteral(KALVEX_STANDARD_MATERIAL_FILES "/transparency-only-material.kvx"));
    // Has to be taken again: assigning pRead destroyed the first material, which left the old
    // pointer dangling.
    pMaterial = dynamic_cast<KVStandardMaterial *>(pRead.get());
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_FLOAT_EQ(pMaterial->Transparency(), 0.25f);
    ExpectStandardColour(*pMaterial, "Diffuse", Color(0.8f, 0.8f, 0.8f, 1.0f));
    ExpectStandardColour(*pMaterial, "Normal Map", Color(0.5f, 0.5f, 1.0f, 1.0f));
    ExpectStandardColour(*pMaterial, "Bump Map", Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(StandardMaterialReflectivity(*pMaterial), 0.0f);
    EXPECT_EQ(pMaterial->AttributeByID(QStringLiteral("envmap"))->AsString(), QString());
}

// The accepted rows hold four numbers with or without the leading C, or C and three numbers, which
// give an alpha of 1. The other rows must leave the colour alone as a whole: C 1 0 has too few
// numbers and does not even change red to 1.
TEST(KVStandardMaterial, SurfaceColoursReadTheColourPickersTextAndIgnoreOtherText)
{
    struct ColourText
    {
        const char *m_pText;
        Color m_cExpected;
    };
    const Color cBefore(0.1f, 0.2f, 0.3f, 0.4f);
    const ColourText aRows[] = {
        {"C 1 0 0 1", Color(1.0f, 0.0f, 0.0f, 1.0f)},
        {"C 0 1 0", Color(0.0f, 1.0f, 0.0f, 1.0f)},
        {"0.5 0.25 0 0.75", Color(0.5f, 0.25f, 0.0f, 0.75f)},
        {"C 1 0", cBefore},
        {"C red green blue", cBefore},
        {"C 1 0 0 1 0", cBefore},
        {"", cBefore},
    };
    for (const ColourText &cRow : aRows)
    {
        KVStandardMaterial cMaterial;
        auto *pDiffuse = dynamic_cast<AttributeSurfaceColor *>(cMaterial.AttributeByID(QStringLiteral("Diffuse")));
        ASSERT_NE(pDiffuse, nullptr);
        // Starts from a colour unlike the default and unlike the accepted rows, so a rejected text
        // that wrote even one channel shows up.
        pDiffuse->SetColor(cBefore, Attribute::tfSilent);
        pDiffuse->SetFromString(QString::fromLatin1(cRow.m_pText));
        SCOPED_TRACE(cRow.m_pText);
        ExpectStandardColour(cMaterial, "Diffuse", cRow.m_cExpected);
    }
    KVStandardMaterial cMaterial;
    cMaterial.AttributeByID(QStringLiteral("Specular"))->SetFromString(QStringLiteral("C 1 0 0 1"));
    // AsString gives back the form with the leading C, so its text can be fed to SetFromString
    // again.
    EXPECT_EQ(cMaterial.AttributeByID(QStringLiteral("Specular"))->AsString(), QStringLiteral("C 1 0 0 1"));
}

TEST(KVStandardMaterial, DrawingLeavesTheOpenGLStateAsItFoundIt)
{
    test::GLTestContext cContext(8, 8);
    if (!cContext.IsCurrent())
        GTEST_SKIP() << "no OpenGL 4.5 compatibility context";
    QOpenGLFunctions_4_5_Compatibility &cGL = cContext.GL();
    std::unique_ptr<Node> pMeshNode(Mesh::CreateInstances(1));
    auto *pMesh = dynamic_cast<Mesh *>(pMeshNode.get());
    ASSERT_NE(pMesh, nullptr);
    KVStandardMaterial cMaterial;

    // The capture starts after the mesh and the material exist, so the empty log expected below
    // speaks for drawing and the state check alone.
    test::LogCapture cLog;
    ASSERT_TRUE(cMaterial.Activate(pMesh, AxisAlignedBoundingBox(), Color(1.0f, 0.5f, 0.0f, 1.0f)));
    EXPECT_TRUE(cGL.glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(cGL.glIsEnabled(GL_LIGHT0));
    GLfloat aColour[4] = {};
    cGL.glGetFloatv(GL_CURRENT_COLOR, aColour);
    EXPECT_FLOAT_EQ(aColour[0], 0.8f); // 1.0 × the neutral grey
    EXPECT_FLOAT_EQ(aColour[1], 0.4f);
    cContext.DrawQuad(-1.0f, -1.0f, 1.0f, 1.0f);
    cMaterial.Deactivate();
    EXPECT_FALSE(cGL.glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(cGL.glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(cGL.glIsEnabled(GL_COLOR_MATERIAL));
    // The test reads this check through the log, which is why the capture must still be running
    // and must be empty afterwards.
    Kernel()->GLCheckStates(__FILE__, "KVStandardMaterial test", __LINE__);
    EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
    EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
}
