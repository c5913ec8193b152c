// The scene view's extra filter textures: built for the visible filters' requirement mask,
// filled after the geometry by one shader pass each.
#include "render/SceneViewRequirements.h"

#include "CgFile.h"
#include "CurrentGLFunctions.h"
#include "Error.h"
#include "Image.h"
#include "Geometry.h"
#include "Kernel.h"
#include "RenderTarget.h"
#include "Scene.h"
#include "ScreenRect.h"
#include "Texture.h"
#include "TransformationPalette.h"
#include "Transformation.h"
#include "ViewPortFilter.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"
#include "FrustumSelector.h"
#include "MeshRenderer.h"

#include <QtCore/QDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>

namespace kalvex {

namespace detail {

namespace {

// Fills in the fixed part of a pass; its texture and program come later. A null matrix name means
// that the pass has no such matrix, and LoadRequirementProgram then leaves the parameter empty.
// The format is kept as an int and cast back when the texture is created.
void Describe(RequirementPass &cPass, RequirementPass::Kind eKind, int iBit, enum Image::Format eFormat, const char *pFragment,
              const char *pVertex, const char *pMatrix0, const char *pMatrix1)
{
    cPass.m_eKind = eKind;
    cPass.m_iBit = iBit;
    cPass.m_iChannels = 4;
    cPass.m_iFormat = int(eFormat);
    cPass.m_pFragmentFile = pFragment;
    cPass.m_pVertexFile = pVertex;
    cPass.m_aMatrixNames[0] = pMatrix0;
    cPass.m_aMatrixNames[1] = pMatrix1;
}

} // namespace

SceneViewRequirements::SceneViewRequirements()
{
    using P = RequirementPass;
    // Each entry sits at the index of its own kind, because LoadRequirementProgram is given the
    // kind and uses it as the index.
    Describe(m_aPasses[P::Normal], P::Normal, ViewPortFilter::RequireNormal, Image::e16float,
             "Shaders/FilterRequirementShaders/NormalOutputFragment.bin",
             "Shaders/FilterRequirementShaders/NormalOutputVertex.bin", "mInverseTransposeModelMatrix", nullptr);
    Describe(m_aPasses[P::FaceNormal], P::FaceNormal, ViewPortFilter::RequireFaceNormal, Image::e16float,
             "Shaders/FilterRequirementShaders/FaceNormalOutputFragment.bin",
             "Shaders/FilterRequirementShaders/FaceNormalOutputVertex.bin", "mModelView", "mModelViewInv");
    Describe(m_aPasses[P::Position], P::Position, ViewPortFilter::RequirePosition, Image::e32float,
             "Shaders/FilterRequirementShaders/PositionOutputFragment.bin",
             "Shaders/FilterRequirementShaders/PositionOutputVertex.bin", "mModelMatrix", nullptr);
    Describe(m_aPasses[P::LinearDepth], P::LinearDepth, ViewPortFilter::RequireLinearDepth, Image::e32float,
             "Shaders/FilterRequirementShaders/LinearDepthFragment.bin",
             "Shaders/FilterRequirementShaders/LinearDepthVertex.bin", "mModelViewMatrix", nullptr);
}

SceneViewRequirements::~SceneViewRequirements()
{
    delete m_pPaletteTexture;
    delete m_pPaletteImage;
}

// Looks up a program's skinning parameters once, so that ApplySkinning can set them for each drawn
// level without searching by name. The palette texture and image are only referred to here;
// SceneViewRequirements deletes them.
void SetupSkinning(ShaderProgram::Context &cContext, SkinningParameters &cSet, ShaderProgram::ProgramHandle iProgram,
                   Texture *pPaletteTexture, Image *pPaletteImage)
{
    cSet.m_iProgram = iProgram;
    cSet.m_pPaletteTexture = pPaletteTexture;
    cSet.m_pPaletteImage = pPaletteImage;
    cSet.m_cTextureWidth = cContext.NamedParameter(iProgram, "matTextureWidth");
    // The program itself tells where it reads the bones: with a matTextureWidth parameter from the
    // texture, without one from the uniform array.
    cSet.m_bTextureMode = !cSet.m_cTextureWidth.IsNull();
    cSet.m_cSkinning = cContext.NamedParameter(iProgram, "bSkinning");
    cSet.m_cMatrixMode = cContext.NamedParameter(iProgram, "bMatrixMode");
    cSet.m_cJointCount = cContext.NamedParameter(iProgram, "fJointCount");
    cSet.m_cTexture = cContext.NamedParameter(iProgram, "matTexture");
    cSet.m_aPalette.assign(size_t(s_iUniformBones), ShaderParameter());
    // Each array element has a handle of its own, looked up as matrixpalette[0], matrixpalette[1]
    // and so on up to s_iUniformBones - 1.
    for (int i = 0; i < s_iUniformBones; ++i)
        cSet.m_aPalette[size_t(i)] = cContext.NamedParameter(iProgram, QByteArray("matrixpalette[" + QByteArray::number(i) + "]").constData());
}

// Hands a geometry's bones to the program, either through the palette texture or as uniforms. The
// image and texture are shared by the passes and overwritten on each call, so the call must come
// right before the draw that uses them.
void ApplySkinning(ShaderProgram::Context &cContext, const SkinningParameters &cSet, const TransformationPalette *pPalette)
{
    if (!cSet.m_iProgram)
        return;
    // A geometry without a palette counts as having no bones and takes the unskinned path below.
    const int iCount = pPalette ? pPalette->TransformationCount() : 0;
    const bool bTexture = cSet.m_bTextureMode && cSet.m_pPaletteTexture && cSet.m_pPaletteImage;
    // A program that samples the palette but has no texture to sample would move every
    // vertex by whatever its sampler reads.
    if (iCount <= 0 || (cSet.m_bTextureMode && !bTexture))
    {
        // Switched off explicitly, since the program may still hold the value set for a skinned
        // geometry drawn before.
        cContext.SetParameter(cSet.m_cSkinning, 0);
        return;
    }
    cContext.SetParameter(cSet.m_cSkinning, 1);
    const bool bMatrices = pPalette->Type() == TransformationPalette::ttMatrix;
    cContext.SetParameter(cSet.m_cMatrixMode, bMatrices ? 1 : 0);
    // Bones beyond the capacity are dropped: an image 256 texels wide would take the first 256 of
    // 300 transformations. The joint count sent to the program is the reduced one.
    const int iBones = std::min(iCount, bTexture ? int(cSet.m_pPaletteImage->Width()) : s_iUniformBones);
    cContext.SetParameter(cSet.m_cJointCount, float(iBones));
    for (int i = 0; i < iBones; ++i)
    {
        float aValues[12] = {};
        if (bMatrices)
        {
            // The first three rows of the transposed matrix: column k of the row-vector
            // matrix, translation last.
            const Matrix cM = pPalette->AsMatrix(i);
            // For k = 0 this copies cM(0, 0), cM(1, 0), cM(2, 0) and cM(3, 0), so aValues[3] is
            // the x translation. The matrix's last column is not sent.
            for (int k = 0; k < 3; ++k)
                for (int r = 0; r < 4; ++r)
                    aValues[4 * k + r] = cM(r, k);
        }
        else
        {
            const DualQuaternion cQ = pPalette->AsDualQuaternion(i);
            // The real part comes first, then the dual part, each with w leading. This fills 8 of
            // the 12 floats; the last four keep their initial zeros.
            const float aPacked[8] = {cQ.real.w, cQ.real.x, cQ.real.y, cQ.real.z, cQ.dual.w, cQ.dual.x, cQ.dual.y, cQ.dual.z};
            std::copy(aPacked, aPacked + 8, aValues);
        }
        if (!bTexture)
        {
            cContext.SetParameterValues(cSet.m_aPalette[size_t(i)], aValues, 12);
            continue;
        }
        // Texel rows 3, 2 and 1 take the entry's first, second and third four floats.
        for (int iRow = 0; iRow < (bMatrices ? 3 : 2); ++iRow)
            if (auto *pRow = static_cast<float *>(cSet.m_pPaletteImage->Data(3 - iRow, true)))
                std::copy(aValues + 4 * iRow, aValues + 4 * iRow + 4, pRow + 4 * i);
    }
    if (!bTexture)
        return;
    // The loop wrote only to the image in main memory, so one copy after it brings all the bones
    // to the texture.
    cSet.m_pPaletteTexture->CopyFrom(cSet.m_pPaletteImage);
    cContext.SetTextureParameter(cSet.m_cTexture, cSet.m_pPaletteTexture->OpenGLName());
    cContext.EnableTextureParameter(cSet.m_cTexture);
    cContext.SetParameter(cSet.m_cTextureWidth, float(cSet.m_pPaletteTexture->Width()));
}

} // namespace detail

namespace {

using detail::RequirementPass;

// Creates a node by its class through the kernel. An object of another type is deleted and null
// returned, so callers must check the result; otherwise the object is theirs to delete.
template <class T>
T *NewInstance()
{
    Node *pNode = Kernel()->CreateClassInstance(T::StaticClass());
    auto *pObject = dynamic_cast<T *>(pNode);
    if (!pObject)
        delete pNode;
    return pObject;
}

/// Creation order of the extra textures.
constexpr RequirementPass::Kind s_aCreationOrder[] = {RequirementPass::Position, RequirementPass::Normal,
                                                      RequirementPass::FaceNormal, RequirementPass::LinearDepth};

// Compiles a shader file from the kernel's data directory. A file that yields no text gives 0,
// which the caller takes as a failed stage.
ShaderProgram::ProgramHandle CompileStage(ShaderProgram::Context &cContext, const char *pFile, ShaderProfile eProfile)
{
    const CgFile cFile(QDir(Kernel()->DataDirectory()).filePath(QString::fromLatin1(pFile)));
    return cFile.Text() ? cContext.CreateProgram(cFile.Text(), eProfile) : 0;
}

} // namespace

// Makes the palette objects. The image gets its memory here, while the texture stays an empty
// object until LoadRequirementProgram creates its storage. If the image fails, its pointer is null
// and ApplySkinning draws texture-reading programs unskinned.
void SceneView::CreatePalette()
{
    detail::SceneViewRequirements &r = *m_pRequirements;
    r.m_pPaletteTexture = NewInstance<Texture>();
    r.m_pPaletteImage = NewInstance<Image>();
    if (!r.m_pPaletteImage)
        return;
    try
    {
        // One column per bone, four rows of four floats. ApplySkinning writes rows 3, 2 and 1, so
        // row 0 keeps the zeros filled in below.
        r.m_pPaletteImage->Create(detail::s_iPaletteTextureWidth, 4, 4, Image::e32float, false, PixelDescriptor::eRGBA);
        for (int iRow = 0; iRow < 4; ++iRow)
            if (auto *pRow = static_cast<float *>(r.m_pPaletteImage->Data(iRow, true)))
                std::fill(pRow, pRow + 4 * detail::s_iPaletteTextureWidth, 0.0f);
    }
    catch (Error *pError)
    {
        pError->Discard();
        delete r.m_pPaletteImage;
        r.m_pPaletteImage = nullptr;
    }
}

// Deletes the pass textures but keeps the compiled programs. The pointers must become null,
// because UpdateRequirementTargets skips a pass that still has a texture and
// RenderRequirementPasses draws into any that is set.
void SceneView::DeleteRequirementTextures()
{
    if (!m_pRequirements)
        return;
    for (RequirementPass &cPass : m_pRequirements->m_aPasses)
    {
        delete cPass.m_pTexture;
        cPass.m_pTexture = nullptr;
    }
}

void SceneView::LoadRequirementProgram(int iPass)
{
    detail::SceneViewRequirements &r = *m_pRequirements;
    RequirementPass &cPass = r.m_aPasses[size_t(iPass)];
    // Without a shader context the pass keeps program 0, and its texture is only cleared.
    if (!m_pShaderContext)
        return;
    // A location of 0 is taken to mean that the texture has no storage yet, so the first program
    // load creates it and later loads reuse it.
    if (r.m_pPaletteTexture && r.m_pPaletteTexture->Location() == 0)
        try
        {
            r.m_pPaletteTexture->Create(detail::s_iPaletteTextureWidth, 4, 4, Image::e32float);
            // The texels are matrix or quaternion entries, not colours: filtering would blend
            // neighbouring bones, and 16-bit floats would lose precision.
            r.m_pPaletteTexture->SetFiltered(false);
            r.m_pPaletteTexture->SetConvert32To16bitFloat(false);
        }
        catch (Error *pError)
        {
            // Programs that read the palette from the texture then draw unposed.
            Kernel()->Log(QStringLiteral("Bone palette texture not created: %1\n").arg(pError->Message()));
            pError->Discard();
            delete r.m_pPaletteTexture;
            r.m_pPaletteTexture = nullptr;
        }
    ShaderProgram::Context &cContext = *m_pShaderContext;
    ++r.m_iProgramLoads;
    const ShaderProgram::ProgramHandle iFragment = CompileStage(cContext, cPass.m_pFragmentFile, m_eFragmentProfile);
    const ShaderProgram::ProgramHandle iVertex = CompileStage(cContext, cPass.m_pVertexFile, m_eVertexProfile);
    ShaderProgram::ProgramHandle iProgram = cContext.CombinePrograms(iFragment, iVertex);
    // The two stages are needed only to build the combined program, so they are released at once,
    // whether or not combining worked.
    cContext.DestroyProgram(iFragment);
    cContext.DestroyProgram(iVertex);
    // A program that compiles but does not load is destroyed and set to 0, so both kinds of
    // failure end in the same branch below.
    if (iProgram && !cContext.LoadProgram(iProgram))
    {
        cContext.DestroyProgram(iProgram);
        iProgram = 0;
    }
    if (!iProgram)
    {
        // The pass is skipped and its texture cleared each frame until the next mask change
        // tries again.
        Kernel()->Log(QStringLiteral("Filter texture pass from %1 and %2 could not be made; its texture stays cleared\n")
                          .arg(QLatin1String(cPass.m_pFragmentFile), QLatin1String(cPass.m_pVertexFile)));
        return;
    }
    cPass.m_iProgram = iProgram;
    cPass.m_cModelViewProjection = cContext.NamedParameter(iProgram, "mModelViewProjMatrix");
    for (int i = 0; i < 2; ++i)
        cPass.m_aMatrices[i] = cPass.m_aMatrixNames[i] ? cContext.NamedParameter(iProgram, cPass.m_aMatrixNames[i]) : ShaderParameter();
    detail::SetupSkinning(cContext, cPass.m_cSkinning, iProgram, r.m_pPaletteTexture, r.m_pPaletteImage);
}

// Rebuilds the view's targets when the visible filters ask for a different set of textures, and
// then adds one texture for each requested pass. While the mask stays the same it returns at once,
// which makes it cheap to call often.
void SceneView::UpdateRequirementTargets()
{
    const int iMask = ViewPortFilterRequirements();
    if (iMask == m_iLastRequirements)
        return;
    detail::SceneViewRequirements &r = *m_pRequirements;
    DeleteTargets();
    if (m_iWidth > 0 && m_iHeight > 0)
        CreateTargets(m_iWidth, m_iHeight);
    ++r.m_iTargetBuilds;
    if (m_pRenderTarget)
        for (RequirementPass::Kind eKind : s_aCreationOrder)
        {
            RequirementPass &cPass = r.Pass(eKind);
            // The mask has one bit per pass: if only the normal and position bits are set, those
            // two textures are made and the other two passes stay without one.
            if (!(iMask & cPass.m_iBit) || cPass.m_pTexture)
                continue;
            cPass.m_pTexture = NewInstance<Texture>();
            if (!cPass.m_pTexture)
                continue;
            try
            {
                cPass.m_pTexture->Create(unsigned(m_iWidth), unsigned(m_iHeight), unsigned(cPass.m_iChannels),
                                         static_cast<enum Image::Format>(cPass.m_iFormat));
                ++r.m_iTexturesCreated;
            }
            catch (Error *pError)
            {
                Kernel()->Log(QStringLiteral("Filter texture not created: %1\n").arg(pError->Message()));
                pError->Discard();
                // A null texture makes RenderRequirementPasses leave this pass out, while the
                // remaining passes are still built.
                delete cPass.m_pTexture;
                cPass.m_pTexture = nullptr;
                continue;
            }
            // Programs outlive the textures, so a pass that was compiled once is not compiled
            // again when its texture is rebuilt.
            if (!cPass.m_iProgram)
                LoadRequirementProgram(int(eKind));
        }
    // Recorded even when a texture could not be created, so this method does not repeat the
    // failing work while the mask stays the same.
    m_iLastRequirements = iMask;
}

void SceneView::SetDrawBuffers(int iCount)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL || !m_pRenderTarget)
        return;
    // The checks go from the highest slot down, so the lowest empty slot decides: with slot 3
    // filled but slot 1 empty, the limit ends at 1. No buffer beyond a gap is ever selected.
    int iMax = 4;
    if (!m_pRenderTarget->Texture(RenderTarget::slColor3))
        iMax = 3;
    if (!m_pRenderTarget->Texture(RenderTarget::slColor2))
        iMax = 2;
    if (!m_pRenderTarget->Texture(RenderTarget::slColor1))
        iMax = 1;
    // A count of 4 with slot 2 empty is cut to 2. A count of 0 is allowed and turns colour output
    // off.
    iCount = std::clamp(iCount, 0, iMax);
    const GLenum aBuffers[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3};
    pGL->glDrawBuffers(iCount, aBuffers);
}

