/*
 * Blends two layer slots and a paint buffer into a texture with one full-screen draw. The setters
 * write their values straight into the fragment program and record texture names on the side, so a
 * pass can tell when a sampler names its own target. Building the programs clears all of that
 * state, so a change of buffer mode has to come before the slots, blend mode and layer count are
 * set. Mix sizes the target and checks that both programs exist; DrawPass then swaps in a copy
 * where needed, draws, and restores the texture, framebuffer and viewport state it changed.
 */
#include "TextureSetMixer.h"

#include "MixerShaderText.h"

#include "CurrentGLFunctions.h"
#include "Error.h"
#include "Kernel.h"
#include "ScratchCopy.h"
#include "ShaderProgramContext.h"
#include "Shadercoat/FullScreenPass.h"
#include "Texture.h"

#include <QtCore/QCoreApplication>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {

namespace {

using GL = QOpenGLFunctions_4_5_Compatibility;

// The blend modes by index; the index is what layers store as their blend mode.
constexpr const char *s_aBlendModeNames[TextureSetMixer::s_iBlendModeCount] = {
    QT_TRANSLATE_NOOP("TextureSetMixer", "Normal"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Dissolve"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Darken"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Multiply"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Color Burn"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Linear Burn"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Darker Color"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Lighten"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Screen"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Color Dodge"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Linear Dodge (Add)"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Lighter Color"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Overlay"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Soft Light"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Hard Light"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Vivid Light"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Linear Light"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Pin Light"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Hard Mix"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Difference"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Exclusion"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Subtract"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Divide"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Hue"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Saturation"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Color"),
    QT_TRANSLATE_NOOP("TextureSetMixer", "Luminosity")};

// Both programs are compiled from the same assembled text; this entry name is handed over for the
// vertex stage.
constexpr const char *s_pVertexEntry = "MixerVertexShader";

// The smallest power of two not below the value (1 for 0).
unsigned PowerOfTwoAtLeast(unsigned iValue)
{
    unsigned iPower = 1;
    // 1000 gives 1024 and 1024 stays 1024. The second condition stops at 2^31: one more shift
    // would make the power 0, and the loop would never end for larger values.
    while (iPower < iValue && iPower < 0x80000000u)
        iPower <<= 1;
    return iPower;
}

// The texture bound to each of the units, so that a pass leaves them as it found them.
class TextureUnitBindings
{
public:
    // Has to be constructed before the pass sets its own textures, or it would record those
    // instead of the caller's. GL reports the 2D binding of the active unit alone, hence the
    // switching from unit to unit.
    TextureUnitBindings(GL &cGL, const std::array<ShaderParameter, 5> &aSamplers) : m_cGL(cGL)
    {
        m_cGL.glGetIntegerv(GL_ACTIVE_TEXTURE, &m_iActive);
        for (size_t i = 0; i < aSamplers.size(); ++i)
        {
            m_aUnits[i] = aSamplers[i].m_iTextureUnit;
            // A sampler with a negative unit has no binding to save; the destructor skips it by
            // the same test.
            if (m_aUnits[i] < 0)
                continue;
            m_cGL.glActiveTexture(GLenum(GL_TEXTURE0 + m_aUnits[i]));
            m_cGL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_aBound[i]);
        }
        // The queries moved the active unit, so it is put back here already and construction
        // leaves no trace.
        m_cGL.glActiveTexture(GLenum(m_iActive));
    }
    // Needs the same context current as the constructor, since the saved names and units mean
    // nothing in another one.
    ~TextureUnitBindings()
    {
        for (size_t i = 0; i < m_aUnits.size(); ++i)
            if (m_aUnits[i] >= 0)
            {
                m_cGL.glActiveTexture(GLenum(GL_TEXTURE0 + m_aUnits[i]));
                m_cGL.glBindTexture(GL_TEXTURE_2D, GLuint(m_aBound[i]));
            }
        m_cGL.glActiveTexture(GLenum(m_iActive));
    }
    TextureUnitBindings(const TextureUnitBindings &) = delete;
    TextureUnitBindings &operator=(const TextureUnitBindings &) = delete;

private:
    GL &m_cGL;
    GLint m_iActive = GL_TEXTURE0;
    // Parallel arrays: m_aBound[i] is the texture found on unit m_aUnits[i].
    std::array<GLint, 5> m_aUnits{};
    std::array<GLint, 5> m_aBound{};
};

} // namespace

TextureSetMixer::TextureSetMixer() = default;

TextureSetMixer::~TextureSetMixer() = default;

