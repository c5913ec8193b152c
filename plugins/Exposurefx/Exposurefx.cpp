// The tone mapper's settings, programs, events and lifecycle; the frame is in ExposurefxPasses.cpp.
#include "Exposurefx/Exposurefx.h"

#include "Kernel.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/FullScreenPass.h"
#include "Shadercoat/GLContextScope.h"
#include "Texture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QOpenGLContext>

namespace kalvex {

ClassDesc Exposurefx::s_cMyClass(ViewPortFilter::StaticClass(), ViewPortFilter::StaticClass(), QStringLiteral("Exposurefx"),
                                 QStringLiteral("Tonemapper"), &Exposurefx::CreateInstances, 1, 0);

namespace {

QString Tr(const char *pText)
{
    return QCoreApplication::translate("Exposurefx", pText);
}

} // namespace

// The output texture is created before LoadWhenDue, which on its first run deletes nothing.
// Without a current context that call does nothing, and Process tries again.
Exposurefx::Exposurefx()
    : m_fGamma(this, QStringLiteral("Gamma"), 0.0f, 1.0f, 1.0f, 2),
      m_fLuminanceMax(this, QStringLiteral("Luminance Max"), 0.0f, 1.0f, 1.0f, 2),
      m_iLevelCount(this, QStringLiteral("Level Count")),
      m_fGlareScale(this, QStringLiteral("Glare Scale"), 0.0f, 1.0f, 1.0f, 2),
      m_fGlareBias(this, QStringLiteral("Glare Bias"), 0.0f, 1.0f, 1.0f, 2),
      m_fAdaptionTime(this, QStringLiteral("Adaption time"), 0.0f, 1.0f, 1.0f, 2),
      m_fAdaptionEpsilon(this, QStringLiteral("Adaption epsilon"), 0.0f, 1.0f, 1.0f, 2)
{
    SetHelpID(QStringLiteral("ToneMapperFilterHelp"));
    m_fGamma.SetValue(2.0f, Attribute::tfSilent);
    // The final pass uses 1 / gamma, so the lower bound has to stay above zero; at 0.01 the
    // exponent is 100.
    m_fGamma.SetMin(0.01f);
    m_fGamma.SetMax(3.0f);
    m_fLuminanceMax.SetValue(1.0f, Attribute::tfSilent);
    const QString sGlare = Tr("Glare"), sAdaption = Tr("Adaption");
    m_iLevelCount.SetValue(5, Attribute::tfSilent);
    m_iLevelCount.SetCategory(sGlare, false);
    m_fGlareScale.SetValue(0.0f, Attribute::tfSilent);
    m_fGlareScale.SetCategory(sGlare, false);
    m_fGlareBias.SetValue(0.0f, Attribute::tfSilent);
    m_fGlareBias.SetCategory(sGlare, false);
    m_fAdaptionTime.SetCategory(sAdaption, false);
    m_fAdaptionTime.SetValue(1.0f, Attribute::tfSilent);
    m_fAdaptionEpsilon.SetCategory(sAdaption, false);
    m_fAdaptionEpsilon.SetValue(1.0f, Attribute::tfSilent);
    m_fAdaptedLuminance = 1.0f;
    m_pOutput = CreateTexture();
    LoadWhenDue();
}

Exposurefx::~Exposurefx()
{
    // Declared first so that it spans every deletion below. The programs are reset by hand
    // because, as members, they would otherwise be destroyed after this scope had ended.
    const GLContextScope cScope(m_pGLContext);
    delete m_pOutput;
    ClearLevels();
    for (std::unique_ptr<CgProgram> &pProgram : m_aPrograms)
        pProgram.reset();
}

QString Exposurefx::Name(const ClassDesc *) const
{
    return Tr("Tonemapper");
}

std::unique_ptr<CgProgram> Exposurefx::LoadProgram(const QString &sName)
{
    return std::make_unique<CgProgram>(QStringLiteral("Shaders/Tonemapping/%1.bin").arg(sName), m_eFragmentProfile);
}

// True means that loading was attempted for the current context, not that the programs built;
// Process checks each one itself.
bool Exposurefx::LoadWhenDue()
{
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    if (!pCurrent)
        return false;
    // The QPointer turns null when its context is destroyed, so a new context at the same address
    // is not mistaken for the old one.
    if (m_bLoaded && pCurrent == m_pGLContext)
        return true;
    // Made in another context (one current by chance at construction, or the view's former
    // one): the programs and textures are made again in this one.
    if (m_bLoaded)
    {
        const GLContextScope cScope(m_pGLContext);
        delete m_pOutput;
        // With a null output and an empty level list, the next Process creates both again in the
        // new context.
        m_pOutput = nullptr;
        ClearLevels();
        for (std::unique_ptr<CgProgram> &pProgram : m_aPrograms)
            pProgram.reset();
    }
    // Set before the programs are loaded, so a failed build is not repeated every frame in the
    // same context.
    m_bLoaded = true;
    m_pGLContext = pCurrent;
    // The profiles come before the loop because LoadProgram passes the fragment profile on.
    m_eVertexProfile = ShaderProfile::GLSLVertex;
    m_eFragmentProfile = ShaderProfile::GLSLFragment;
    // The order has to match ProgramIndex, by which Process picks its programs.
    const char *const aNames[4] = {"RGBToLuminance", "MinMax", "Downscale", "Gamma"};
    for (int i = 0; i < 4; ++i)
        m_aPrograms[i] = LoadProgram(QLatin1String(aNames[i]));
    return true;
}

void Exposurefx::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    ViewPortFilter::OnNodeEvent(cAttribute, eType);
    if (eType != etValueChanged)
        return;
    // The two adaption settings are not in the list; Adapt reads their values in whichever frame
    // comes next.
    if (&cAttribute == &m_fGamma || &cAttribute == &m_fLuminanceMax || &cAttribute == &m_fGlareScale ||
        &cAttribute == &m_fGlareBias || &cAttribute == &m_iLevelCount)
        Kernel()->Redraw();
}

void Exposurefx::SetVisible(bool bVisible)
{
    ViewPortFilter::SetVisible(bVisible);
    if (bVisible)
    {
        // The levels are not made here. Their empty list differs from the wanted count, which
        // makes Process size everything.
        if (!m_pOutput)
            m_pOutput = CreateTexture();
        return;
    }
    // The textures' storage belongs to the view's context, which need not be current when the
    // filter is switched off from the interface.
    const GLContextScope cScope(m_pGLContext);
    delete m_pOutput;
    m_pOutput = nullptr;
    ClearLevels();
}

// The list owns its textures. Callers keep the owning context current, and emptying the list
// leaves no dangling pointers and marks the pyramid as missing.
void Exposurefx::ClearLevels()
{
    for (Texture *pLevel : m_aLevels)
        delete pLevel;
    m_aLevels.clear();
}

} // namespace kalvex
