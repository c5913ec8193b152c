// The occlusion filter's settings, program loading, events and lifecycle; the passes are in
// AmbishadePasses.cpp.
#include "Ambishade/Ambishade.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/FullScreenPass.h"
#include "Shadercoat/GLContextScope.h"
#include "Shadercoat/Shadercoat.h"
#include "Texture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>
#include <random>

namespace kalvex {

ClassDesc Ambishade::s_cMyClass(ViewPortFilter::StaticClass(), ViewPortFilter::StaticClass(), QStringLiteral("Ambishade"),
                                QStringLiteral("Screen Space Ambient Occlusion"), &Ambishade::CreateInstances, 1, 0);

namespace {

constexpr float s_fTwoPi = 6.2831855f;

QString Tr(const char *pText)
{
    return QCoreApplication::translate("Ambishade", pText);
}

void SetRange(AttributeFloatRange &cAttribute, float fValue, float fMin, float fMax)
{
    cAttribute.SetValue(fValue, Attribute::tfSilent);
    cAttribute.SetMin(fMin);
    cAttribute.SetMax(fMax);
}

// The variable starts as the fallback, so that value comes back if the program writes nothing into
// it.
int ProgramInteger(CgProgram &cProgram, const char *pName, int iFallback)
{
    int iValue = iFallback;
    cProgram.IntegerParameterValues(QLatin1String(pName), &iValue, 1);
    return iValue;
}

float ProgramFloat(CgProgram &cProgram, const char *pName, float fFallback)
{
    float fValue = fFallback;
    cProgram.ScalarParameterValues(QLatin1String(pName), &fValue, 1);
    return fValue;
}

} // namespace

Ambishade::Ambishade()
    : m_iNbSteps(this, QStringLiteral("Number of Casts"), 40, 0),
      m_iNbDirs(this, QStringLiteral("Directions"), 40, 0),
      m_fRadius(this, QStringLiteral("Cast Length"), 0.0f, 1.0f, 1.0f, 2),
      m_fAttenuation(this, QStringLiteral("Fade"), 0.0f, 1.0f, 1.0f, 2),
      m_fContrast(this, QStringLiteral("Darkness"), 0.0f, 1.0f, 1.0f, 2),
      m_bUseViewDepth(this, QStringLiteral("Use View Depth")),
      m_bRandomizeDirs(this, QStringLiteral("Randomize Directions")),
      m_bBlur(this, QStringLiteral("Blur")),
      m_fBlurRadius(this, QStringLiteral("Blur Radius"), 0.0f, 1.0f, 1.0f, 2),
      m_fBlending(this, QStringLiteral("Blending"), 0.0f, 1.0f, 1.0f, 2),
      m_bOnlyAO(this, QStringLiteral("Only AO"))
{
    SetHelpID(QStringLiteral("SSAOFilterHelp"));
    m_pOutput = CreateTexture();
    m_pAmbient = CreateTexture();
    m_pBlurred = CreateTexture();

    // Until the programs are built their defaults are not known; these hold meanwhile.
    m_iNbSteps.SetValue(4, Attribute::tfSilent);
    m_iNbDirs.SetValue(6, Attribute::tfSilent);
    SetRange(m_fRadius, 20.0f, 0.0f, 50.0f);
    SetRange(m_fContrast, 1.5f, 0.01f, 75.0f);
    SetRange(m_fAttenuation, 1.0f, 0.0f, 5.0f);
    SetRange(m_fBlurRadius, 7.0f, 0.0f, 40.0f);
    SetRange(m_fBlending, 1.0f, 0.0f, 10.0f);
    // Hidden settings still hold values and still take part in loading the program defaults.
    m_fBlending.SetVisible(false);
    m_bUseViewDepth.SetValue(true, Attribute::tfSilent);
    m_bRandomizeDirs.SetValue(true, Attribute::tfSilent);
    m_bUseViewDepth.SetVisible(false);
    m_bRandomizeDirs.SetVisible(false);
    m_bBlur.SetValue(true, Attribute::tfSilent);
    m_bOnlyAO.SetValue(false, Attribute::tfSilent);
    // Applied to the provisional counts as well, since the programs may be loaded much later or
    // not at all.
    ClampToCapability();

    // Succeeds here only if a context happens to be current; otherwise it returns false and the
    // values above stay in force.
    LoadWhenDue();
}

Ambishade::~Ambishade()
{
    ReleaseGL();
}

QString Ambishade::Name(const ClassDesc *) const
{
    return Tr("Ambient Occlusion");
}

// Returns an object in any case, also when the build failed, so callers test Program() and not the
// pointer. The file name screen_space_AO becomes Shaders/SSAO/screen_space_AO.bin.
std::unique_ptr<CgProgram> Ambishade::LoadProgram(const QString &sFile, const QString &sEntry)
{
    auto pProgram = std::make_unique<CgProgram>();
    pProgram->CreateFromFile(QStringLiteral("Shaders/SSAO/%1.bin").arg(sFile), m_eFragmentProfile, sEntry, {});
    return pProgram;
}

// Looks up for the log alone: nothing is remembered, and a missing parameter does not stop the
// loading.
void Ambishade::FindParameter(CgProgram &cProgram, const char *pName)
{
    if (!cProgram.HasParameter(QLatin1String(pName)))
        Kernel()->Log(QStringLiteral("getCGParam: Couldn't find parameter with %1 name\n").arg(QLatin1String(pName)));
}

// One null check covers all four, because LoadWhenDue makes the programs together and ReleaseGL
// drops them together.
bool Ambishade::ProgramsBuilt() const
{
    return m_pAOProgram && m_pAOProgram->Program() && m_pBlurXProgram->Program() && m_pBlurYProgram->Program() &&
           m_pNoBlurProgram->Program();
}

// Makes the programs and the random texture for the current context, or returns at once when they
// already belong to it. True means the objects exist for this context, not that the shaders were
// built; ProgramsBuilt answers that.
bool Ambishade::LoadWhenDue()
{
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    QOpenGLFunctions_4_5_Compatibility *pGL = pCurrent ? detail::CurrentGLFunctions() : nullptr;
    if (!pGL)
        return false;
    if (m_bLoaded && pCurrent == m_pGLContext)
        return true;
    // Made in another context (one current by chance at construction, or the view's former
    // one): everything is made again in this one, with the settings as they are.
    const bool bDefaults = !m_bLoaded;
    // Must run before the context member changes, because ReleaseGL frees the objects in the
    // context stored there.
    if (m_bLoaded)
        ReleaseGL();
    // The flag and the context are set before the rest, since UpdateDirections, called below,
    // returns without uploading unless both match.
    m_bLoaded = true;
    m_pGLContext = pCurrent;
    m_eVertexProfile = ShaderProfile::GLSLVertex;
    // LoadProgram reads this profile, so it has to be set before the first program is loaded.
    m_eFragmentProfile = ShaderProfile::GLSLFragment;
    const QString sFile = QStringLiteral("screen_space_AO");
    m_pAOProgram = LoadProgram(sFile, QStringLiteral("ao_fp"));
    m_pBlurXProgram = LoadProgram(sFile, QStringLiteral("blurX_fp"));
    m_pBlurYProgram = LoadProgram(sFile, QStringLiteral("blurY_fp"));
    m_pNoBlurProgram = LoadProgram(sFile, QStringLiteral("noBlur_fp"));
    // A program that was not built has no parameters to look up; the frame says so once.
    if (m_pAOProgram->Program())
        for (const char *pName : {"pTanAperture", "pNearFar", "pResolution", "pRandomTex", "pAmbientTex", "pBlurTex",
                                  "pNbDirs", "pInvNbDirs", "pDirsDelta", "pNbSteps", "pRadius", "pAttenuation",
                                  "pContrast", "pAngleBias", "pAmbientBlend", "pRandomizeDirs", "pBlendDiffuse",
                                  "pUseViewDepthTex", "pZThresh"})
            FindParameter(*m_pAOProgram, pName);
    if (m_pBlurXProgram->Program())
        for (const char *pName : {"pDepthTex", "pBlurRadius", "pResolution", "pAmbientTex", "pBlurFalloff", "pBlurSharpness"})
            FindParameter(*m_pBlurXProgram, pName);
    if (m_pBlurYProgram->Program())
        for (const char *pName : {"pDepthTex", "pColorTex", "pBlurTex", "pBlurRadius", "pResolution", "pBlurFalloff",
                                  "pBlurSharpness", "pAmbientBlend"})
            FindParameter(*m_pBlurYProgram, pName);
    if (m_pNoBlurProgram->Program())
        FindParameter(*m_pNoBlurProgram, "pAmbientBlend");

    // Only the name and its sampling are set up here; UpdateDirections supplies the texels.
    pGL->glGenTextures(1, &m_iRandomTexture);
    pGL->glBindTexture(GL_TEXTURE_2D, m_iRandomTexture);
    // The texture has a single level, and OpenGL's default minifying filter expects mipmaps,
    // without which the texture would count as incomplete.
    pGL->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    pGL->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    pGL->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    pGL->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pGL->glBindTexture(GL_TEXTURE_2D, 0);

    // First load only: a change of context must not replace the user's settings with program
    // defaults.
    if (bDefaults)
        ApplyProgramDefaults();
    // Comes after the defaults, so that the parameters and the texels follow the final direction
    // count.
    UpdateDirections();
    m_pAOProgram->SetTexture(QStringLiteral("pRandomTex"), m_iRandomTexture);
    UpdateBlurRadius(m_fBlurRadius.Value());
    // The set has served its purpose: later loads do not apply defaults.
    m_aSetBeforeLoad.clear();
    return true;
}

// Takes starting values from the built programs, but leaves alone each setting whose change event
// arrived before loading. The current value serves as the fallback for the numbers, and 1, meaning
// on, for the two switches.
void Ambishade::ApplyProgramDefaults()
{
    CgProgram &cAO = *m_pAOProgram;
    auto Unchanged = [this](const Attribute &cAttribute) { return !m_aSetBeforeLoad.contains(&cAttribute); };
    if (Unchanged(m_iNbDirs))
        m_iNbDirs.SetValue(ProgramInteger(cAO, "pNbDirs", m_iNbDirs.Value()), Attribute::tfSilent);
    if (Unchanged(m_iNbSteps))
        m_iNbSteps.SetValue(ProgramInteger(cAO, "pNbSteps", m_iNbSteps.Value()), Attribute::tfSilent);
    // The limit writes both counts, so it is applied only if neither was chosen beforehand.
    if (Unchanged(m_iNbDirs) && Unchanged(m_iNbSteps))
        ClampToCapability();
    if (Unchanged(m_fContrast))
        m_fContrast.SetValue(ProgramFloat(cAO, "pContrast", m_fContrast.Value()), Attribute::tfSilent);
    if (Unchanged(m_fAttenuation))
        m_fAttenuation.SetValue(ProgramFloat(cAO, "pAttenuation", m_fAttenuation.Value()), Attribute::tfSilent);
    if (Unchanged(m_fBlurRadius))
        m_fBlurRadius.SetValue(ProgramFloat(*m_pBlurXProgram, "pBlurRadius", m_fBlurRadius.Value()), Attribute::tfSilent);
    if (Unchanged(m_bUseViewDepth))
        m_bUseViewDepth.SetValue(ProgramInteger(cAO, "pUseViewDepthTex", 1) != 0, Attribute::tfSilent);
    if (Unchanged(m_bRandomizeDirs))
        m_bRandomizeDirs.SetValue(ProgramInteger(cAO, "pRandomizeDirs", 1) != 0, Attribute::tfSilent);
}

// Sets both counts to the limit instead of merely capping them: a capacity of 2048 gives 4 and
// 4096 gives 6, even if a count was lower. Above 4096 the limit is 0, which stands for none.
void Ambishade::ClampToCapability()
{
    const int c = Shadercoat::ShaderCapabilities.m_iShaderCapacity;
    const int iLimit = c <= 2048 ? 4 : c <= 4096 ? 6 : 0;
    if (!iLimit)
        return;
    m_iNbSteps.SetValue(iLimit, Attribute::tfSilent);
    m_iNbDirs.SetValue(iLimit, Attribute::tfSilent);
}

// Fills four floats per texel: cosine and sine of a random turn, a random number up to 1, and a
// constant 1. The turn stays within one step between directions, so 6 directions give at most 2π /
// 6, about 1.047 radians or 60 degrees. The count must be at least 1, which UpdateDirections
// ensures.
std::unique_ptr<float[]> Ambishade::RandomTexels(int iDirections)
{
    // One generator per fill, from the same seed: the texture depends on the count alone.
    std::minstd_rand cRandom(s_iRandomSeed);
    const double fRange = double(std::minstd_rand::max());
    const double fStep = double(s_fTwoPi) / double(iDirections);
    auto aTexels = std::make_unique<float[]>(size_t(s_iRandomSide) * s_iRandomSide * 4);
    for (int i = 0; i < s_iRandomSide * s_iRandomSide; ++i)
    {
        // Two numbers are drawn per texel, the turn first; drawing them in another order would
        // change the whole pattern.
        const double fAngle = double(cRandom()) / fRange * fStep;
        float *pTexel = &aTexels[size_t(i) * 4];
        pTexel[0] = float(std::cos(fAngle));
        pTexel[1] = float(std::sin(fAngle));
        pTexel[2] = float(double(cRandom()) / fRange);
        pTexel[3] = 1.0f;
    }
    return aTexels;
}

// Brings the count into range even without a context, then stops; the parameters and the texture
// follow only in the context they belong to. LoadWhenDue calls it again after loading, which makes
// up for an earlier stop.
void Ambishade::UpdateDirections()
{
    if (m_iNbDirs.Value() > s_iMostDirections)
        m_iNbDirs.SetValue(s_iMostDirections, Attribute::tfSilent);
    else if (m_iNbDirs.Value() < 1)
        m_iNbDirs.SetValue(1, Attribute::tfSilent);
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!m_bLoaded || !pGL || QOpenGLContext::currentContext() != m_pGLContext)
        return;
    const int n = m_iNbDirs.Value();
    m_pAOProgram->SetIntegerParameter(QStringLiteral("pNbDirs"), unsigned(n));
    // For 6 directions the step is about 1.0472 and the inverse about 0.1667, computed here once
    // for the shader.
    m_pAOProgram->SetScalarParameter(QStringLiteral("pDirsDelta"), float(double(s_fTwoPi) / double(n)));
    m_pAOProgram->SetScalarParameter(QStringLiteral("pInvNbDirs"), float(1.0 / double(n)));
    const std::unique_ptr<float[]> aTexels = RandomTexels(n);
    pGL->glBindTexture(GL_TEXTURE_2D, m_iRandomTexture);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Float texels: an 8-bit texture would clamp the negative cosines and sines of the turns
    // of fewer than four directions.
    pGL->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, s_iRandomSide, s_iRandomSide, 0, GL_RGBA, GL_FLOAT, aTexels.get());
    pGL->glBindTexture(GL_TEXTURE_2D, 0);
    // Records the count the texels were made for; the early return above leaves it unchanged.
    m_iRandomDirections = n;
}

