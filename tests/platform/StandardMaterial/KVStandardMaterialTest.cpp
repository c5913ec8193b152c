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
        cMaterial.SetTransparency(0.25f);
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cMaterial);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Node> pRead(cStream.ReadPointer());
    ASSERT_TRUE(cStream.IsValid());
    auto *pMaterial = dynamic_cast<KVStandardMaterial *>(pRead.get());
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_FLOAT_EQ(pMaterial->Transparency(), 0.25f);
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
    Kernel()->GLCheckStates(__FILE__, "KVStandardMaterial test", __LINE__);
    EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
    EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
}
