/*
 * Sets up the material, chooses the effect's compile options and looks up the indices of its
 * parameters by name. A changed flat-lighting preference is only noted here, by raising
 * m_bReloadEffect; Activate then rebuilds the options and reloads the effect. The indices belong
 * to the effect that was loaded when they were looked up, so loading a file clears
 * m_bParametersResolved and the next activation looks them up again.
 */
#include "Mattecoat/Mattecoat.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Preferences.h"

namespace kalvex {

ClassDesc Mattecoat::s_cMyClass(Shadercoat::StaticClass(), Shadercoat::StaticClass(), QStringLiteral("Mattecoat"),
                                QStringLiteral("Kalvex Matte Coat"), &Mattecoat::CreateInstances, 4, 2);

Mattecoat::Mattecoat() : m_cSceneRender(this, QStringLiteral("SceneRender")), m_pSoloLayer(this, QStringLiteral("SoloLayer"))
{
    m_cSceneRender.SetName(QStringLiteral("SceneRender"));
    m_pSoloLayer.SetName(QStringLiteral("SoloLayer"));
    m_cSceneRender.SetVisible(false);
    SetVertexProfile(ShaderProfile::GLSLVertex);
    SetFragmentProfile(ShaderProfile::GLSLFragment);
    EffectFile().SetValue(QStringLiteral("Effects/Mattecoat/Mattecoat.bin"), Attribute::tfSilent);
    TreeNode::SetName(QStringLiteral("SoloDiffuse"));
    m_cWorkMatrix.SetIdentity();
    m_pSoloLayer.SetVisible(false);
    m_pSoloLayer.SetValue(nullptr, Attribute::tfSilent);
    // m_bFlatLighting is still false at this point, so a new material starts with the definition
    // set. If the preference says otherwise, the first CheckFlatLighting asks for a reload.
    SetCompileOptions();
}

// The list is emptied first, so repeated calls never stack the definition.
void Mattecoat::SetCompileOptions()
{
    // The effect lights the surface while the definition is there, that is while the view's
    // flat-lighting switch is off.
    CompilerOptions().clear();
    if (!m_bFlatLighting)
        CompilerOptions() << QStringLiteral("-DKV_FLATSHADING");
}

// Without preferences the switch counts as off. The new state is stored before the reload is
// requested, because SetCompileOptions reads it when Activate carries the reload out.
void Mattecoat::CheckFlatLighting()
{
    const Preferences *pPreferences = Kernel()->Preferences();
    const bool bFlat = pPreferences && pPreferences->m_bFlatLighting;
    if (bFlat == m_bFlatLighting)
        return;
    m_bFlatLighting = bFlat;
    m_bReloadEffect = true;
}

Material::VertexDataUsage Mattecoat::MapVertexData(VertexDataUsage eUsage) const
{
    switch (int(eUsage))
    {
    case 4:
        return VertexDataUsage(11);
    case 5:
        return VertexDataUsage(12);
    default:
        return vdNotUsed;
    }
}

void Mattecoat::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_cSceneRender)
        return;
    Shadercoat::OnNodeEvent(cAttribute, eType);
}

bool Mattecoat::LoadFromFile(const QString &sFileName)
{
    const bool bLoaded = Shadercoat::LoadFromFile(sFileName);
    // Cleared even when the load failed: a needless lookup costs little, while a stale index could
    // feed the wrong parameter.
    m_bParametersResolved = false;
    return bLoaded;
}

// The names must match those in the effect. Callers take a negative index to mean that the effect
// has no such parameter, and skip the work for it.
void Mattecoat::ResolveParameters()
{
    m_iModelMatrix = ParameterIndexByName(QStringLiteral("modelMatrix"));
    m_iInverseTransposedModelMatrix = ParameterIndexByName(QStringLiteral("inverseTransposedModelMatrix"));
    m_iModelViewMatrix = ParameterIndexByName(QStringLiteral("mModelViewMatrix"));
    m_iInverseTransposedModelViewMatrix = ParameterIndexByName(QStringLiteral("mInverseTransposedModelViewMatrix"));
    m_iCameraPosition = ParameterIndexByName(QStringLiteral("vCameraPosition"));
    m_iLightMatrix = ParameterIndexByName(QStringLiteral("lightMatrix"));
    m_iCameraMatrix = ParameterIndexByName(QStringLiteral("cameraMatrix"));
    m_iDiffuseTexture = ParameterIndexByName(QStringLiteral("diffuseTexture"));
    m_iBackgroundTexture = ParameterIndexByName(QStringLiteral("backgroundTexture"));
    m_bParametersResolved = true;
}

// Programs that are already compiled are passed over, so this can be called after each change to
// the effect. A failure is logged with the program's source and does not stop the others.
void Mattecoat::CompilePrograms()
{
    for (const ShaderEffectContext::Program &cProgram : s_cContext.Programs())
        if (!cProgram.IsCompiled() && !cProgram.Compile())
            Kernel()->Log(QStringLiteral("Failed Program: %1\n").arg(QString::fromUtf8(cProgram.Source())));
}

} // namespace kalvex
