// Posed meshes drawn on the graphics card: the two skinning programs against the CPU blend
// (through transform feedback), their binding, and posed cylinders in a real 3D view and its
// position pass, compared with the same cylinders finalised on the CPU.
#include "RovezMeshes.h"
#include "RovezTestSupport.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/SkinShaderData.h"
#include "Texture.h"
#include "ViewPortFilter.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/SceneViewRequirements.h"
#include "render/XCamera.h"
#include "render/sceneview/FakeFilters.h"
#include "render/sceneview/SceneViewFixture.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/DataFolderScope.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr float s_fDegrees = 3.14159265f / 180.0f;
constexpr float s_fScale = 40.0f;
const char s_aMatrixProgram[] = "Shaders/SimpleMatrixSkinningVertex.bin";
const char s_aDualQuaternionProgram[] = "Shaders/SimpleDualQuaternionSkinningVertex.bin";

/// A cylinder of radius 1 along y from 0 to 4 (32 segments, 17 rings) under a placement that
/// scales it 40 times and centres it in the default view; joint 1 below the skeleton holds
/// it below y = 1.5, joint 2 below joint 1 above y = 2.5, blended in between; joint 2 turns
/// about the cylinder's middle. The skeleton is placed like the geometry.
struct ViewCylinder
{
    explicit ViewCylinder(int iSize = 256) : m_cView(iSize, iSize)
    {
        Skeleton::s_pActiveSkeleton = nullptr;
        m_cView.m_pView->m_bShowGrid = false;
        PlainMesh cMesh = Cylinder(32, 16);
        for (Vector &p : cMesh.m_aPositions)
            p.y *= 0.25f;
        m_pGeometry = m_cView.m_cScene.AddGeometry(cMesh);
        auto *pPlacement = dynamic_cast<XTransformation *>(m_pGeometry->Transformation());
        pPlacement->SetScale(Vector(s_fScale, s_fScale, s_fScale));
        pPlacement->SetPosition(Vector(0.0f, -2.0f * s_fScale, 0.0f));
        m_pLevel = m_pGeometry->GetLowestLevel();
        m_pLevel->RecalculateNormals(false);
        m_pData = dynamic_cast<MeshBoneData *>(m_pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
        m_pSkeleton = m_pData ? m_pData->m_pSkeleton : nullptr;
        m_pReference = dynamic_cast<SkeletonReference *>(m_pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u));
        if (!m_pSkeleton || !m_pReference)
        {
            ADD_FAILURE() << "no weights, skeleton or reference";
            return;
        }
        m_pLower = new Bone(m_pSkeleton, -1);
        m_pSkeleton->AddChild(m_pLower);
        m_pUpper = new Bone(m_pSkeleton, -1);
        m_pUpper->m_vPivot = Vector(0, 2, 0);
        m_pLower->AddChild(m_pUpper);
        for (unsigned v = 0; v < m_pData->VertexCount(); ++v)
        {
            const float fUpper = std::clamp(m_pLevel->VertexPosition(v).y - 1.5f, 0.0f, 1.0f);
            m_pData->m_aVertexData[v] = fUpper <= 0.0f   ? Record({{1, 1.0f}})
                                        : fUpper >= 1.0f ? Record({{2, 1.0f}})
                                                         : Record({{1, 1.0f - fUpper}, {2, fUpper}});
        }
    }

    /// The view's context made and current.
    void MakeCurrent()
    {
        Paint();
        m_cView.m_pView->makeCurrent();
    }
    /// Finalises the live pose on the CPU and stops posing, so that the view draws the
    /// finalised positions as they are.
    void FinalizeOnTheCPU()
    {
        m_pSkeleton->FinalizeMesh(m_pLevel);
        m_pSkeleton->m_bPosingActive = false;
        m_pLevel->ContentChanged();
    }
    QImage Paint()
    {
        m_cView.Camera()->RequestRedraw();
        return m_cView.Paint();
    }