// Limits the step count to what the hardware allows, and passes a new direction count on to the
// programs. Before loading, the attribute is also noted, so that ApplyProgramDefaults does not
// overwrite it.
void Ambishade::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    ViewPortFilter::OnNodeEvent(cAttribute, eType);
    if (eType != etValueChanged)
        return;
    if (!m_bLoaded)
        m_aSetBeforeLoad.insert(&cAttribute);
    if (&cAttribute == &m_iNbSteps)
    {
        const int n = m_iNbSteps.Value();
        const int c = Shadercoat::ShaderCapabilities.m_iShaderCapacity;
        auto Warn = [](const QString &sText) {
            Kernel()->MessageBox(Kernel::mtWarning, QCoreApplication::applicationName(), sText);
        };
        // The stricter limit is tested first, because a capacity of 2048 meets the second
        // condition too. With 10 steps, a capacity of 2048 leads to 4 and one of 4096 to 6; 40
        // steps at 8192 fall through to 32.
        if (n > 4 && c <= 2048)
        {
            Warn(Tr("Your video hardware is limited to four rays."));
            m_iNbSteps.SetValue(4, Attribute::tfSilent);
            m_iNbDirs.SetValue(4, Attribute::tfSilent);
            // The direction count changed in this branch, and the one for that attribute below is
            // not reached, so the programs are updated from here.
            UpdateDirections();
        }
        else if (n > 6 && c <= 4096)
        {
            Warn(Tr("Your video hardware is limited to six rays."));
            m_iNbSteps.SetValue(6, Attribute::tfSilent);
            m_iNbDirs.SetValue(6, Attribute::tfSilent);
            UpdateDirections();
        }
        else if (n > 32)
        {
            Warn(Tr("Your video hardware is limited to 32 rays."));
            // Lowers the steps alone; the directions have their own bound in UpdateDirections.
            m_iNbSteps.SetValue(32, Attribute::tfSilent);
        }
    }
    else if (&cAttribute == &m_iNbDirs)
        UpdateDirections();
    Kernel()->Redraw();
}

