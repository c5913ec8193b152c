// The shadow depth map of a light: a square depth texture of the whole scene seen from the
// light with an orthographic projection, and the matrix that takes world points into it.
#include "render/XLight.h"

#include "CgFile.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "MeshRenderer.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"
#include "Texture.h"
#include "TransformationPalette.h"
#include "render/SceneViewRequirements.h"

#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kalvex {
namespace {

const char *const s_pDepthVertexFile = "Shaders/LinearDepthVertex.bin";
const char *const s_pDepthFragmentFile = "Shaders/LinearDepthFragment.bin";
// Each shadow map rendered in test mode overwrites this image, so it shows the latest one.
const char *const s_pDepthImageFile = "Logs/depthImage_fromlight02.bmp";

// GL stores a matrix column by column for column vectors. Filling the rows in that same order
// gives the transpose, the form for row vectors: element 12, the x translation, lands in (3, 0).
// The products in DepthMapMatrix depend on this.
Matrix ReadGLMatrix(QOpenGLFunctions_4_5_Compatibility &cGL, GLenum eWhich)
{
    Matrix cMatrix;
    float aElements[16];
    cGL.glGetFloatv(eWhich, aElements);
    for (int i = 0; i < 16; ++i)
        cMatrix(i / 4, i % 4) = aElements[i];
    return cMatrix;
}

// Half the diagonal of the box: the larger distance from its centre to either corner.
float BoundingRadius(const AxisAlignedBoundingBox &cBox, const Vector &cCentre)
{
    return std::max((cBox.high - cCentre).Length(), (cCentre - cBox.low).Length());
}

// The depth buffer of the current target as a grey image: the top byte of each depth value.
void SaveDepthBufferImage(QOpenGLFunctions_4_5_Compatibility &cGL, const QString &sFileName, int iSide)
{
    std::vector<GLuint> aDepth(size_t(iSide) * size_t(iSide));
    // Rows of 4-byte values need no padding at this alignment, so what GL writes fills the vector
    // exactly.
    cGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    cGL.glReadPixels(0, 0, iSide, iSide, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, aDepth.data());
    QImage cImage(iSide, iSide, QImage::Format_ARGB32);
    for (int y = 0; y < iSide; ++y)
    {
        auto *pRow = reinterpret_cast<QRgb *>(cImage.scanLine(y));
        for (int x = 0; x < iSide; ++x)
        {
            // The shift keeps 8 of the 32 bits: 0xFFFFFFFF, the far end, gives 255 (white) and
            // 0x80000000 gives 128.
            const int iGrey = int(aDepth[size_t(y) * size_t(iSide) + size_t(x)] >> 24);
            pRow[x] = qRgba(iGrey, iGrey, iGrey, 255);
        }
    }
    cImage.save(sFileName);
}

} // namespace

// The side in texels is a power of two, and each step of the resolution index doubles it. Index 0,
// or a negative one, gives 1 << m_iFirstExponent.
int XLight::ShadowMapSide() const
{
    // An index from a script or a file beyond the list takes the nearest size of the list.
    return 1 << (m_iFirstExponent + std::clamp(m_iDepthMapResolution.Value(), 0, s_iResolutionCount - 1));
}

void XLight::CreateShadowTexture()
{
    // The old map goes first, so a failure below leaves a null pointer, which the callers test,
    // and not a map of the former size.
    m_pDepthTexture.reset();
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Texture::StaticClass()));
    // The interface alone holds no pixels: without a texture class there is no map.
    auto *pTexture = dynamic_cast<Texture *>(pNode.get());
    if (!pTexture || pTexture->RuntimeClass() == Texture::StaticClass())
        return;
    // Ownership moves from the node pointer to the member here; on the early return above, pNode
    // still deletes the instance.
    pNode.release();
    m_pDepthTexture.reset(pTexture);
    const unsigned iSide = unsigned(ShadowMapSide());
    m_pDepthTexture->Create(iSide, iSide, 1, Image::eDepth5);
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL || !m_pDepthTexture->Activate())
        return;
    // With the comparison on, a shadow lookup yields the outcome of r <= stored depth in place of
    // the depth itself: against a stored 0.6, r = 0.4 passes and r = 0.7 fails.
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Nearest filtering compares against a single texel, with no blending between neighbours.
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    m_pDepthTexture->Deactivate();
}