    ViewFixture m_cView;
    /// After the view, whose preferences set a data folder of their own when first made.
    DataFolderScope m_cData;
    XGeometry *m_pGeometry = nullptr;
    XSubdivisionLevel *m_pLevel = nullptr;
    MeshBoneData *m_pData = nullptr;
    Skeleton *m_pSkeleton = nullptr;
    SkeletonReference *m_pReference = nullptr;
    Bone *m_pLower = nullptr, *m_pUpper = nullptr;
};

/// The positions the program puts out for the level's vertices with "mTransformation" the
/// identity, read back through transform feedback (nothing is drawn); the vertices are fed as
/// the renderer feeds them, joint data from the weights node's components.
std::vector<Vector> CapturedPositions(const char *pFile, const TransformationPalette &cPalette, const Mesh &cLevel,
                                      const MeshBoneData &cData)
{
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    CgProgram cProgram(QString::fromLatin1(pFile), ShaderProfile::GLSLVertex);
    if (!cProgram.Program())
    {
        ADD_FAILURE() << pFile << " not built";
        return {};
    }
    const char *aVaryings[] = {"gl_Position"};
    gl.glTransformFeedbackVaryings(cProgram.Program(), 1, aVaryings, GL_INTERLEAVED_ATTRIBS);
    gl.glLinkProgram(cProgram.Program());
    GLint iLinked = GL_FALSE;
    gl.glGetProgramiv(cProgram.Program(), GL_LINK_STATUS, &iLinked);
    if (iLinked != GL_TRUE)
    {
        ADD_FAILURE() << pFile << " does not link for transform feedback";
        return {};
    }
    cProgram.SetMatrixParameter(QStringLiteral("mTransformation"), Matrix().SetIdentity());
    SkinShaderData::Data()->SetupProgram(&cProgram, &cPalette);
    cProgram.Bind();

    const unsigned n = cLevel.VertexCount();
    std::vector<Vector> aPositions(n), aNormals(n);
    std::vector<uint16_t> aJoints(4 * size_t(n));
    std::vector<float> aWeights(4 * size_t(n));
    const VertexDataProvider &cProvider = cData;
    for (unsigned v = 0; v < n; ++v)
    {
        aPositions[v] = cLevel.VertexPosition(v);
        aNormals[v] = cLevel.VertexNormal(v);
        std::memcpy(&aJoints[4 * size_t(v)], cProvider.VertexData(v, 0), 4 * sizeof(uint16_t));
        std::memcpy(&aWeights[4 * size_t(v)], cProvider.VertexData(v, 1), 4 * sizeof(float));
    }
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 0, aPositions.data());
    gl.glEnableClientState(GL_NORMAL_ARRAY);
    gl.glNormalPointer(GL_FLOAT, 0, aNormals.data());
    gl.glEnableVertexAttribArray(4);
    gl.glVertexAttribPointer(4, 4, GL_UNSIGNED_SHORT, GL_FALSE, 0, aJoints.data());
    gl.glEnableVertexAttribArray(5);
    gl.glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 0, aWeights.data());
    gl.glVertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 0.0f);

    GLuint iBuffer = 0;
    gl.glGenBuffers(1, &iBuffer);
    gl.glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, iBuffer);
    gl.glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, GLsizeiptr(16 * size_t(n)), nullptr, GL_STATIC_READ);
    gl.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, iBuffer);
    gl.glEnable(GL_RASTERIZER_DISCARD);
    gl.glBeginTransformFeedback(GL_POINTS);
    gl.glDrawArrays(GL_POINTS, 0, GLsizei(n));
    gl.glEndTransformFeedback();
    gl.glDisable(GL_RASTERIZER_DISCARD);
    std::vector<float> aOut(4 * size_t(n));
    gl.glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, GLsizeiptr(16 * size_t(n)), aOut.data());
    gl.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    gl.glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, 0);
    gl.glDeleteBuffers(1, &iBuffer);
    gl.glDisableVertexAttribArray(4);
    gl.glDisableVertexAttribArray(5);
    gl.glDisableClientState(GL_NORMAL_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    cProgram.Unbind();
    EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));

    std::vector<Vector> aCaptured(n);
    for (unsigned v = 0; v < n; ++v)
    {
        const float *p = &aOut[4 * size_t(v)];
        aCaptured[v] = Vector(p[0] / p[3], p[1] / p[3], p[2] / p[3]);
    }
    return aCaptured;
}

