#include "SceneViewFixture.h"

#include "CurrentGLFunctions.h"
#include "FrustumSelector.h"
#include "Kernel.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "ShaderProgramContext.h"
#include "Statistics.h"
#include "TransformationPalette.h"
#include "VertexDataProvider.h"
#include "render/RenderCounters.h"
#include "render/XCamera.h"
#include "support/LogCapture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace kalvex;

namespace {

uint64_t DrawnBy(const std::function<void()> &fDraw)
{
    const uint64_t iBefore = detail::s_cRenderCounters.m_iRenderedPolygons;
    fDraw();
    return detail::s_cRenderCounters.m_iRenderedPolygons - iBefore;
}

} // namespace

TEST(KVMeshRenderer, DrawsVisibleFacesAndSkipsChunksOutsideTheSelector)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    XGeometry *pGeometry = f.AddSquare(512, 400.0f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    const unsigned iFaces = pLevel->FaceCount(); // 512 × 512
    pLevel->SetFaceVisible(0, false);
    pLevel->SetFaceVisible(1, false);
    f.Paint(); // caches the camera's frame for the frustum

    KVMeshRenderer cRenderer;
    cRenderer.SetMesh(pLevel);
    cRenderer.SetLODLevel(2.0f);
    EXPECT_EQ(cRenderer.LODLevel(), 2.0f);
    EXPECT_FALSE(cRenderer.WireFrameMode());
    f.m_pView->makeCurrent();
    test::LogCapture cLog;
    Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
    const QString sStatesBefore = cLog.Text();
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, false, nullptr, AxisAlignedBoundingBox()); }), iFaces - 2u);
    Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
    EXPECT_EQ(cLog.Text(), sStatesBefore + sStatesBefore) << "drawing leaves the OpenGL state as it found it";

    Octree::FrustumSelector cLeftHalf;
    cLeftHalf.SetFrustum(0.0f, 0.0f, 0.5f, 1.0f, 0.0f);
    cLeftHalf.MoveInto(pGeometry->Transformation());
    const uint64_t iLeft = DrawnBy([&] { cRenderer.Render(&cLeftHalf, false, nullptr, AxisAlignedBoundingBox()); });
    EXPECT_GT(iLeft, iFaces * 35 / 100);
    EXPECT_LT(iLeft, iFaces * 65 / 100);

    EXPECT_EQ(cRenderer.RenderData(&cLeftHalf, 100, nullptr), 100u + unsigned(iLeft));
    unsigned iFace = 0, iSecond = 1;
    cRenderer.DecodeData(0, iFace, iSecond);
    EXPECT_LT(iFace, iFaces);
    EXPECT_EQ(iSecond, ~0u) << "faces only, no vertex";
    cRenderer.DecodeData(unsigned(iLeft), iFace, iSecond);
    EXPECT_EQ(iFace, ~0u) << "one past the last identifier is no face";

    cRenderer.SetWireFrameMode(true);
    EXPECT_TRUE(cRenderer.WireFrameMode());
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, false, nullptr, AxisAlignedBoundingBox()); }), iFaces - 2u);
    f.m_pView->doneCurrent();
}

TEST(KVMeshRenderer, MovedVertexShowsInTheNextFrame)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    XGeometry *pGeometry = f.AddSquare(2, 200.0f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    const QImage cBefore = f.Paint();
    float x = 0.0f, y = 0.0f;
    f.Camera()->ProjectToWindow(Vector(-130.0f, -130.0f, 0.0f), x, y, nullptr);
    ASSERT_TRUE(x > 0.0f && x < 320.0f && y > 0.0f && y < 240.0f);
    // Vertex 0 is the corner (−100, −100); it moves out to (−160, −160).
    pLevel->SetVertexPositionAndNotify(0, 0, Vector(-160.0f, -160.0f, 0.0f));
    f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cAfter = f.Paint();
    EXPECT_NE(cBefore.pixel(int(x), int(y)), cAfter.pixel(int(x), int(y)));
}

