// The paint brush's shader programs: which files a tool's programs are built from, the values
// each batch of faces gives them, the textures on their units, and the GL state a batch needs.
#include "Pigmentstroke.h"

#include "PaintGL.h"

#include "Shadercoat/CgProgram.h"

#include "BrushStencil.h"
#include "Camera.h"
#include "CgFile.h"
#include "Geometry.h"
#include "Kernel.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "Transformation.h"
#include "ViewPort.h"
#include "render/ViewContextScope.h"

#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QOpenGLContext>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

using paintgl::CurrentGL;
using paintgl::GL;

/// The hue of a grey, which has none: the colour model's −1 in degrees.
constexpr float s_fDegreesPerHue = 359.9989929199219f;
// BatchValues multiplies the two falloff angles of the preference by this, so that they reach the
// program in the unit of the flood constants below: 66.5 becomes about 1.1606.
constexpr float s_fRadiansPerDegree = 0.017453292f;
/// The facing-angle falloff of a flood: from 66.5° over 2.5°, in radians.
constexpr float s_fFloodStartAngle = 1.1606439f;
constexpr float s_fFloodAngleRange = 0.04363323f;
/// The inverse modifier (Ctrl) of a stroke.
constexpr int s_iInverseModifier = 2;

/// The samplers of the paint programs and their units.
constexpr std::pair<const char *, int> s_aSamplers[] = {
    {"dabImage", Pigmentstroke::tuDab},           {"tileImage", Pigmentstroke::tuTile},
    {"stencilImage", Pigmentstroke::tuStencil},   {"depthImage", Pigmentstroke::tuDepth},
    {"snapshotImage", Pigmentstroke::tuSnapshot}, {"falloffLookup", Pigmentstroke::tuFalloff}};

// The length of the list becomes the count that Send passes on, so it has to match the size of the
// parameter in the shader. bVertex routes the value to the vertex program; by default it goes to
// the paint program.
Pigmentstroke::ProgramValue Value(const char *pName, std::initializer_list<float> aValues, bool bVertex = false)
{
    return {pName, std::vector<float>(aValues), bVertex};
}

// The sixteen floats go out in the order the matrix stores them, without a transpose.
Pigmentstroke::ProgramValue Value(const char *pName, const Matrix &cMatrix, bool bVertex = false)
{
    const float *p = cMatrix;
    return {pName, std::vector<float>(p, p + 16), bVertex};
}

/// The file's text with its includes expanded; empty when it cannot be read.
QByteArray ShaderText(const QString &sFile)
{
    const QString sDataFolder = Kernel()->DataDirectory();
    // Only a relative name is looked up in the data folder. An absolute name, or any name while
    // the data folder is empty, is used as it stands.
    const QString sPath = QDir::isRelativePath(sFile) && !sDataFolder.isEmpty() ? QDir(sDataFolder).filePath(sFile) : sFile;
    const CgFile cFile(sPath);
    // The text belongs to the local cFile, so the result has to be a deep copy.
    return cFile.Text() ? QByteArray(cFile.Text()) : QByteArray();
}

// Works on the texture bound to the active unit. Border and wrap mode are stored in the texture
// object, not in the unit, so they stay with the texture after it is unbound; the caller has to
// activate the right unit first.
void SetTextureBorder(GL &cGL, const float *pBorder, GLint iWrap)
{
    cGL.glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, pBorder);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, iWrap);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, iWrap);
}