/// The pixels that differ from the background, the same view drawn without the geometry.
std::vector<bool> Silhouette(const QImage &cImage, const QImage &cBackground)
{
    std::vector<bool> a(size_t(cImage.width() * cImage.height()));
    for (int y = 0; y < cImage.height(); ++y)
        for (int x = 0; x < cImage.width(); ++x)
            a[size_t(y * cImage.width() + x)] = cImage.pixel(x, y) != cBackground.pixel(x, y);
    return a;
}

/// The pixels of one silhouette that the other has nowhere within one pixel.
int PixelsFurtherThanOneApart(const std::vector<bool> &a, const std::vector<bool> &b, int iWidth, int iHeight)
{
    int iApart = 0;
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x)
        {
            const bool bA = a[size_t(y * iWidth + x)];
            if (bA == b[size_t(y * iWidth + x)])
                continue;
            bool bNear = false;
            for (int dy = -1; dy <= 1 && !bNear; ++dy)
                for (int dx = -1; dx <= 1 && !bNear; ++dx)
                {
                    const int u = x + dx, w = y + dy;
                    bNear = u >= 0 && w >= 0 && u < iWidth && w < iHeight && b[size_t(w * iWidth + u)] == bA;
                }
            iApart += bNear ? 0 : 1;
        }
    return iApart;
}

GLint VertexStageProgram()
{
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    GLint iPipeline = 0, iProgram = 0;
    gl.glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &iPipeline);
    if (iPipeline)
        gl.glGetProgramPipelineiv(GLuint(iPipeline), GL_VERTEX_SHADER, &iProgram);
    return iProgram;
}

} // namespace

// Bent by 90° about z and twisted by 200° about y at the middle: every vertex where the CPU
// blend puts it, through the dual-quaternion program (rigid joints) and the matrix program
// (the turned joint also scales a little, which makes the palette one of matrices).
TEST(SkinningPrograms, CapturedPositionsEqualTheCpuBlend)
{
    KALVEX_REQUIRE_VIEW();
    const struct
    {
        const char *m_pName;
        Vector m_cAxis;
        float m_fDegrees;
        bool m_bScaled;
    } aRows[] = {{"bent, dual quaternions", Vector(0, 0, 1), 90.0f, false},
                 {"bent, matrices", Vector(0, 0, 1), 90.0f, true},
                 {"twisted past a half turn, dual quaternions", Vector(0, 1, 0), 200.0f, false},
                 {"twisted past a half turn, matrices", Vector(0, 1, 0), 200.0f, true}};
    for (const auto &r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        ViewCylinder c;
        ASSERT_NE(c.m_pReference, nullptr);
        c.m_pUpper->AddRotation(Vector(0, 2, 0), r.m_cAxis, r.m_fDegrees * s_fDegrees);
        if (r.m_bScaled)
            c.m_pUpper->AddTransformation(Scaling(1.1f, 1.0f, 1.0f));
        ASSERT_EQ(c.m_pReference->Type(), r.m_bScaled ? TransformationPalette::ttMatrix : TransformationPalette::ttDualQuaternion);
        c.MakeCurrent();
        const std::vector<Vector> aCaptured =
            CapturedPositions(r.m_bScaled ? s_aMatrixProgram : s_aDualQuaternionProgram, *c.m_pReference, *c.m_pLevel, *c.m_pData);
        c.m_cView.m_pView->doneCurrent();
        ASSERT_EQ(aCaptured.size(), size_t(c.m_pLevel->VertexCount()));
        c.m_pSkeleton->FinalizeMesh(c.m_pLevel);
        float fFarthest = 0.0f;
        for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
        {
            SCOPED_TRACE(v);
            ExpectNear(aCaptured[v], c.m_pLevel->VertexPosition(v), 1e-4f);
            fFarthest = std::max(fFarthest, (aCaptured[v] - Vector(0, 2, 0)).Length());
        }
        EXPECT_GT(fFarthest, 2.0f) << "the pose moved the top";
    }
}