void XLight::DeleteShadowTexture()
{
    // RenderShadowMap keeps an existing texture without checking its side, so a changed resolution
    // takes effect only when the texture is made again, as happens on the next use after this
    // call.
    m_pDepthTexture.reset();
}

// The result can be null, and a texture first created here holds no scene depth until
// RenderShadowMap has run.
Texture *XLight::ShadowDepthMap()
{
    if (!m_pDepthTexture)
        CreateShadowTexture();
    return m_pDepthTexture.get();
}

// No earlier state is compared: with shadows on, each call draws the scene again.
void XLight::ValidateShadowMap()
{
    if (m_bCastShadows.Value())
        RenderShadowMap();
}

// The programs are built at most once per light. A failure is remembered too, so later calls
// return false without reading the files or logging again.
bool XLight::InitDepthShaders()
{
    if (m_bDepthShadersTried)
        return m_iDepthVertexProgram && m_iDepthFragmentProgram && m_cShadowMatrixParameter;
    m_bDepthShadersTried = true;
    if (!m_pShaderContext)
        m_pShaderContext = std::make_unique<ShaderProgram::Context>();
    const CgFile cVertex(QString::fromLatin1(s_pDepthVertexFile));
    const CgFile cFragment(QString::fromLatin1(s_pDepthFragmentFile));
    m_iDepthVertexProgram = m_pShaderContext->CreateProgram(cVertex.Text(), ShaderProfile::ARBVertex);
    m_iDepthFragmentProgram = m_pShaderContext->CreateProgram(cFragment.Text(), ShaderProfile::ARBFragment);
    // The parameter is looked up only after both programs have loaded, so a set parameter stands
    // for the success of the whole chain.
    if (m_iDepthVertexProgram && m_iDepthFragmentProgram && m_pShaderContext->LoadProgram(m_iDepthVertexProgram) &&
        m_pShaderContext->LoadProgram(m_iDepthFragmentProgram))
        m_cShadowMatrixParameter = m_pShaderContext->NamedParameter(m_iDepthVertexProgram, "shadowMatrix");
    if (m_cShadowMatrixParameter)
    {
        // The uniform form of the palette: a light has no palette texture of its own.
        m_pSkinning = std::make_unique<detail::SkinningParameters>();
        detail::SetupSkinning(*m_pShaderContext, *m_pSkinning, m_iDepthVertexProgram, nullptr, nullptr);
        return true;
    }
    Kernel()->Log(QStringLiteral("XLight: the shadow depth shaders %1 and %2 cannot be used; no shadow map is rendered\n")
                      .arg(QString::fromLatin1(s_pDepthVertexFile), QString::fromLatin1(s_pDepthFragmentFile)));
    return false;
}