// Borrows colour slot 0 of the view's render target: each pass texture is attached there in turn,
// cleared and drawn, and the original texture is put back at the end. An early return between
// those two points would leave the view drawing into a filter texture.
void SceneView::RenderRequirementPasses(const ScreenRect &, const int *pScissor, bool bRenderFlag)
{
    detail::SceneViewRequirements &r = *m_pRequirements;
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL || !m_pRenderTarget || !m_pCamera)
        return;
    // Checked before any GL state is touched, so frames without extra textures cost nothing more.
    if (std::none_of(r.m_aPasses.begin(), r.m_aPasses.end(), [](const RequirementPass &p) { return p.m_pTexture; }))
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    Texture *pColor = m_pRenderTarget->Texture(RenderTarget::slColor0);
    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glEnable(GL_DEPTH_TEST);
    const Matrix cViewProjection = m_pCamera->ViewMatrix() * m_pCamera->ProjectionMatrix();
    Scene *pScene = Kernel()->Scene();
    for (RequirementPass &cPass : r.m_aPasses)
    {
        if (!cPass.m_pTexture)
            continue;
        m_pRenderTarget->Attach(cPass.m_pTexture, RenderTarget::slColor0);
        SetDrawBuffers(1);
        // Set before the clear, because glClear respects the scissor box: outside it the texture
        // keeps its earlier contents. An empty or null box leaves the scissor state as it is.
        if (pScissor && pScissor[2] > 0 && pScissor[3] > 0)
        {
            gl.glEnable(GL_SCISSOR_TEST);
            gl.glScissor(pScissor[0], pScissor[1], pScissor[2], pScissor[3]);
        }
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // The passes share the target's depth buffer, so depth is cleared too; otherwise surfaces
        // from the pass before would hide this one's.
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // This test follows the clear on purpose: a pass without a program still gives its filter
        // a black texture and not an old frame.
        if (!cPass.m_iProgram || !m_pShaderContext)
            continue;
        m_pShaderContext->BindProgram(cPass.m_iProgram);
        if (pScene && m_bShowGeometry)
            for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
            {
                auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(g));
                if (!pGeometry || !pGeometry->Visible())
                    continue;
                // Walks up from the lowest subdivision level and draws each visible level that has
                // at least one face not hidden.
                for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
                    if (pLevel->m_iHiddenFaceCount < pLevel->FaceCount() && pLevel->Visible())
                        DrawRequirementLevel(*pLevel, int(&cPass - r.m_aPasses.data()), cViewProjection, bRenderFlag);
            }
        m_pShaderContext->UnbindProgram(m_eVertexProfile);
        m_pShaderContext->UnbindProgram(m_eFragmentProfile);
    }
    m_pRenderTarget->Attach(pColor, RenderTarget::slColor0);
    SetDrawBuffers(1);
}