// The texture form holds the whole joint table: joint 199 of 200 moves its vertices, joint
// 198 leaves its own, and an index past the table acts as the identity.
TEST(SkinningPrograms, TwoHundredJointsDriveTheLast)
{
    KALVEX_REQUIRE_VIEW();
    ViewCylinder c;
    ASSERT_NE(c.m_pReference, nullptr);
    std::vector<Bone *> aJoints;
    while (c.m_pSkeleton->BoneCount() < 200)
    {
        aJoints.push_back(new Bone(c.m_pSkeleton, -1));
        c.m_pSkeleton->AddChild(aJoints.back());
    }
    ASSERT_EQ(aJoints.back()->m_iIndex, 199);
    aJoints.back()->AddRigidTransformation(DualQuaternion(Vector(0.5f, 0, 0), Quaternion()));
    const unsigned n = c.m_pLevel->VertexCount();
    for (unsigned v = 0; v < n; ++v)
        c.m_pData->m_aVertexData[v] = Record({{v % 3 == 0 ? 199 : v % 3 == 1 ? 198 : 230, 1.0f}});
    c.MakeCurrent();
    const std::vector<Vector> aCaptured = CapturedPositions(s_aDualQuaternionProgram, *c.m_pReference, *c.m_pLevel, *c.m_pData);
    c.m_cView.m_pView->doneCurrent();
    ASSERT_EQ(aCaptured.size(), size_t(n));
    for (unsigned v = 0; v < n; ++v)
    {
        SCOPED_TRACE(v);
        ExpectNear(aCaptured[v], c.m_pLevel->VertexPosition(v) + (v % 3 == 0 ? Vector(0.5f, 0, 0) : Vector()), 1e-5f);
    }
}

// The first set-up builds both programs; the palette's kind picks one, bound with the
// placement times the camera as "mTransformation"; restoring leaves no vertex program and
// the matrix stack that was selected before.
TEST(SkinningPrograms, SetupBindsTheProgramOfThePalettesKind)
{
    KALVEX_REQUIRE_VIEW();
    ViewCylinder c;
    ASSERT_NE(c.m_pReference, nullptr);
    c.Paint();
    c.m_cView.m_pView->makeCurrent();
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    gl.glMatrixMode(GL_MODELVIEW);
    c.m_pReference->SetupVertexProcessing();
    ASSERT_NE(SkeletonReference::s_pMatrixShader, nullptr);
    ASSERT_NE(SkeletonReference::s_pDualQuaternionShader, nullptr);
    ASSERT_NE(SkeletonReference::s_pMatrixShader->Program(), 0u);
    ASSERT_NE(SkeletonReference::s_pDualQuaternionShader->Program(), 0u);
    EXPECT_EQ(VertexStageProgram(), GLint(SkeletonReference::s_pDualQuaternionShader->Program())) << "rigid joints";
    GLint iMode = 0;
    gl.glGetIntegerv(GL_MATRIX_MODE, &iMode);
    EXPECT_EQ(iMode, GL_MODELVIEW);
    const GLuint iProgram = SkeletonReference::s_pDualQuaternionShader->Program();
    float aUniform[16] = {};
    gl.glGetUniformfv(iProgram, gl.glGetUniformLocation(iProgram, "mTransformation"), aUniform);
    const Matrix cExpected = c.m_pGeometry->Transformation()->LocalToWorldMatrix() * c.m_cView.Camera()->Matrix(true);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(aUniform[i], static_cast<const float *>(cExpected)[i], 1e-4f * std::max(1.0f, std::fabs(aUniform[i]))) << i;
    c.m_pReference->RestoreVertexProcessing();
    EXPECT_EQ(VertexStageProgram(), 0);

    c.m_pUpper->AddTransformation(Scaling(1.1f, 1.0f, 1.0f));
    c.m_pReference->SetupVertexProcessing();
    EXPECT_EQ(VertexStageProgram(), GLint(SkeletonReference::s_pMatrixShader->Program())) << "a joint in matrix mode";
    c.m_pReference->RestoreVertexProcessing();
    EXPECT_EQ(VertexStageProgram(), 0);
    GLint iCurrent = -1;
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
    EXPECT_EQ(iCurrent, 0);
    c.m_cView.m_pView->doneCurrent();
}