// Whatever can refuse the work is tested before the programs and matrices are touched. From the
// switch of render target on, the code runs straight through to the restoring at the end; a return
// added in between would leave the light's target, programs and matrices in force for later
// drawing.
void XLight::RenderShadowMap()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    kalvex::Scene *pScene = Kernel()->Scene();
    if (!pGL || !pScene)
        return;
    // An empty scene, or one that is a single point, has no extent to project: the previous
    // map and matrix stay.
    const AxisAlignedBoundingBox cBox = pScene->BoundingBox();
    if (cBox.IsEmpty())
        return;
    const Vector cCentre = (cBox.low + cBox.high) * 0.5f;
    const float fRadius = BoundingRadius(cBox, cCentre);
    // The negated comparison also turns away a NaN radius, which a plain fRadius <= 0 would let
    // through.
    if (!(fRadius > 0.0f) || !std::isfinite(fRadius))
        return;
    if (!m_pDepthTexture)
        CreateShadowTexture();
    if (!m_pDepthTexture || !InitDepthShaders())
        return;
    if (!m_pDepthTexture->SetAsRenderTarget())
        return;
    // GL writes depth values only while the depth test is enabled.
    pGL->glEnable(GL_DEPTH_TEST);

    m_pShaderContext->BindProgram(m_iDepthVertexProgram);
    m_pShaderContext->BindProgram(m_iDepthFragmentProgram);

    constexpr int iTilesPerRow = 1;
    const int iTileSize = int(m_pDepthTexture->Width()) / iTilesPerRow;
    // The preference counts in texels of the map, so a larger map gets a smaller bias: a value of
    // 2 on a 1024 map gives about 0.00195.
    const float fDepthBias = m_fDepthMapBias.Value() / float(iTileSize);

    pGL->glClear(GL_DEPTH_BUFFER_BIT);
    const Vector cDirection = Direction();

    GLint iMatrixMode = GL_MODELVIEW;
    pGL->glGetIntegerv(GL_MATRIX_MODE, &iMatrixMode);
    // DepthMapMatrix uses GL's own matrix stacks as a calculator and overwrites both current
    // matrices, so they are saved before the first call.
    pGL->glGetFloatv(GL_PROJECTION_MATRIX, m_aSavedProjection);
    pGL->glGetFloatv(GL_MODELVIEW_MATRIX, m_aSavedModelView);

    RenderDepthMap(cDirection, cCentre, fRadius, fDepthBias, iTileSize, 0, iTilesPerRow);
    // An identity model matrix makes the stored result start from world space, while the matrices
    // used for drawing start from each geometry's local space.
    Matrix cIdentity;
    cIdentity.SetIdentity();
    DepthMapMatrix(cIdentity, m_cShadowMatrix, cDirection, cCentre, fRadius, fDepthBias, 0, iTilesPerRow);

    // A full read-back and a file per map cost too much for every frame: tests only.
    if (Kernel()->IsTestModeOn())
        SaveDepthBufferImage(*pGL, QString::fromLatin1(s_pDepthImageFile), int(m_pDepthTexture->Width()));

    m_pShaderContext->UnbindProgram(ShaderProfile::ARBVertex);
    m_pShaderContext->UnbindProgram(ShaderProfile::ARBFragment);
    m_pDepthTexture->RestoreRenderTarget();
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glLoadMatrixf(m_aSavedProjection);
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glLoadMatrixf(m_aSavedModelView);
    // The matrix mode comes last because the two loads above have to change it.
    pGL->glMatrixMode(GLenum(iMatrixMode));
}

// Draws the geometries that have an active level into tile iIndex. It relies on RenderShadowMap
// having set the render target, cleared the depth and bound both programs.
void XLight::RenderDepthMap(const Vector &cDirection, const Vector &cCentre, float fRadius, float fDepthBias,
                            int iTileSize, int iIndex, int iTilesPerRow)
{
    if (Kernel()->IsTestModeOn())
        Kernel()->Log(QStringLiteral("XLight::RenderDepthMap(Dir(%1, %2, %3), Cen(%4, %5, %6)")
                          .arg(double(cDirection.x))
                          .arg(double(cDirection.y))
                          .arg(double(cDirection.z))
                          .arg(double(cCentre.x))
                          .arg(double(cCentre.y))
                          .arg(double(cCentre.z)) +
                      QStringLiteral(", radius %1, depth bias %2, tileSize %3, index %4, tilesPerRow %5\n")
                          .arg(double(fRadius))
                          .arg(double(fDepthBias))
                          .arg(iTileSize)
                          .arg(iIndex)
                          .arg(iTilesPerRow));
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    kalvex::Scene *pScene = Kernel()->Scene();
    if (!pGL || !pScene)
        return;
    // Tiles fill the map row by row: index 5 with 4 tiles per row and a tile size of 256 starts at
    // (256, 256).
    pGL->glViewport(iTileSize * (iIndex % iTilesPerRow), iTileSize * (iIndex / iTilesPerRow), iTileSize, iTileSize);

    // The high corner lies below the low one, so the box encloses nothing.
    const AxisAlignedBoundingBox cNoLimit(Vector(0.0f, 0.0f, 0.0f), Vector(-1.0f, -1.0f, -1.0f));
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
    {
        kalvex::Geometry *pGeometry = pScene->Geometry(g);
        SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
        if (!pLevel)
            continue;
        Matrix cModel;
        cModel.SetIdentity();
        if (kalvex::Transformation *pTransformation = pGeometry->Transformation())
            cModel = pTransformation->LocalToWorldMatrix();
        Matrix cMap;
        // The model matrix is part of the product, so the matrix has to be computed and set anew
        // for each geometry.
        DepthMapMatrix(cModel, cMap, cDirection, cCentre, fRadius, fDepthBias, iIndex, iTilesPerRow);
        m_pShaderContext->SetMatrixParameter(m_cShadowMatrixParameter, cMap);
        // This runs with a null palette too when the geometry has none, because program parameters
        // keep their values from one draw to the next.
        if (m_pSkinning)
            detail::ApplySkinning(*m_pShaderContext, *m_pSkinning,
                                  dynamic_cast<TransformationPalette *>(pGeometry->ChildByClass(TransformationPalette::StaticClass(), 0u)));
        if (pLevel->Renderer(0.01f))
            if (MeshRenderer *pRenderer = pLevel->Renderer(1.0f))
                pRenderer->Render(nullptr, true, nullptr, cNoLimit);
    }
}