TEST(KVMeshRenderer, AFrameAfterVertexNoticesEqualsAFrameDrawnFromScratch)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    // 3 × 3 quads subdivided five times: 9 × 4^5 = 9 216 faces, three chunks whose borders
    // cross the 1 024-face blocks of the coarse faces.
    XGeometry *pGeometry = f.AddSquare(3, 200.0f);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    XSubdivisionLevel *pLevel = pGeometry->GetActiveLevel();
    ASSERT_EQ(pLevel->FaceCount(), 9216u);
    const unsigned iBlock = 1024;
    const QImage cBefore = f.Paint();
    auto FromScratch = [&] {
        for (unsigned r = 0; auto *pRenderer = dynamic_cast<MeshRenderer *>(pLevel->ChildByClass(MeshRenderer::StaticClass(), r)); ++r)
            pRenderer->OnMeshChange();
        f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
        return f.Paint();
    };

    // A brush that moves a whole block names only the first face and corner of each block
    // that draws a moved vertex. Here the vertices inside the middle block (4), which no
    // other block draws, rise towards the camera and turn their normals, which shades the
    // block apart from the flat rest; the one notice must reach all of the block's chunks.
    std::vector<int> aBlockOf(pLevel->VertexCount(), -1);
    for (unsigned g = 0; g < pLevel->FaceCount(); ++g)
        for (unsigned k = 0; k < 4; ++k)
        {
            int &iBlockOf = aBlockOf[pLevel->QuadIndex(g, k)];
            iBlockOf = iBlockOf == -1 || iBlockOf == int(g / iBlock) ? int(g / iBlock) : -2;
        }
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        if (aBlockOf[v] == 4)
        {
            pLevel->SetVertexPosition(v, pLevel->VertexPosition(v) + Vector(0.0f, 0.0f, 20.0f));
            pLevel->SetVertexNormal(v, Vector(0.8f, 0.0f, 0.6f));
        }
    pLevel->NotifyVertexPositionChange(pLevel->QuadIndex(4 * iBlock, 0), 4 * iBlock);
    f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cAfterBlocks = f.Paint();
    EXPECT_FALSE(cAfterBlocks == cBefore);
    EXPECT_TRUE(cAfterBlocks == FromScratch());

    // One vertex named with one face: the faces of the other blocks around it follow too.
    const unsigned v = pLevel->QuadIndex(4 * iBlock, 0);
    pLevel->SetVertexPosition(v, pLevel->VertexPosition(v) + Vector(0.0f, 0.0f, 30.0f));
    pLevel->SetVertexNormal(v, Vector(0.0f, -0.8f, 0.6f));
    pLevel->NotifyVertexPositionChange(v, 4 * iBlock);
    f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cAfterVertex = f.Paint();
    EXPECT_FALSE(cAfterVertex == cAfterBlocks);
    EXPECT_TRUE(cAfterVertex == FromScratch());
}

TEST(KVMeshRenderer, IdentifierRenderWritesEachVisibleFaceIdentifierAsItsPixelBytes)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f(320, 240);
    XGeometry *pGeometry = f.AddSquare(2, 2.0f); // four quads covering [-1, 1]², z = 0
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    pLevel->SetFaceVisible(3, false);
    f.Paint();
    KVMeshRenderer cRenderer;
    cRenderer.SetMesh(pLevel);
    f.m_pView->makeCurrent();
    QOpenGLFunctions_4_5_Compatibility &gl =
        *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, f.m_pView->defaultFramebufferObject());
    gl.glViewport(0, 0, 320, 240);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glScalef(0.5f, 0.5f, 0.5f); // the square fills the middle half of the view
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(cRenderer.RenderData(nullptr, 0x01020307u, nullptr), 0x01020307u + 3u) << "three visible faces";
    std::vector<uint32_t> aWords(320 * 240);
    gl.glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, aWords.data());
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    f.m_pView->doneCurrent();

    // Bottom-up rows: the square spans x 80…240 and y 60…180.
    const auto fWord = [&](int x, int y) { return aWords[size_t(y * 320 + x)]; };
    EXPECT_EQ(fWord(5, 5), 0xFFFFFFFFu) << "nothing drawn reads as white";
    std::set<unsigned> aSeen;
    for (const QPoint &cPixel : {QPoint(120, 90), QPoint(200, 90), QPoint(120, 150), QPoint(200, 150)})
    {
        const uint32_t iWord = fWord(cPixel.x(), cPixel.y());
        if (iWord == 0xFFFFFFFFu)
        {
            aSeen.insert(3); // the hidden face leaves its quarter white
            continue;
        }
        ASSERT_GE(iWord, 0x01020307u);
        unsigned iFace = 0, iVertex = 0;
        cRenderer.DecodeData(iWord - 0x01020307u, iFace, iVertex);
        ASSERT_LT(iFace, 3u);
        EXPECT_EQ(iVertex, ~0u);
        // The decoded face covers the pixel's quarter of the square.
        Vector cCentre(0, 0, 0);
        for (unsigned k = 0; k < 4; ++k)
            cCentre = cCentre + pLevel->QuadVertexPosition(iFace, k) * 0.25f;
        EXPECT_EQ(cCentre.x > 0, cPixel.x() > 160);
        EXPECT_EQ(cCentre.y > 0, cPixel.y() > 120);
        aSeen.insert(iFace);
    }
    EXPECT_EQ(aSeen.size(), 4u) << "each quarter shows its own face";
}