// Draws one subdivision level with the program of the given pass. The caller must have bound that
// program and checked the shader context and the camera, as both are used here without a test.
void SceneView::DrawRequirementLevel(SubdivisionLevel &cLevel, int iPass, const float *pViewProjection, bool bRenderFlag)
{
    // A cast to a reference cannot give null: a level of another type would throw std::bad_cast.
    auto &cX = dynamic_cast<XSubdivisionLevel &>(cLevel);
    detail::SceneViewRequirements &r = *m_pRequirements;
    RequirementPass &cPass = r.m_aPasses[size_t(iPass)];
    ShaderProgram::Context &cContext = *m_pShaderContext;
    kalvex::Geometry *pGeometry = cX.Geometry();
    if (!pGeometry)
        return;
    const Transformation *pTransformation = pGeometry->Transformation();
    // Without a transformation the geometry's local space is world space.
    const Matrix cWorld = pTransformation ? pTransformation->LocalToWorldMatrix() : Matrix().SetIdentity();
    Matrix cViewProjection;
    std::copy(pViewProjection, pViewProjection + 16, static_cast<float *>(cViewProjection));
    // Vectors are rows here, so products read from left to right: local to world, then world to
    // clip.
    cContext.SetMatrixParameter(cPass.m_cModelViewProjection, cWorld * cViewProjection);
    const Matrix cModelView = cWorld * m_pCamera->ViewMatrix();
    switch (cPass.m_eKind)
    {
    case RequirementPass::Normal:
    {
        Matrix cInverse = cWorld;
        // The inverse transpose keeps normals perpendicular under uneven scaling. With scale (2,
        // 1, 1), the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0)
        // becomes (0.5, 1, 0); their dot product is still 0.
        cContext.SetMatrixParameter(cPass.m_aMatrices[0], cInverse.Invert().Transpose());
        break;
    }
    case RequirementPass::FaceNormal:
    {
        // Inverted on a copy, because the model-view matrix itself is also sent to the program.
        Matrix cInverse = cModelView;
        cContext.SetMatrixParameter(cPass.m_aMatrices[0], cModelView);
        cContext.SetMatrixParameter(cPass.m_aMatrices[1], cInverse.Invert().Transpose());
        break;
    }
    case RequirementPass::Position:
        cContext.SetMatrixParameter(cPass.m_aMatrices[0], cWorld);
        break;
    case RequirementPass::LinearDepth:
        cContext.SetMatrixParameter(cPass.m_aMatrices[0], cModelView);
        break;
    }
    // The bones are a child node of the geometry. If there is none the pointer is null, and
    // ApplySkinning switches skinning off.
    auto *pPalette = dynamic_cast<TransformationPalette *>(pGeometry->ChildByClass(TransformationPalette::StaticClass(), 0u));
    detail::ApplySkinning(cContext, cPass.m_cSkinning, pPalette);

    const ScreenRect &cRegion = m_pCamera->RedrawRegion();
    Octree::FrustumSelector cSelector;
    // The selector is built from the clip-to-world matrix, so the camera's world-to-clip matrix is
    // inverted first. Only the camera's redraw region is selected, which spares drawing parts
    // outside it.
    Matrix cClipToWorld = m_pCamera->WorldToClipMatrix();
    cClipToWorld.Invert();
    cSelector.SetFrustumFromView(cClipToWorld, m_pCamera->Orthographic(), m_pCamera->Position(), cRegion.x0, cRegion.y0,
                                 cRegion.x1, cRegion.y1, 0.0f);
    // The frustum is set up in world space and must be complete before it is moved into the
    // geometry's own space.
    cSelector.MoveInto(pTransformation);
    // A level that gives no renderer is skipped without an error.
    if (MeshRenderer *pRenderer = cX.Renderer(1.0f))
        pRenderer->Render(&cSelector, bRenderFlag, nullptr, AxisAlignedBoundingBox());
}

} // namespace kalvex
