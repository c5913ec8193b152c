// The occlusion filter's frame: the camera and view figures sent to the programs, and the
// occlusion, blur and composition passes.
#include "Ambishade/Ambishade.h"

#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/FullScreenPass.h"
#include "Texture.h"

#include <cmath>

namespace kalvex {

namespace {

Camera *ActiveCamera()
{
    Scene *pScene = Kernel()->Scene();
    return pScene ? pScene->ActiveCamera() : nullptr;
}

void SetResolution(CgProgram &cProgram, float fWidth, float fHeight)
{
    // The reciprocals go along with the size: 1920 by 1080 gives {1920, 1080, 0.00052, 0.00093}.
    // Both sides must be above zero, which `Process` checks before it sends anything.
    const float aResolution[4] = {fWidth, fHeight, float(1.0 / double(fWidth)), float(1.0 / double(fHeight))};
    cProgram.SetVectorParameter(QStringLiteral("pResolution"), aResolution, 4);
}

} // namespace

void Ambishade::ReadCamera()
{
    Camera *pCamera = ActiveCamera();
    if (!pCamera)
        return;
    // Half the field of view, in radians as `std::tan` takes it, gives the half-height of the view
    // at distance 1, and the aspect widens it: a right angle at 16:9 gives 1 and 1.78. Without an
    // active camera the previous figures stay.
    m_fTanY = std::tan(pCamera->FOV() * 0.5f);
    m_fTanX = m_fTanY * m_fAspect;
    m_fFar = pCamera->Far();
    m_fNear = pCamera->Near();
}

void Ambishade::Resize(unsigned iWidth, unsigned iHeight)
{
    CreateMissingWorkTextures();
    m_pAmbient->Create(iWidth, iHeight, 4, Image::e32float);
    m_pBlurred->Create(iWidth, iHeight, 4, Image::e32float);
    m_fWidth = float(iWidth);
    m_fHeight = float(iHeight);
    m_fAspect = m_fWidth / m_fHeight;
    // Comes last because the horizontal tangent is computed from the aspect set just above.
    ReadCamera();
}

void Ambishade::UpdatePixelAngle()
{
    // The half-angle tangent divided by the pixels of the shorter side. Since `m_fTanX` is
    // `m_fTanY` times width over height, both branches agree apart from rounding: 1 over 1080 rows
    // is 0.00093, and so is 1.78 over 1920 columns.
    m_fPixelAngle = m_fWidth > m_fHeight ? m_fTanY / m_fHeight : m_fTanX / m_fWidth;
    m_pAOProgram->SetScalarParameter(QStringLiteral("pZThresh"), m_fPixelAngle);
}

void Ambishade::UpdateAOParameters()
{
    CgProgram &cAO = *m_pAOProgram;
    // Read again for every frame, since the camera can change while the size does not; the
    // aperture, the near and far figures and the pixel angle below depend on it.
    ReadCamera();
    // A negative count becomes 0 first; cast directly, -1 would turn into 4294967295 steps.
    cAO.SetIntegerParameter(QStringLiteral("pNbSteps"), unsigned(std::max(0, m_iNbSteps.Value())));
    cAO.SetVector2Parameter(QStringLiteral("pTanAperture"), m_fTanX, m_fTanY);
    cAO.SetVector2Parameter(QStringLiteral("pNearFar"), m_fNear, m_fFar);
    SetResolution(cAO, m_fWidth, m_fHeight);
    UpdatePixelAngle();
    const float R = m_fRadius.Value();
    const float aRadius[3] = {R, R * R, 1.0f / R};
    cAO.SetVectorParameter(QStringLiteral("pRadius"), aRadius, 3);
    cAO.SetScalarParameter(QStringLiteral("pAttenuation"), m_fAttenuation.Value());
    cAO.SetIntegerParameter(QStringLiteral("pUseViewDepthTex"), m_bUseViewDepth.Value() ? 1 : 0);
    cAO.SetIntegerParameter(QStringLiteral("pRandomizeDirs"), m_bRandomizeDirs.Value() ? 1 : 0);
    cAO.SetScalarParameter(QStringLiteral("pContrast"), m_fContrast.Value());
}

void Ambishade::UpdateBlurRadius(float fRadius)
{
    // The falloff is 1/(2σ²), the factor in a Gaussian's exponent: radius 8 gives σ = 3 and a
    // falloff of 1/18, about 0.056. The added 1 keeps σ above zero at radius 0.
    const float fSigma = (fRadius + 1.0f) / 3.0f;
    const float fFalloff = 1.0f / (2.0f * fSigma * fSigma);
    // Both programs are set together, so the two blur passes cannot differ in radius.
    for (CgProgram *pProgram : {m_pBlurXProgram.get(), m_pBlurYProgram.get()})
    {
        pProgram->SetScalarParameter(QStringLiteral("pBlurRadius"), fRadius);
        pProgram->SetScalarParameter(QStringLiteral("pBlurFalloff"), fFalloff);
    }
}

void Ambishade::UpdateBlurXParameters()
{
    SetResolution(*m_pBlurXProgram, m_fWidth, m_fHeight);
    UpdateBlurRadius(m_fBlurRadius.Value());
}

void Ambishade::UpdateBlurYParameters()
{
    SetResolution(*m_pBlurYProgram, m_fWidth, m_fHeight);
    UpdateBlurRadius(m_fBlurRadius.Value());
    m_pBlurYProgram->SetScalarParameter(QStringLiteral("pAmbientBlend"), m_fBlending.Value());
}

void Ambishade::UpdateNoBlurParameters()
{
    m_pNoBlurProgram->SetScalarParameter(QStringLiteral("pAmbientBlend"), m_fBlending.Value());
}

void Ambishade::Process(ViewPortState &cState)
{
    if (!LoadWhenDue() || !cState.m_pColor)
        return;
    if (!ProgramsBuilt())
    {
        if (!m_bBrokenReported)
            Kernel()->Log(QStringLiteral("Ambishade: the occlusion programs could not be built; the view is shown without "
                                         "occlusion\n"));
        m_bBrokenReported = true;
        return;
    }
    const unsigned w = cState.m_pColor->Width(), h = cState.m_pColor->Height();
    if (!ActiveCamera() || w == 0 || h == 0)
        return;
    CreateMissingWorkTextures();
    const enum Image::Format eOutput = cState.m_bFloatColor ? Image::e16float : Image::e8integer;
    // The work textures can be newly made and still empty, so the ambient width is tested as well
    // as the output. A switch between 8-bit and half-float colour also rebuilds all three at an
    // unchanged size.
    if (m_pOutput->Width() != w || m_pOutput->Height() != h || m_pAmbient->Width() != w || m_pOutput->Format() != eOutput)
    {
        m_pOutput->Create(w, h, 4, eOutput);
        Resize(w, h);
    }
    m_pOutput->SetLocation(1);
    m_pBlurred->SetLocation(1);
    m_pAmbient->SetLocation(1);
    CgProgram::DisableProfile(m_eVertexProfile);

    UpdateAOParameters();
    m_pAOProgram->Bind();
    m_pAOProgram->SetTexture(QStringLiteral("pNormalTex"), cState.m_pFaceNormal ? cState.m_pFaceNormal->OpenGLName() : 0);
    m_pAOProgram->SetTexture(QStringLiteral("pRandomTex"), m_iRandomTexture);
    m_pAOProgram->SetTexture(QStringLiteral("pViewDepthTex"), cState.m_pLinearDepth ? cState.m_pLinearDepth->OpenGLName() : 0);
    RenderToTexture(*m_pAmbient);
    m_pAOProgram->Unbind();
    if (m_bOnlyAO.Value())
    {
        cState.m_pColor = m_pAmbient;
        return;
    }

    const unsigned iDepth = cState.m_pDepth ? cState.m_pDepth->OpenGLName() : 0;
    if (m_bBlur.Value())
    {
        // The X pass reads `m_pAmbient` and fills `m_pBlurred`; the Y pass reads that and the
        // colour and fills `m_pOutput`. Neither samples the texture it draws into, a case whose
        // result OpenGL leaves undefined.
        UpdateBlurXParameters();
        m_pBlurXProgram->Bind();
        m_pBlurXProgram->SetTexture(QStringLiteral("pDepthTex"), iDepth);
        m_pBlurXProgram->SetTexture(QStringLiteral("pAmbientTex"), m_pAmbient->OpenGLName());
        RenderToTexture(*m_pBlurred);
        m_pBlurXProgram->Unbind();
        UpdateBlurYParameters();
        m_pBlurYProgram->Bind();
        m_pBlurYProgram->SetTexture(QStringLiteral("pDepthTex"), iDepth);
        m_pBlurYProgram->SetTexture(QStringLiteral("pBlurTex"), m_pBlurred->OpenGLName());
        m_pBlurYProgram->SetTexture(QStringLiteral("pColorTex"), cState.m_pColor->OpenGLName());
        RenderToTexture(*m_pOutput);
        m_pBlurYProgram->Unbind();
    }
    else
    {
        UpdateNoBlurParameters();
        m_pNoBlurProgram->Bind();
        m_pNoBlurProgram->SetTexture(QStringLiteral("pAmbientTex"), m_pAmbient->OpenGLName());
        m_pNoBlurProgram->SetTexture(QStringLiteral("pColorTex"), cState.m_pColor->OpenGLName());
        RenderToTexture(*m_pOutput);
        m_pNoBlurProgram->Unbind();
    }
    // Replaced only now, since the composing pass above still reads the incoming colour.
    cState.m_pColor = m_pOutput;
}

} // namespace kalvex