// Overwrites the current projection and modelview matrices and leaves the modelview mode set; the
// caller must save and restore them. Without GL functions outResult stays as it was.
void XLight::DepthMapMatrix(const Matrix &cModel, Matrix &outResult, const Vector &cDirection, const Vector &cCentre,
                            float fRadius, float fDepthBias, int iIndex, int iTilesPerRow)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    // For a direction of length 1 the eye sits on the bounding sphere, on the side cDirection
    // points to.
    const Vector cEye = cCentre + cDirection * fRadius;
    // Looking straight down or up the y axis leaves (0, 1, 0) no use as the up direction.
    const bool bAlongY = std::fabs(cDirection.x) < 1e-6f && std::fabs(cDirection.z) < 1e-6f;
    const Vector cUp = bAlongY ? Vector(0.0f, 0.0f, 1.0f) : Vector(0.0f, 1.0f, 0.0f);

    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glLoadIdentity();
    gluLookAt(cEye.x, cEye.y, cEye.z, cCentre.x, cCentre.y, cCentre.z, cUp.x, cUp.y, cUp.z);
    pGL->glMultMatrixf(cModel);
    // This already holds model and view together: the model matrix was multiplied last, so GL
    // applies it to a point first.
    const Matrix cV = ReadGLMatrix(*pGL, GL_MODELVIEW_MATRIX);

    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glLoadIdentity();
    // Seen from the eye, the sphere spans depths 0 to twice the radius. For a radius of 10 the
    // view is 20 wide and high and its far plane lies at 20.
    pGL->glOrtho(-fRadius, fRadius, -fRadius, fRadius, 0.1, 2.0 * double(fRadius));
    const Matrix cP = ReadGLMatrix(*pGL, GL_PROJECTION_MATRIX);
    pGL->glMatrixMode(GL_MODELVIEW);

    // Takes clip coordinates from -1..1 to the 0..1 of texture lookups: -1 becomes 0, 0 becomes
    // 0.5 and 1 becomes 1. The offsets stand in row 3 because points are row vectors.
    Matrix cB;
    cB.SetIdentity();
    cB(0, 0) = cB(1, 1) = cB(2, 2) = 0.5f;
    cB(3, 0) = cB(3, 1) = cB(3, 2) = 0.5f;
    // Shrinks the unit square to one tile and moves it into place: index 5 with 4 tiles per row
    // scales by 0.25 and shifts by (0.25, 0.25). With one tile per row and index 0 it is the
    // identity.
    Matrix cT;
    cT.SetIdentity();
    const float fTiles = float(iTilesPerRow);
    cT(0, 0) = cT(1, 1) = 1.0f / fTiles;
    cT(3, 0) = float(iIndex % iTilesPerRow) / fTiles;
    cT(3, 1) = float(iIndex / iTilesPerRow) / fTiles;
    // Moves the depth towards the light: 0.5 with a bias of 0.002 becomes 0.498.
    Matrix cD;
    cD.SetIdentity();
    cD(3, 2) = -fDepthBias;
    // Row vectors meet the factors from left to right. The bias must follow cB, since it is
    // measured in the 0..1 depth range.
    outResult = cV * cP * cB * cT * cD;
}

} // namespace kalvex