namespace {

/// Per-vertex data in the three components a posing weights node describes, with values that
/// tell the components apart: joint indices (1, m_iJoint, 0, 0) to attribute 4, weights
/// (0.25, 0.5, 0, 0) to attribute 5, the colour (200, 0, 0, 255) to attribute 3.
class ProbeWeights : public VertexDataProvider
{
public:
    int ComponentCount() const override { return m_iComponents; }
    ComponentDescription Component(int iComponent) const override
    {
        static const ComponentDescription s_aDescriptions[3] = {{3, 4, 4}, {0, 4, 5}, {2, 1, 3}};
        return s_aDescriptions[iComponent];
    }
    const void *VertexData(unsigned, int iComponent) const override
    {
        thread_local uint16_t s_aJoints[4];
        static const float s_aWeights[4] = {0.25f, 0.5f, 0.0f, 0.0f};
        static const uint8_t s_aColour[4] = {200, 0, 0, 255};
        s_aJoints[0] = 1, s_aJoints[1] = m_iJoint, s_aJoints[2] = s_aJoints[3] = 0;
        return iComponent == 0 ? static_cast<const void *>(s_aJoints) : iComponent == 1 ? static_cast<const void *>(s_aWeights) : s_aColour;
    }
    void SetVertexData(unsigned, int, unsigned, const void *) override {}
    QVector<DirtyVertex> &DirtyVertexList() override { return m_aDirty; }

    int m_iComponents = 3;
    uint16_t m_iJoint = 7;
    QVector<DirtyVertex> m_aDirty;
};

/// A palette of one joint whose vertex processing binds a program that shows the skinning
/// attributes as the colour: red the second joint index / 255, green the second weight, blue
/// the weight colour's red.
class ProbePalette : public TransformationPalette
{
public:
    explicit ProbePalette(ShaderProgram::Context &cPrograms) : m_cPrograms(cPrograms)
    {
        static const char s_aText[] = "#version 120\n"
                                      "attribute vec4 aWeightColour;\n"
                                      "attribute vec4 aJointIndices;\n"
                                      "attribute vec4 aJointWeights;\n"
                                      "void main()\n"
                                      "{\n"
                                      "    gl_FrontColor = vec4(aJointIndices.y / 255.0, aJointWeights.y, aWeightColour.r, 1.0);\n"
                                      "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
                                      "}\n";
        m_iProgram = cPrograms.CreateProgram(s_aText, ShaderProfile::GLSLVertex);
        EXPECT_TRUE(cPrograms.LoadProgram(m_iProgram)) << cPrograms.LastListing().toStdString();
    }
    int TransformationCount() const override { return 1; }
    TransformationType Type() const override { return ttMatrix; }
    Matrix AsMatrix(int) const override { return Matrix().SetIdentity(); }
    DualQuaternion AsDualQuaternion(int) const override { return DualQuaternion(); }
    void SetupVertexProcessing() override
    {
        ++m_iSetups;
        m_cPrograms.BindProgram(m_iProgram);
        // The colour alone: no texture or lighting between the probe and the pixel.
        detail::CurrentGLFunctions()->glDisable(GL_TEXTURE_2D);
        detail::CurrentGLFunctions()->glDisable(GL_LIGHTING);
    }
    void RestoreVertexProcessing() override
    {
        ++m_iRestores;
        m_cPrograms.UnbindProgram(ShaderProfile::GLSLVertex);
    }

