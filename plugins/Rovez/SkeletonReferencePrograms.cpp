// Drawing a posed geometry on the graphics card: the skinning vertex programs.
#include "SkeletonReference.h"

#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Scene.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/SkinShaderData.h"

#include <QtCore/QPointer>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {

namespace {

/// The OpenGL context the two programs were built in.
QPointer<QOpenGLContext> s_pProgramContext;

/// The camera's matrix: asking for it selects the projection matrix stack, and whoever draws
/// next expects the stack that was selected before.
Matrix CameraMatrix(const Camera &cCamera)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    GLint iMode = GL_MODELVIEW;
    if (pGL)
        pGL->glGetIntegerv(GL_MATRIX_MODE, &iMode);
    const Matrix cMatrix = cCamera.Matrix(true);
    if (pGL)
        pGL->glMatrixMode(GLenum(iMode));
    return cMatrix;
}

} // namespace

CgProgram *SkeletonReference::s_pMatrixShader = nullptr;
CgProgram *SkeletonReference::s_pDualQuaternionShader = nullptr;

void SkeletonReference::SetupVertexProcessing()
{
    // Programs belong to the context they were built in; a view whose context was made anew
    // (a new window, a re-created widget) needs them built again there.
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    if (s_pMatrixShader && pContext && (!s_pProgramContext || !QOpenGLContext::areSharing(pContext, s_pProgramContext)))
    {
        delete s_pMatrixShader;
        delete s_pDualQuaternionShader;
        s_pMatrixShader = s_pDualQuaternionShader = nullptr;
    }
    if (!s_pMatrixShader)
    {
        s_pProgramContext = pContext;
        s_pMatrixShader = new CgProgram(QStringLiteral("Shaders/SimpleMatrixSkinningVertex.bin"), ShaderProfile::GLSLVertex);
        s_pDualQuaternionShader =
            new CgProgram(QStringLiteral("Shaders/SimpleDualQuaternionSkinningVertex.bin"), ShaderProfile::GLSLVertex);
    }
    Matrix cTransformation;
    cTransformation.SetIdentity();
    if (const auto *pPlacement = Parent() ? dynamic_cast<const Transformation *>(Parent()->Parent()) : nullptr)
    {
        cTransformation = pPlacement->LocalToWorldMatrix();
        const Scene *pScene = Kernel()->Scene();
        if (const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr)
            cTransformation = cTransformation * CameraMatrix(*pCamera);
    }
    CgProgram *pProgram = Type() != ttMatrix ? s_pDualQuaternionShader : s_pMatrixShader;
    if (!pProgram->Program())
        return;
    pProgram->SetMatrixParameter(QStringLiteral("mTransformation"), cTransformation);
    SkinShaderData::Data()->SetupProgram(pProgram, this);
    pProgram->Bind();
}

void SkeletonReference::RestoreVertexProcessing()
{
    // Either program may hold the stage, and the matrix program may be the one that failed.
    if (s_pMatrixShader)
        CgProgram::DisableProfile(ShaderProfile::GLSLVertex);
}

} // namespace kalvex