// Programs that cannot be read are logged once, when built, and bind nothing: the geometry is
// drawn unposed.
TEST(SkinningPrograms, MissingProgramsBindNothing)
{
    KALVEX_REQUIRE_VIEW();
    ViewCylinder c;
    ASSERT_NE(c.m_pReference, nullptr);
    c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 90.0f * s_fDegrees);
    const QTemporaryDir cEmpty;
    const DataFolderScope cNoShaders(cEmpty.path());
    LogCapture cLog;
    // This test's view has a context of its own: the programs are built in it, from a data
    // folder without shaders.
    const QImage cFirst = c.Paint();
    const QImage cSecond = c.Paint();
    EXPECT_EQ(cLog.Text().count(QStringLiteral("SimpleMatrixSkinningVertex.bin")), 1) << cLog.Text().toStdString();
    EXPECT_EQ(cLog.Text().count(QStringLiteral("SimpleDualQuaternionSkinningVertex.bin")), 1);
    c.m_cView.m_pView->makeCurrent();
    c.m_pReference->SetupVertexProcessing();
    EXPECT_EQ(VertexStageProgram(), 0);
    c.m_pReference->RestoreVertexProcessing();
    c.m_cView.m_pView->doneCurrent();
    // Drawn unposed: what the view shows once posing is off.
    c.m_pSkeleton->m_bPosingActive = false;
    c.m_pLevel->ContentChanged();
    EXPECT_TRUE(c.Paint() == cSecond);
}