// A count of 0 or 1 gives a single object from plain new, while 2 or more give an array from
// new[], so the owner must release the result with the matching form of delete.
Node *TextureSetMixer::CreateInstances(unsigned iCount)
{
    if (iCount < 2)
    {
        TextureSetMixer *pMixer = new TextureSetMixer();
        pMixer->Initialize();
        return pMixer;
    }
    TextureSetMixer *pMixers = new TextureSetMixer[iCount];
    for (unsigned i = 0; i < iCount; ++i)
        pMixers[i].Initialize();
    return pMixers;
}

unsigned TextureSetMixer::BlendModeCount() const
{
    return s_iBlendModeCount;
}

// A mode outside the table has no name: empty rather than a read past the table.
QString TextureSetMixer::BlendModeDisplayName(int iMode)
{
    if (iMode < 0 || unsigned(iMode) >= s_iBlendModeCount)
        return QString();
    // The context string must equal the one in the QT_TRANSLATE_NOOP entries, or the translation
    // is not found.
    return QCoreApplication::translate("TextureSetMixer", s_aBlendModeNames[size_t(iMode)]);
}

QString TextureSetMixer::BlendModeName(int iMode)
{
    if (iMode < 0 || unsigned(iMode) >= s_iBlendModeCount)
        return QString();
    // Taken from the table untranslated, so the name stays the same in whatever language the
    // interface runs.
    return QString::fromLatin1(s_aBlendModeNames[size_t(iMode)]);
}

void TextureSetMixer::SetBlendMode(int iMode)
{
    // The sign is tested first because -1 cast to unsigned would be a huge number. The throw comes
    // before any program is built or changed.
    if (iMode < 0 || unsigned(iMode) >= s_iBlendModeCount)
        throw new Error(QStringLiteral("invalid blend mode"), Error::ecGeneral, "TextureSetMixer::SetBlendMode",
                        "TextureSetMixer", 0);
    EnsurePrograms();
    if (ShaderProgram::Context *pLayer = CgProgram::cgContext())
        pLayer->SetParameter(m_aParameters[pMode], iMode);
}

void TextureSetMixer::SetLayerCount(unsigned iCount)
{
    EnsurePrograms();
    m_pFragmentProgram->SetIntegerParameter(QStringLiteral("iLayerCount"), iCount);
}

void TextureSetMixer::SetLayerData(unsigned iLayer, int iColorTexture, float fOpacity, int iMaskTexture,
                                   float fMaskOpacity)
{
    if (iLayer > 1)
        return;
    EnsurePrograms();
    ShaderProgram::Context *pLayer = CgProgram::cgContext();
    if (!pLayer)
        return;
    // The enum keeps the two slots of each parameter next to each other, so adding the slot index
    // selects the right one: pMask0 + 1 is pMask1. Reordering the enum would break this.
    const int i = int(iLayer);
    SetTexture(Parameter(pSource0 + i), iColorTexture);
    // Without a texture the slot samples no colour of its own: it covers nothing.
    pLayer->SetParameter(m_aParameters[pTransparency0 + i], iColorTexture > 0 ? fOpacity : 0.0f);
    SetTexture(Parameter(pMask0 + i), iMaskTexture);
    pLayer->SetParameter(m_aParameters[pMaskTransparency0 + i], fMaskOpacity);
    // The flag, not the mask's opacity, tells the shader whether there is a mask; the opacity is
    // set even when the mask texture is 0.
    pLayer->SetParameter(m_aParameters[pUseMask0 + i], iMaskTexture > 0 ? 1 : 0);
}

void TextureSetMixer::SetPaintBuffer(int iTexture, int iMode)
{
    EnsurePrograms();
    SetTexture(pBuffer, iTexture);
    if (ShaderProgram::Context *pLayer = CgProgram::cgContext())
        pLayer->SetParameter(m_aParameters[pBufferMode], iMode);
}

void TextureSetMixer::SetBufferMode(int iBufferBlendMode, const float *pParameters)
{
    if (iBufferBlendMode != m_iBufferBlendMode || !m_pFragmentProgram)
    {
        // Stored before the build, because BuildPrograms reads this member to assemble the shader
        // text.
        m_iBufferBlendMode = iBufferBlendMode;
        BuildPrograms();
    }
    ShaderProgram::Context *pLayer = CgProgram::cgContext();
    if (!pLayer)
        return;
    pLayer->SetParameter(m_aParameters[pBufferBlendMode], iBufferBlendMode);
    // With a null pointer the program keeps the sixteen values it already has.
    if (pParameters)
        pLayer->SetParameterValues(m_aParameters[pBlendModeParameters], pParameters, 16);
}