// Fills only the empty slots, so textures that exist keep their contents and repeated calls leak
// nothing.
void Ambishade::CreateMissingWorkTextures()
{
    for (Texture **ppTexture : {&m_pOutput, &m_pBlurred, &m_pAmbient})
        if (!*ppTexture)
            *ppTexture = CreateTexture();
}

void Ambishade::DeleteWorkTextures()
{
    // The textures' storage belongs to the view's context, which need not be current when the
    // filter is switched off from the interface.
    const GLContextScope cScope(m_pGLContext);
    for (Texture **ppTexture : {&m_pOutput, &m_pBlurred, &m_pAmbient})
    {
        // The pointers are cleared as well, because CreateMissingWorkTextures recognises a missing
        // texture by null.
        delete *ppTexture;
        *ppTexture = nullptr;
    }
}

// Work textures exist only as long as the filter is shown; the programs and the random texture
// survive hiding, so showing it again needs no reload.
void Ambishade::SetVisible(bool bVisible)
{
    ViewPortFilter::SetVisible(bVisible);
    if (bVisible)
        CreateMissingWorkTextures();
    else
        DeleteWorkTextures();
}

// Frees everything tied to the stored context, for the destructor and for a move to another
// context. The loaded flag stays set, which is how LoadWhenDue, having read it beforehand, tells a
// move from a first load.
void Ambishade::ReleaseGL()
{
    const GLContextScope cScope(m_pGLContext);
    for (Texture **ppTexture : {&m_pOutput, &m_pBlurred, &m_pAmbient})
    {
        delete *ppTexture;
        *ppTexture = nullptr;
    }
    // Texture names are valid per context: deleting this number while another context is current
    // could hit an unrelated texture there, so the call depends on the scope.
    QOpenGLFunctions_4_5_Compatibility *pGL = cScope.IsCurrent() ? detail::CurrentGLFunctions() : nullptr;
    if (pGL && m_iRandomTexture)
        pGL->glDeleteTextures(1, &m_iRandomTexture);
    m_iRandomTexture = 0;
    // Released while the scope is still alive, since it is the first local variable and is
    // destroyed last.
    m_pAOProgram.reset();
    m_pBlurXProgram.reset();
    m_pBlurYProgram.reset();
    m_pNoBlurProgram.reset();
}

} // namespace kalvex