// The view draws the bent cylinder posed on the graphics card where the same cylinder,
// finalised on the CPU and drawn unposed, lies: the silhouettes agree within one pixel. The
// posed picture is kept for a person to look at. Unbent, the posed draw looks like the plain
// one.
TEST(SkinningPrograms, PosedCylinderHasTheSilhouetteOfTheFinalisedOne)
{
    KALVEX_REQUIRE_VIEW();
    ViewCylinder c;
    ASSERT_NE(c.m_pReference, nullptr);
    c.m_pGeometry->SetVisible(false);
    const QImage cBackground = c.Paint();
    c.m_pGeometry->SetVisible(true);
    const QImage cUnposed = c.Paint();
    const std::vector<bool> aUnposed = Silhouette(cUnposed, cBackground);
    // The program lights as the fixed-function draw of the same cylinder does.
    c.m_pSkeleton->m_bPosingActive = false;
    c.m_pLevel->ContentChanged();
    const QImage cFixedFunction = c.Paint();
    int iFarthest = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const QRgb a = cUnposed.pixel(x, y), b = cFixedFunction.pixel(x, y);
            iFarthest = std::max({iFarthest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(iFarthest, 2) << "the skinning program's lighting against the fixed-function pipeline's";
    c.m_pSkeleton->m_bPosingActive = true;
    c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 90.0f * s_fDegrees);
    c.m_pLevel->ContentChanged();
    const QImage cPosed = c.Paint();
    const QString sFolder = QStringLiteral(KALVEX_OUTPUT_DIR "/Testing");
    QDir().mkpath(sFolder);
    EXPECT_TRUE(cPosed.save(sFolder + QStringLiteral("/PosedCylinder.png")));
    c.FinalizeOnTheCPU();
    const QImage cFinalised = c.Paint();
    const std::vector<bool> aPosed = Silhouette(cPosed, cBackground), aFinalised = Silhouette(cFinalised, cBackground);
    EXPECT_GT(std::count(aPosed.begin(), aPosed.end(), true), 2000);
    EXPECT_GT(PixelsFurtherThanOneApart(aUnposed, aPosed, 256, 256), 500) << "the pose shows";
    EXPECT_EQ(PixelsFurtherThanOneApart(aPosed, aFinalised, 256, 256), 0);
    EXPECT_EQ(PixelsFurtherThanOneApart(aFinalised, aPosed, 256, 256), 0);
}

// The selected joint's weight colour lies over the lit surface where the joint's subtree
// weighs 1 (the upper part, joint 2) and not where it weighs 0 (the lower part).
TEST(SkinningPrograms, SelectedJointsColourShowsWhereItWeighs)
{
    KALVEX_REQUIRE_VIEW();
    ViewCylinder c;
    ASSERT_NE(c.m_pReference, nullptr);
    const QImage cPlain = c.Paint();
    float xUpper = 0, yUpper = 0, xLower = 0, yLower = 0;
    c.m_cView.Camera()->ProjectToWindow(Vector(0, 1.5f * s_fScale, s_fScale), xUpper, yUpper, nullptr);
    c.m_cView.Camera()->ProjectToWindow(Vector(0, -1.5f * s_fScale, s_fScale), xLower, yLower, nullptr);
    c.m_pSkeleton->SelectBone(c.m_pUpper, false);
    const QImage cSelected = c.Paint();
    const QRgb iUpper = cSelected.pixel(int(xUpper), int(yUpper));
    EXPECT_EQ(cSelected.pixel(int(xLower), int(yLower)), cPlain.pixel(int(xLower), int(yLower))) << "weight 0: lit only";
    EXPECT_NE(iUpper, cPlain.pixel(int(xUpper), int(yUpper)));
    EXPECT_LE(ColorDistance(iUpper, Bone::BoneColor()), 2) << "weight 1: the joint colour";
}

// The position pass of the bent cylinder holds the positions of the cylinder finalised on
// the CPU, pixel by pixel where both cover it.
TEST(SkinningPrograms, PositionPassShowsThePose)
{
    KALVEX_REQUIRE_VIEW();
    ViewCylinder c;
    ASSERT_NE(c.m_pReference, nullptr);
    auto *pFilter = new FakeFilter();
    pFilter->m_iMask = ViewPortFilter::RequirePosition;
    pFilter->TreeNode::SetVisible(true);
    c.m_cView.m_pView->AddFilter(pFilter);
    auto ReadPositions = [&] {
        c.Paint();
        const Texture *pTexture = c.m_cView.m_pView->Requirements().m_aPasses[size_t(detail::RequirementPass::Position)].m_pTexture;
        std::vector<float> a;
        if (!pTexture)
            return a;
        c.m_cView.m_pView->makeCurrent();
        a.resize(size_t(pTexture->Width() * pTexture->Height() * 4));
        auto *pGL = detail::CurrentGLFunctions();
        pGL->glBindTexture(GL_TEXTURE_2D, pTexture->OpenGLName());
        pGL->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, a.data());
        pGL->glBindTexture(GL_TEXTURE_2D, 0);
        c.m_cView.m_pView->doneCurrent();
        return a;
    };
    c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 90.0f * s_fDegrees);
    const std::vector<float> aPosed = ReadPositions();
    c.FinalizeOnTheCPU();
    const std::vector<float> aFinalised = ReadPositions();
    ASSERT_FALSE(aPosed.empty());
    ASSERT_EQ(aPosed.size(), aFinalised.size());
    int iCompared = 0, iTurned = 0, iApart = 0;
    for (size_t i = 0; i < aPosed.size(); i += 4)
    {
        // Texels the cylinder covers in both pictures (uncovered ones hold the cleared zeros).
        const Vector p(aPosed[i], aPosed[i + 1], aPosed[i + 2]), q(aFinalised[i], aFinalised[i + 1], aFinalised[i + 2]);
        if (p.Length() == 0.0f || q.Length() == 0.0f)
            continue;
        // Along an outline the two may show different parts of the surface.
        if ((p - q).Length() > 0.05f * s_fScale)
        {
            ++iApart;
            continue;
        }
        ++iCompared;
        iTurned += p.x < -0.5f * s_fScale ? 1 : 0;
        EXPECT_LE((p - q).Length(), 1e-4f * 4.0f * s_fScale) << "texel " << i / 4;
    }
    EXPECT_GT(iCompared, 2000);
    EXPECT_LT(iApart, iCompared / 50) << "outline texels only";
    EXPECT_GT(iTurned, 200) << "the bent top reaches to the left";
}