ShaderProgram::ProgramHandle TextureSetMixer::FragmentProgram() const
{
    return m_pFragmentProgram ? m_pFragmentProgram->Program() : 0;
}

void TextureSetMixer::EnsurePrograms()
{
    // Programs bind through a program pipeline of the context that built them, and pipelines
    // are not shared between contexts: programs built in another context (one that has ended,
    // as the view of a window that closed, or the one the window composes its widgets with)
    // would bind nothing here. The mixer, made once per process, builds them anew in the
    // current one.
    if (!m_pFragmentProgram ||
        (m_pFragmentProgram->Program() && m_pFragmentProgram->BuiltIn() != QOpenGLContext::currentContext()))
        BuildPrograms();
}

// The program objects exist even after a failed build, so their handles have to be tested as well
// as the pointers.
bool TextureSetMixer::ProgramsBuilt() const
{
    return m_pFragmentProgram && m_pFragmentProgram->Program() && m_pVertexProgram &&
           m_pVertexProgram->Program();
}

void TextureSetMixer::BuildPrograms()
{
    // Counted before anything can fail, so failed builds are included.
    ++m_iProgramBuilds;
    m_pFragmentProgram.reset();
    m_pVertexProgram.reset();
    // The looked-up parameters belong to the program just deleted, and the recorded textures were
    // set on it; neither may outlive it.
    m_aParameters.fill(ShaderParameter());
    m_aTextures.fill(0);

    const MixerShaderText cText = AssembleMixerShaderText(Kernel()->DataDirectory(), m_iBufferBlendMode);
    // Created before the check for unreadable files: EnsurePrograms then finds an object with
    // handle 0 and does not build, and log, again on every call.
    m_pFragmentProgram = std::make_unique<CgProgram>();
    m_pVertexProgram = std::make_unique<CgProgram>();
    if (!cText.m_aUnreadable.isEmpty())
    {
        // An incomplete text would only add a compiler message that hides the cause.
        Kernel()->Log(QStringLiteral("TextureSetMixer: cannot read the shader file %1; the layer mixer draws nothing\n")
                          .arg(cText.m_aUnreadable.join(QStringLiteral(", "))));
        return;
    }
    m_pFragmentProgram->CreateFromSource(cText.m_aText.constData(), ShaderProfile::GLSLFragment, QString());
    ShaderProgram::Context *pLayer = CgProgram::cgContext();
    if (pLayer && m_pFragmentProgram->Program())
    {
        const ShaderProgram::ProgramHandle iProgram = m_pFragmentProgram->Program();
        auto Named = [&](const QString &sName) { return pLayer->NamedParameter(iProgram, sName.toLatin1().constData()); };
        for (int i = 0; i < 2; ++i)
        {
            // For i = 1 this looks up "aSource[1]" and stores it at pSource0 + 1, which is
            // pSource1.
            m_aParameters[pSource0 + i] = Named(QStringLiteral("aSource[%1]").arg(i));
            m_aParameters[pTransparency0 + i] = Named(QStringLiteral("aTransparency[%1]").arg(i));
            m_aParameters[pMask0 + i] = Named(QStringLiteral("aMask[%1]").arg(i));
            m_aParameters[pMaskTransparency0 + i] = Named(QStringLiteral("aMaskTransparency[%1]").arg(i));
            m_aParameters[pUseMask0 + i] = Named(QStringLiteral("bUseMask[%1]").arg(i));
        }
        m_aParameters[pMode] = Named(QStringLiteral("eMode"));
        m_aParameters[pBuffer] = Named(QStringLiteral("cBuffer"));
        m_aParameters[pBufferMode] = Named(QStringLiteral("eBufferMode"));
        m_aParameters[pBufferBlendMode] = Named(QStringLiteral("eBufferBlendMode"));
        m_aParameters[pBlendModeParameters] = Named(QStringLiteral("mBlendModeParameters"));
    }
    // A fresh program starts without a paint buffer. The call runs EnsurePrograms again, which
    // does not recurse because the fragment program object is already in place. It has to follow
    // the lookups above, as it sets two of those parameters.
    SetPaintBuffer(0, -1);
    m_pVertexProgram->CreateFromSource(cText.m_aText.constData(), ShaderProfile::GLSLVertex,
                                       QString::fromLatin1(s_pVertexEntry));
}