    ShaderProgram::Context &m_cPrograms;
    ShaderProgram::ProgramHandle m_iProgram = 0;
    int m_iSetups = 0, m_iRestores = 0;
};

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

// The components of the level's weights node reach the generic attributes their descriptions
// name, in the view's draw through the palette's program and in a pass that binds its own;
// without components the skinning attributes read zeros and nothing is left enabled.
TEST(KVMeshRenderer, ProviderComponentsFeedTheirGenericAttributes)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    XGeometry *pGeometry = f.AddSquare(2, 200.0f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    auto *pWeights = new ProbeWeights();
    pLevel->AddChild(pWeights, false);
    f.Paint(); // makes the view's context
    f.m_pView->makeCurrent();
    ShaderProgram::Context cPrograms;
    auto *pPalette = new ProbePalette(cPrograms);
    f.m_pView->doneCurrent();
    pGeometry->AddChild(pPalette, false);
    float x = 0.0f, y = 0.0f;
    f.Camera()->ProjectToWindow(Vector(50.0f, 50.0f, 0.0f), x, y, nullptr);
    auto Probe = [&] {
        f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
        const QRgb c = f.Paint().pixel(int(x), int(y));
        return std::array<int, 3>{qRed(c), qGreen(c), qBlue(c)};
    };
    auto ExpectProbe = [](const std::array<int, 3> &a, int r, int g, int b, const char *pWhat) {
        EXPECT_NEAR(a[0], r, 1) << pWhat;
        EXPECT_NEAR(a[1], g, 1) << pWhat;
        EXPECT_NEAR(a[2], b, 1) << pWhat;
    };

    ExpectProbe(Probe(), 7, 128, 200, "joint 7, weight 0.5, colour red 200");
    EXPECT_GE(pPalette->m_iSetups, 1);
    EXPECT_EQ(pPalette->m_iSetups, pPalette->m_iRestores);

    // Changed data reaches the next frame through the dirty-vertex list, which is emptied.
    pWeights->m_iJoint = 9;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pWeights->m_aDirty.append({v, 0});
    ExpectProbe(Probe(), 9, 128, 200, "dirty vertices refilled");
    EXPECT_TRUE(pWeights->m_aDirty.isEmpty());
    // Or through the provider's content change.
    pWeights->m_iJoint = 11;
    pWeights->ContentChanged();
    ExpectProbe(Probe(), 11, 128, 200, "changed content refilled");

    // A pass that binds its own program keeps it: the palette is not asked.
    const int iSetups = pPalette->m_iSetups;
    KVMeshRenderer cRenderer;
    cRenderer.SetMesh(pLevel);
    f.m_pView->makeCurrent();
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    cPrograms.BindProgram(pPalette->m_iProgram);
    cRenderer.Render(nullptr, true, nullptr, AxisAlignedBoundingBox());
    EXPECT_EQ(VertexStageProgram(), GLint(pPalette->m_iProgram)) << "the pass's program stays bound";
    cPrograms.UnbindProgram(ShaderProfile::GLSLVertex);
    EXPECT_EQ(pPalette->m_iSetups, iSetups);
    for (const GLuint iAttribute : {3u, 4u, 5u})
    {
        GLint iEnabled = 1;
        gl.glGetVertexAttribiv(iAttribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &iEnabled);
        EXPECT_EQ(iEnabled, 0) << "attribute " << iAttribute << " left enabled";
    }
    f.m_pView->doneCurrent();

    // Without components (not posing) nothing is fed and the skinning attributes read zeros.
    pWeights->m_iComponents = 0;
    ExpectProbe(Probe(), 0, 0, 0, "no components");
    // A provider that replaces the level's old one is read, never the old one.
    pLevel->RemoveChild(pWeights);
    delete pWeights;
    pWeights = new ProbeWeights();
    pWeights->m_iJoint = 13;
    pLevel->AddChild(pWeights, false);
    ExpectProbe(Probe(), 13, 128, 200, "a new provider");
    f.m_pView->makeCurrent();
    pGeometry->RemoveChild(pPalette);
    delete pPalette;
    f.m_pView->doneCurrent();
}