void SetLinearFilters(GL &cGL)
{
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// OpenGL keeps two selectors: one for texture binds and texture matrices, one for the coordinate
// arrays of the client. Moving them together keeps a later glTexCoordPointer on the same unit as
// the bind before it.
void ActivateUnit(GL &cGL, int iUnit)
{
    cGL.glActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
    cGL.glClientActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
}

void BindTexture(GL &cGL, const Texture *pTexture)
{
    cGL.glBindTexture(GL_TEXTURE_2D, pTexture ? GLuint(pTexture->OpenGLName()) : 0u);
}

constexpr float s_aClearBorder[4] = {0.0f, 0.0f, 0.0f, 0.0f};
// Used for mask mode 2, where a lookup outside an untiled stencil has to read 1 instead of 0.
// Under GL_REPEAT the border is never reached.
constexpr float s_aWhiteBorder[4] = {1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

void Pigmentstroke::LoadPrograms()
{
    // The brush paints with the view's context current: its programs are built there.
    const detail::ViewContextScope cContext;
    EnsurePrograms();
}

// Rebuilds when nothing was built yet, when the context differs, or when either shader name has
// changed. Failed builds count as builds too, so a broken shader is not compiled again for every
// batch, but only after a change of name or context.
void Pigmentstroke::EnsurePrograms()
{
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    if (!pCurrent)
        return;
    // A program is bound through the program pipeline of the context that built it, and
    // pipelines are not shared between contexts: programs built while another context was
    // current (a tool chosen while the window composed its widgets) would bind nothing here,
    // and the dabs would be drawn without them. They are built again for this context.
    if (m_iProgramBuilds > 0 && m_pProgramContext == pCurrent && m_sShaderFileName.Value() == m_sLoadedShaderName &&
        m_sShaderSecondaryName.Value() == m_sLoadedSecondaryName)
        return;
    BuildPrograms();
}

void Pigmentstroke::BuildPrograms()
{
    ++m_iProgramBuilds;
    m_pProgramContext = QOpenGLContext::currentContext();
    m_sLoadedShaderName = m_sShaderFileName.Value();
    m_sLoadedSecondaryName = m_sShaderSecondaryName.Value();
    // New objects replace the old pair before any file is read, so a failed build cannot leave the
    // previous tool's programs in use.
    m_pVertexProgram = std::make_unique<CgProgram>();
    m_pPaintProgram = std::make_unique<CgProgram>();

    // Failures are gathered instead of ending the build at the first one, so that a single run
    // logs the problems of both programs.
    QStringList aFailures;
    auto Build = [&](CgProgram &cProgram, const QString &sFiles, const QByteArray &aText, ShaderProfile eProfile) {
        cProgram.CreateFromSource(aText.constData(), eProfile, QString());
        if (cProgram.Program())
            return;
        const ShaderProgram::Context *pLayer = CgProgram::cgContext();
        const QString sListing = pLayer ? pLayer->LastListing() : QString();
        Kernel()->Log(QStringLiteral("Cg error: '%1'").arg(sListing));
        Kernel()->Log(QStringLiteral("\nPigmentstroke: the program of %1 was not built\n").arg(sFiles));
        aFailures << sFiles;
    };
    // An empty file counts as unreadable. The callers skip Build for an empty text, so a file that
    // failed here is not reported a second time as a failed build.
    auto Read = [&](const QString &sFile) {
        const QByteArray aText = ShaderText(sFile);
        if (aText.isEmpty())
        {
            Kernel()->Log(QStringLiteral("Pigmentstroke: cannot read the shader file %1\n").arg(sFile));
            aFailures << sFile;
        }
        return aText;
    };

    const QString sVertexFile = QString::fromLatin1(s_pVertexProgramFile);
    const QByteArray aVertexText = Read(sVertexFile);
    if (!aVertexText.isEmpty())
        Build(*m_pVertexProgram, sVertexFile, aVertexText, ShaderProfile::GLSLVertex);

    // An effect program is the main file followed by the effect's kernel. With the paint
    // buffer on, an effect tool paints plain paint and has no effect name: it takes the main
    // file alone, with the paint colour.
    const QString sMainFile = QString::fromLatin1(s_pPaintProgramFile).arg(m_sLoadedShaderName);
    // A secondary name of blanks alone counts as no effect.
    const QString sSecondary = m_sLoadedSecondaryName.trimmed();
    const QByteArray aMainText = Read(sMainFile);
    if (!sSecondary.isEmpty())
    {
        const QString sEffectFile = QString::fromLatin1(s_pEffectProgramFile).arg(sSecondary).trimmed();
        Kernel()->Log(QStringLiteral("Loading cgFiles %1 and %2\n").arg(sMainFile, sEffectFile));
        const QByteArray aEffectText = Read(sEffectFile);
        // Neither half is compiled without the other. The line break between them keeps a last
        // line of the main file that has no newline, such as a comment or a directive, from
        // swallowing the first line of the kernel.
        if (!aMainText.isEmpty() && !aEffectText.isEmpty())
            Build(*m_pPaintProgram, sMainFile + QStringLiteral(" and ") + sEffectFile, aMainText + '\n' + aEffectText,
                  ShaderProfile::GLSLFragment);
    }
    else if (!aMainText.isEmpty())
        Build(*m_pPaintProgram, sMainFile, aMainText, ShaderProfile::GLSLFragment);

    // Past this check both programs exist: each path above either built its program or added a
    // failure.
    if (!aFailures.isEmpty())
    {
        Kernel()->SetStatus(Kernel::stError, tr("The paint tool cannot paint: its shader programs could not be built. "
                                                "See the log for details."));
        return;
    }
    // The samplers read the units the batch state binds.
    GL *pGL = CurrentGL();
    const GLuint iProgram = GLuint(m_pPaintProgram->Program());
    for (const auto &[pName, iUnit] : s_aSamplers)
    {
        // The location is -1 for a sampler that this program does not declare or that was
        // optimised away, which is normal, as tools use different samplers. The unit numbers are
        // state of the program object, so setting them once per build is enough.
        const GLint iLocation = pGL->glGetUniformLocation(iProgram, pName);
        if (iLocation >= 0)
            pGL->glProgramUniform1i(iProgram, iLocation, iUnit);
    }
}

bool Pigmentstroke::ProgramsUsable() const
{
    return m_pVertexProgram && m_pVertexProgram->Program() && m_pPaintProgram && m_pPaintProgram->Program() &&
           m_pProgramContext == QOpenGLContext::currentContext();
}

// Later cases override earlier ones. A clone with a stencil enabled gives 5, because the first
// block leaves sources out; a flood through an inverted stencil first gets 1 or 4 and ends at 7.
int Pigmentstroke::ShaderMode() const
{
    int iMode = 0;
    const bool bSource = m_eToolKind == tkClone || m_eToolKind == tkBlur;
    if (m_pStencil && m_bStencil && !bSource)
    {
        const bool bInverted = IsMaskInverted(mtStencil);
        if (m_iToolID == toolProjection)
            iMode = bInverted ? 4 : 3;
        else
            iMode = bInverted ? 1 : 2;
    }
    // The presence of the variable counts, not its value: set to 0 it still selects 3.
    if (bSource)
        iMode = qEnvironmentVariableIsSet("KALVEX_OLD_CLONE") ? 3 : 5;
    if (m_pOpacityTexture)
        iMode = 7;
    if (m_bFlooding)
        iMode = 7;
    return iMode;
}

// The share of the maximum strength, scaled by the stamp mask's factor and the strength of the
// dab. Strength 50 of 100 with a mask factor of 0.5 and a dab strength of 0.8 gives 0.5 × 0.5 ×
// 0.8 = 0.2. A maximum of zero gives 0 instead of a division by zero.
float Pigmentstroke::BatchStrength() const
{
    const float fMaximum = m_fMaxBrushStrength.Value();
    float s = fMaximum != 0.0f ? BrushStrength() / fMaximum : 0.0f;
    if (m_bStamp)
        s *= MaskFactor(mtStamp);
    return s * m_fDabStrength;
}

// Maps -10 to 10 onto a multiplier that is 1 at zero: the positive side runs up to 11, the
// negative side down to 0. The inverse flips the sign, not the factor: 5 gives 6, and inverted 1 -
// 0.1 × 5 = 0.5.
float Pigmentstroke::ContrastFactor(float fContrast, bool bInverse)
{
    float c = std::clamp(fContrast, -10.0f, 10.0f);
    if (bInverse)
        c = -c;
    return c < 0.0f ? 1.0f - 0.1f * std::fabs(c) : c + 1.0f;
}

float Pigmentstroke::HueInDegrees(const Color &cColour)
{
    // QColor::fromRgbF expects components from 0 to 1, while a paint colour may lie outside them;
    // non-finite components become 0.
    auto Unit = [](float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f; };
    const QColor cQt = QColor::fromRgbF(Unit(cColour.r), Unit(cColour.g), Unit(cColour.b), 1.0f);
    return float(cQt.hsvHueF()) * s_fDegreesPerHue;
}

// The values stand column after column: x becomes 2x - 1, y becomes 1 - 2y, z becomes 2z. AddEntry
// stores (u, 1 - v, 0.5), so the two flips of v cancel: u = v = 0.25 is stored as (0.25, 0.75,
// 0.5) and lands at (-0.5, -0.5, 1), inside the clip volume.
Matrix Pigmentstroke::UVSpaceMatrix()
{
    Matrix cMatrix;
    const float aValues[16] = {2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 2, 0, -1, 1, 0, 1};
    std::copy(aValues, aValues + 16, static_cast<float *>(cMatrix));
    return cMatrix;
}

// The values sent once per preparation of the GL state; BatchValues holds those sent for every
// batch. It reads m_bViewDepth, so PrepareBatchState has to set that flag first.
Pigmentstroke::ProgramValues Pigmentstroke::PreparedValues() const
{
    const bool bInverse = int(CurrentModifier()) == s_iInverseModifier;
    ProgramValues aValues;
    aValues.push_back(Value("modifier", {bInverse ? 1.0f : 0.0f}));
    const int iMode = ShaderMode();
    if (m_eToolKind != tkEffect)
    {
        Matrix cCamera;
        cCamera.SetIdentity();
        if (const Camera *pCamera = m_pActiveCamera.Value())
            cCamera = pCamera->Matrix(true);
        aValues.push_back(Value("cameraMatrix", cCamera));
    }
    // Without the view's depth the depth unit holds nothing and reads 0: a tolerance of the
    // whole depth range lets every point count as seen instead of none.
    aValues.push_back(Value("depthTolerance", {m_bViewDepth ? m_fDepthTolerance : 1.0f}));
    aValues.push_back(Value("dryMode", {m_eToolKind == tkDryBrush ? (bInverse ? 2.0f : 1.0f) : 0.0f}));
    aValues.push_back(Value("maskMode", {float(iMode)}));
    return aValues;
}

Pigmentstroke::ProgramValues Pigmentstroke::BatchValues() const
{
    ProgramValues aValues;
    const float s = BatchStrength();
    const Color cPaint = m_cPaintColor.Value();
    // The batch strength travels in the last element of the effect matrix for effect tools, and in
    // the alpha of the colour for the others.
    if (m_eToolKind == tkEffect)
    {
        const float E = m_fExposure.Value();
        const float H = HueInDegrees(cPaint);
        const float C = ContrastFactor(m_fContrast.Value(), int(CurrentModifier()) == s_iInverseModifier);
        const float S = m_fHueShift.Value();
        // Rows (E, H, C, S), (H, 0, 0, 0), (C, 0, 0, 0), (S, 0, 0, s), column after column.
        aValues.push_back(Value("effectsParameters", {E, H, C, S, H, 0, 0, 0, C, 0, 0, 0, S, 0, 0, s}));
    }
    else
        aValues.push_back(Value("color", {cPaint.r, cPaint.g, cPaint.b, s}));
    aValues.push_back(Value("stampCenter", {m_vWorldCenter.x, m_vWorldCenter.y, m_vWorldCenter.z}));
    // During a flood this is no radius but a negative marker that Flood sets: -1, or -2 with an
    // opacity texture.
    aValues.push_back(Value("stampSize", {m_fLocalRadius}));
    aValues.push_back(Value("averagePlane", {m_fPlaneOffset}));
    // Tester adds to this sum for the dry brush only, weighting each normal by its closeness to
    // the dab's centre. Normalising removes the total weight and leaves the direction.
    const Vector vNormal = m_vNormalSum.Normalized();
    aValues.push_back(Value("averageNormal", {vNormal.x, vNormal.y, vNormal.z}));
    if (m_bFlooding)
    {
        aValues.push_back(Value("isFalloffFacingAngleOn", {1.0f}));
        aValues.push_back(Value("falloffStartAngle", {s_fFloodStartAngle}));
        aValues.push_back(Value("falloffAngleRange", {s_fFloodAngleRange}));
    }
    else
    {
        const CheckableFloatArray &cAngles = m_cFalloffBasedOnFacingAngle.Value();
        aValues.push_back(Value("isFalloffFacingAngleOn", {UsesFalloffBasedOnFacingAngle() ? 1.0f : 0.0f}));
        aValues.push_back(Value("falloffStartAngle", {cAngles.Value(0) * s_fRadiansPerDegree}));
        aValues.push_back(Value("falloffAngleRange", {cAngles.Value(1) * s_fRadiansPerDegree}));
    }
    if (ViewPort *pView = Kernel()->ViewPort())
    {
        const int iWidth = pView->Width();
        const int iHeight = pView->Height();
        // One and a half pixels as a fraction of the view: a width of 1000 gives 0.0015. For a
        // view without a size nothing is sent, and the program keeps the values it had.
        if (iWidth > 0 && iHeight > 0)
        {
            aValues.push_back(Value("screenWidthInverse", {1.5f / float(iWidth)}));
            aValues.push_back(Value("screenHeightInverse", {1.5f / float(iHeight)}));
        }
    }
    aValues.push_back(Value("modelViewProj", UVSpaceMatrix(), true));
    Vector vForward(0.0f, 0.0f, 1.0f);
    if (const Camera *pCamera = m_pActiveCamera.Value())
        vForward = pCamera->Forward();
    const Geometry *pGeometry = m_pCurrentLevel ? m_pCurrentLevel->Geometry() : nullptr;
    // The fourth component 0 transforms a direction, without the translation. The camera direction
    // has to be in local space, because the normals in m_aNormals are stored as the mesh has them.
    if (const Transformation *pTransformation = pGeometry ? pGeometry->Transformation() : nullptr)
        vForward = pTransformation->TransformToLocal(vForward, 0.0f);
    aValues.push_back(Value("cameraDir", {vForward.x, vForward.y, vForward.z}, true));
    return aValues;
}

namespace {

void Send(const Pigmentstroke::ProgramValues &aValues, const CgProgram *pVertex, const CgProgram *pPaint)
{
    ShaderProgram::Context *pLayer = CgProgram::cgContext();
    if (!pLayer)
        return;
    for (const Pigmentstroke::ProgramValue &cValue : aValues)
    {
        const CgProgram *pProgram = cValue.m_bVertex ? pVertex : pPaint;
        // A program that is missing or failed to build drops its own values only; those for the
        // other one still go out.
        if (!pProgram || !pProgram->Program())
            continue;
        const ShaderParameter cParameter = pLayer->NamedParameter(pProgram->Program(), cValue.m_pName);
        pLayer->SetParameterValues(cParameter, cValue.m_aValues.data(), int(cValue.m_aValues.size()));
    }
}

} // namespace

// The order matters: uniform values are lost when a program is rebuilt, so the programs are
// ensured first and the prepared values sent afterwards. SetBatchParameters then adds what changes
// from batch to batch.
void Pigmentstroke::PrepareBatchState()
{
    GL *pGL = CurrentGL();
    if (!pGL)
        return;
    EnsurePrograms();
    // Building the lookup binds its new texture on the active unit: it is built before any
    // unit is bound, so that it never takes the place of another unit's texture.
    const bool bFalloffLookup = UsesFalloffBasedOnFacingAngle() || m_bFlooding;
    if (bFalloffLookup && !FalloffLookupTexture())
        RebuildFalloffLookup();
    ViewPort *pView = Kernel()->ViewPort();
    Texture *pViewDepth = pView ? pView->ViewPortState().m_pDepth : nullptr;
    m_bViewDepth = pViewDepth != nullptr;
    // Saved by the first preparation only; a repeated one would replace the view's viewport with
    // whatever the painting has set since.
    if (!m_bGLSetUp)
        pGL->glGetIntegerv(GL_VIEWPORT, m_aSavedViewport);
    pGL->glDisable(GL_BLEND);
    pGL->glDisable(GL_DEPTH_TEST);
    pGL->glDisable(GL_LIGHTING);
    // Mirrored UV shells wind the other way round, so culling would drop their faces. A depth test
    // would be no use either, as all tile positions share one z.
    pGL->glDisable(GL_CULL_FACE);
    pGL->glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
    // A program made current with glUseProgram takes precedence over a bound pipeline, so one left
    // over from other drawing would hide the programs bound below.
    pGL->glUseProgram(0);
    if (ProgramsUsable())
    {
        m_pVertexProgram->Bind();
        m_pPaintProgram->Bind();
    }
    Send(PreparedValues(), m_pVertexProgram.get(), m_pPaintProgram.get());
    const int iMode = ShaderMode();

    ActivateUnit(*pGL, tuDab);
    pGL->glEnable(GL_TEXTURE_2D);
    pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    pGL->glMatrixMode(GL_TEXTURE);
    pGL->glLoadIdentity();
    // The opacity texture takes the dab unit whenever there is one, even if a dab texture exists
    // too.
    if (DabTexture() && !m_pOpacityTexture)
        BindTexture(*pGL, DabTexture());
    else if (m_pOpacityTexture)
    {
        BindTexture(*pGL, m_pOpacityTexture);
        SetTextureBorder(*pGL, s_aClearBorder, GL_CLAMP_TO_BORDER);
    }
    else
        BindTexture(*pGL, nullptr);

    ActivateUnit(*pGL, tuStencil);
    if (m_eToolKind == tkClone || m_eToolKind == tkBlur)
    {
        BindTexture(*pGL, m_pSourceStencil ? m_pSourceStencil->getTexture() : nullptr);
        pGL->glMatrixMode(GL_TEXTURE);
        pGL->glLoadIdentity();
        SetTextureBorder(*pGL, s_aClearBorder, GL_REPEAT);
    }
    else if (m_pStencil && m_bStencil)
    {
        pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        BindTexture(*pGL, m_pStencil->getTexture());
        SetLinearFilters(*pGL);
        SetTextureBorder(*pGL, iMode == 2 ? s_aWhiteBorder : s_aClearBorder,
                         IsMaskTiled(mtStencil) ? GL_REPEAT : GL_CLAMP_TO_BORDER);
    }

    ActivateUnit(*pGL, tuDepth);
    // Without a view depth this binds no texture, the case for which PreparedValues widens the
    // tolerance to 1.
    BindTexture(*pGL, pViewDepth);
    SetTextureBorder(*pGL, s_aClearBorder, GL_CLAMP_TO_BORDER);
    SetLinearFilters(*pGL);

    if (bFalloffLookup)
    {
        ActivateUnit(*pGL, tuFalloff);
        BindTexture(*pGL, FalloffLookupTexture());
    }

    // The dab unit is left active, so that texture calls made after this do not change the
    // stencil, depth or falloff bindings.
    ActivateUnit(*pGL, tuDab);
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glLoadIdentity();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glLoadIdentity();
    m_bGLSetUp = true;
    m_bGLNeedsSetUp = false;
}

// The arrays are handed over as plain pointers that OpenGL reads only at the draw call. The dab
// buffers must therefore not grow or be reset between this call and the draw.
void Pigmentstroke::SetBatchParameters()
{
    GL *pGL = CurrentGL();
    if (!pGL)
        return;
    Send(BatchValues(), m_pVertexProgram.get(), m_pPaintProgram.get());

    // Client-side arrays: no buffer object may be bound to the array target.
    pGL->glBindBuffer(GL_ARRAY_BUFFER, 0);
    auto Coordinates = [&](int iUnit, const void *pData, int iSize) {
        ActivateUnit(*pGL, iUnit);
        // A unit without data has its array switched off; otherwise the draw would still read
        // through the pointer of an earlier batch.
        if (!pData)
        {
            pGL->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            return;
        }
        pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        pGL->glTexCoordPointer(iSize, GL_FLOAT, 0, pData);
    };
    const TC *pStamp = m_aStampCoordinates.ItemCount() ? &m_aStampCoordinates[0] : nullptr;
    const TC *pStencil = m_aStencilCoordinates.ItemCount() ? &m_aStencilCoordinates[0] : nullptr;
    // An opacity texture on the dab unit is looked up with the stencil coordinates, a plain dab
    // texture with the stamp's. With neither, the array is off.
    if (DabTexture())
        Coordinates(tuDab, m_pOpacityTexture ? pStencil : pStamp, 2);
    else
        Coordinates(tuDab, m_pOpacityTexture ? pStencil : nullptr, 2);
    const bool bSource = m_eToolKind == tkClone || m_eToolKind == tkBlur;
    const bool bStencil = m_pStencil && m_bStencil && !bSource;
    Coordinates(tuStencil, bSource || bStencil ? pStencil : nullptr, 2);
    // Coordinates has left the stencil unit active, even where it returned early, so the border
    // goes to the stencil's texture.
    if (bStencil)
        SetTextureBorder(*pGL, ShaderMode() == 2 ? s_aWhiteBorder : s_aClearBorder,
                         IsMaskTiled(mtStencil) ? GL_REPEAT : GL_CLAMP_TO_BORDER);
    // This unit carries world positions of three floats in place of texture coordinates.
    Coordinates(tuDepth, m_aWorldPositions.ItemCount() ? &m_aWorldPositions[0] : nullptr, 3);
    Coordinates(tuTile, m_aTexCoordinates.ItemCount() ? &m_aTexCoordinates[0] : nullptr, 2);

    ActivateUnit(*pGL, tuDab);
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glLoadIdentity();
    pGL->glMatrixMode(GL_MODELVIEW);
    // The fixed-function matrix matches the modelViewProj value sent to the vertex program, so
    // both paths place the vertices alike.
    pGL->glLoadMatrixf(UVSpaceMatrix());
    pGL->glMatrixMode(GL_TEXTURE);
    pGL->glLoadIdentity();
    SetTextureBorder(*pGL, s_aClearBorder, GL_CLAMP_TO_BORDER);
    SetLinearFilters(*pGL);

    pGL->glEnableClientState(GL_VERTEX_ARRAY);
    // A stride of 0 means tightly packed, so a Vector has to stay exactly three floats.
    pGL->glVertexPointer(3, GL_FLOAT, 0, m_aTilePositions.ItemCount() ? &m_aTilePositions[0] : nullptr);
    pGL->glEnableClientState(GL_NORMAL_ARRAY);
    pGL->glNormalPointer(GL_FLOAT, 0, m_aNormals.ItemCount() ? &m_aNormals[0] : nullptr);
    if (m_pVertexProgram)
        m_pVertexProgram->Bind();
}

} // namespace kalvex