void TextureSetMixer::SetTexture(Parameter eParameter, int iTexture)
{
    // Zero and negative names both become 0. The record is what DrawPass compares with its target.
    m_aTextures[eParameter] = iTexture > 0 ? uint32_t(iTexture) : 0;
    if (ShaderProgram::Context *pLayer = CgProgram::cgContext())
    {
        pLayer->SetTextureParameter(m_aParameters[eParameter], m_aTextures[eParameter]);
        pLayer->EnableTextureParameter(m_aParameters[eParameter]);
    }
}

void TextureSetMixer::Mix(Texture *pTarget, unsigned iWidth, unsigned iHeight, enum Image::Format eFormat)
{
    if (!pTarget)
        return;
    // A 512 × 512 target is kept for 1000 × 512, but 1024 × 300 re-creates it as 1024 × 512.
    if (iWidth >= 2 * pTarget->Width() || iHeight >= 2 * pTarget->Height())
        pTarget->Create(PowerOfTwoAtLeast(iWidth), PowerOfTwoAtLeast(iHeight), 4, eFormat);
    EnsurePrograms();
    if (!ProgramsBuilt() || !pTarget->OpenGLName() || !detail::CurrentGLFunctions())
        return;
    DrawPass(*pTarget);
}

// Relies on the checks in Mix: both programs built, a target with a GL name, and current GL
// functions.
void TextureSetMixer::DrawPass(Texture &cTarget)
{
    GL &cGL = *detail::CurrentGLFunctions();
    ShaderProgram::Context *pLayer = CgProgram::cgContext();
    const GLuint iTarget = cTarget.OpenGLName();
    const GLsizei iWidth = GLsizei(cTarget.Width());
    const GLsizei iHeight = GLsizei(cTarget.Height());

    // A slot may name the target: it then reads a copy of the texels this pass can write.
    uint32_t iCopy = 0;
    // One copy serves all samplers that name the target. Empty samplers hold 0 and cannot match,
    // because the target's name is not 0.
    for (Parameter eSampler : s_aSamplers)
        if (m_aTextures[eSampler] == iTarget && !iCopy)
        {
            QRect cArea(0, 0, iWidth, iHeight);
            if (cGL.glIsEnabled(GL_SCISSOR_TEST))
            {
                GLint aBox[4] = {0, 0, 0, 0};
                // GL returns x, y, width and height, the same order QRect takes.
                cGL.glGetIntegerv(GL_SCISSOR_BOX, aBox);
                cArea = QRect(aBox[0], aBox[1], aBox[2], aBox[3]);
            }
            iCopy = ScratchCopy::Copy(iTarget, cArea);
        }
    std::array<ShaderParameter, 5> aSamplers;
    for (size_t i = 0; i < s_aSamplers.size(); ++i)
        aSamplers[i] = m_aParameters[s_aSamplers[i]];
    const TextureUnitBindings cBindings(cGL, aSamplers);
    for (Parameter eSampler : s_aSamplers)
    {
        const uint32_t iTexture = m_aTextures[eSampler];
        // The copy goes to the program alone; m_aTextures keeps the real name, so the next pass
        // recognises the target again and takes a new copy.
        pLayer->SetTextureParameter(m_aParameters[eSampler], iTexture == iTarget ? iCopy : iTexture);
        pLayer->EnableTextureParameter(m_aParameters[eSampler]);
    }

    // A framebuffer object belongs to one context: it is made again once that one is gone.
    if (!m_iFramebuffer || !m_pFramebufferContext)
    {
        cGL.glGenFramebuffers(1, &m_iFramebuffer);
        m_pFramebufferContext = QOpenGLContext::currentContext();
    }
    GLint iDrawFramebuffer = 0;
    GLint iReadFramebuffer = 0;
    // Draw and read bindings can differ, and binding GL_FRAMEBUFFER below replaces both, so each
    // is saved separately.
    cGL.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &iDrawFramebuffer);
    cGL.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &iReadFramebuffer);
    cGL.glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
    cGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, iTarget, 0);
    cGL.glDrawBuffer(GL_COLOR_ATTACHMENT0);

    // Saves the viewport and leaves the scissor test alone, so the caller's box still limits the
    // draw.
    cGL.glPushAttrib(GL_VIEWPORT_BIT);
    cGL.glViewport(0, 0, iWidth, iHeight);
    DrawFullScreenProgram(*m_pVertexProgram, *m_pFragmentProgram);
    cGL.glPopAttrib();
    // Detached while this framebuffer is still bound, since the call acts on the current binding.
    // A texture left attached would keep its storage after being deleted.
    cGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    cGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(iDrawFramebuffer));
    cGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(iReadFramebuffer));
}

} // namespace kalvex
