/*
 * Provides a material that draws meshes with a ShaderEffect loaded from its effect file attribute.
 * Initialisation, reading from a stream and a change of the attribute mark a load as due, and
 * LoadWhenDue performs it once an OpenGL context is current, at the latest when Effect is asked
 * for while drawing. After a load, ScanParameters gives the program's uniforms an index, through
 * which the setters pass values to the effect. Activate binds the effect and Deactivate unbinds
 * it.
 */
#include "Shadercoat/Shadercoat.h"

#include "AttributeVoid.h"
#include "ClassDesc.h"
#include "Color.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Mesh.h"
#include "Stream.h"
#include "TransformationPalette.h"
#include "Vector4.h"

#include <QtGui/QOpenGLContext>

namespace kalvex {

ClassDesc Shadercoat::s_cMyClass(Material::StaticClass(), Material::StaticClass(), QStringLiteral("Shadercoat"),
                                 QStringLiteral("Shader Material"), &Shadercoat::CreateInstances, 0, 0);

GfxShaderCapabilities Shadercoat::ShaderCapabilities;

// Kept until the process ends: effects of materials freed late in shutdown still leave it.
ShaderEffectContext &Shadercoat::s_cContext = *new ShaderEffectContext();

Shadercoat::Shadercoat() : m_sEffectFile(this, QStringLiteral("EffectFile"), true)
{
    m_sEffectFile.SetName(QStringLiteral("Effect File"));
    m_sEffectFile.SetFilter(QStringLiteral("Effect files (*.bin)"));
}

Shadercoat::~Shadercoat() = default;

void Shadercoat::Initialize()
{
    Material::Initialize();
    m_bLoadDue = !m_sEffectFile.Value().isEmpty();
    LoadWhenDue();
}

// Without a current context the flag stays set, so a later call from Effect or
// ParameterIndexByName tries again.
void Shadercoat::LoadWhenDue()
{
    if (m_bLoadDue && QOpenGLContext::currentContext())
        LoadFromFile(m_sEffectFile.Value());
}

void Shadercoat::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_sEffectFile && eType == etValueChanged)
    {
        m_bLoadDue = !m_sEffectFile.Value().isEmpty();
        LoadWhenDue();
        return;
    }
    Material::OnNodeEvent(cAttribute, eType);
}

void Shadercoat::Serialize(Stream &cStream)
{
    Material::Serialize(cStream);
    m_sEffectFile.Serialize(cStream);
    // Only reading brings in a new file name; storing leaves the loaded effect as it is.
    if (!cStream.IsStoring())
    {
        m_bLoadDue = !m_sEffectFile.Value().isEmpty();
        LoadWhenDue();
    }
}

void Shadercoat::CheckValidity(DiagnosticLevel eLevel) const
{
    Material::CheckValidity(eLevel);
}

bool Shadercoat::LoadFromFile(const QString &sFileName)
{
    // Cleared before the attempt, so a file that fails to load is not tried again at every draw;
    // ReloadEffect or a new file name starts another attempt.
    m_bLoadDue = false;
    // The same effect object is used for later loads, which keeps parameter handles and their
    // values alive across a reload.
    if (!m_pEffect)
        m_pEffect = std::make_unique<ShaderEffect>();
    const bool bBuilt = m_pEffect->Load(sFileName, m_eVertexProfile, m_eFragmentProfile, m_aCompilerOptions);
    // Runs after a failed load too: the effect's parameters are null by then and their slots are
    // emptied.
    ScanParameters(true);
    return bBuilt;
}

bool Shadercoat::ReloadEffect()
{
    return LoadFromFile(m_sEffectFile.Value());
}

ShaderEffect *Shadercoat::Effect()
{
    LoadWhenDue();
    return m_pEffect.get();
}

CGparameter Shadercoat::ParameterHandle(const QString &sName)
{
    ShaderEffect *pEffect = Effect();
    return pEffect ? pEffect->NamedParameter(sName) : nullptr;
}

int Shadercoat::ParameterIndexByName(const QString &sName)
{
    LoadWhenDue();
    for (size_t i = 0; i < m_aRegistrations.size(); ++i)
        if (m_aRegistrations[i].m_pParameter && m_aRegistrations[i].m_pParameter->m_sName == sName)
            return int(i);
    return -1;
}

int Shadercoat::ParameterIndexByHandle(CGparameter pParameter) const
{
    if (!pParameter)
        return -1;
    for (size_t i = 0; i < m_aRegistrations.size(); ++i)
        if (m_aRegistrations[i].m_pParameter == pParameter)
            return int(i);
    return -1;
}

// Returns the existing index for a parameter already registered, adding an attribute if one is now
// wanted and missing. Otherwise it appends and does not reuse emptied slots: with slots 0 to 2 and
// slot 1 removed, the next parameter gets index 3.
int Shadercoat::RegisterParameter(CGparameter pParameter, bool bAttribute)
{
    if (!pParameter)
        return -1;
    int iIndex = ParameterIndexByHandle(pParameter);
    if (iIndex < 0)
    {
        iIndex = int(m_aRegistrations.size());
        m_aRegistrations.push_back({pParameter, nullptr});
    }
    Registration &cEntry = m_aRegistrations[size_t(iIndex)];
    if (bAttribute && !cEntry.m_pAttribute)
    {
        cEntry.m_pAttribute = std::make_unique<AttributeVoid>(this, pParameter->m_sName);
        cEntry.m_pAttribute->SetName(pParameter->m_sName);
    }
    return iIndex;
}

Attribute *Shadercoat::AttributeByParameterIndex(int iIndex) const
{
    return iIndex >= 0 && size_t(iIndex) < m_aRegistrations.size() ? m_aRegistrations[size_t(iIndex)].m_pAttribute.get()
                                                                    : nullptr;
}

// Empties the slot instead of erasing it, because callers hold indices and those behind it would
// shift.
void Shadercoat::RemoveParameter(CGparameter pParameter)
{
    const int iIndex = ParameterIndexByHandle(pParameter);
    if (iIndex >= 0)
        m_aRegistrations[size_t(iIndex)] = Registration();
}

// Parameters still in use keep their index through a reload. One that vanished loses its slot, and
// if a later build brings it back it is registered under a new index.
void Shadercoat::ScanParameters(bool bRegisterNew)
{
    for (Registration &cEntry : m_aRegistrations)
        if (cEntry.m_pParameter && cEntry.m_pParameter->IsNull())
            cEntry = Registration();
    if (!bRegisterNew || !m_pEffect)
        return;
    for (CGparameter pParameter : m_pEffect->Parameters())
        RegisterParameter(pParameter, true);
}

// Answers null for an index out of range, an emptied slot or a missing effect. The setters below
// rely on this: a non-null result means m_pEffect may be used, and any other call is ignored.
CGparameter Shadercoat::Registered(int iIndex) const
{
    return iIndex >= 0 && size_t(iIndex) < m_aRegistrations.size() && m_pEffect ? m_aRegistrations[size_t(iIndex)].m_pParameter
                                                                                  : nullptr;
}

void Shadercoat::SetMatrix(int iIndex, const Matrix &cMatrix)
{
    if (CGparameter pParameter = Registered(iIndex))
        m_pEffect->SetMatrix(pParameter, cMatrix);
}

void Shadercoat::SetVector(int iIndex, const Vector4 &cVector)
{
    const float aValues[4] = {cVector.x, cVector.y, cVector.z, cVector.w};
    if (CGparameter pParameter = Registered(iIndex))
        m_pEffect->SetFloats(pParameter, aValues, 4);
}

void Shadercoat::SetColor(int iIndex, const Color &cColor, bool bWithAlpha)
{
    CGparameter pParameter = Registered(iIndex);
    if (!pParameter)
        return;
    // Without alpha a four-component parameter keeps the alpha it was given last (opaque
    // when none was), and a three-component one takes red, green and blue either way.
    float fAlpha = pParameter->m_aFloats.size() == 4 ? pParameter->m_aFloats[3] : 1.0f;
    if (bWithAlpha)
        fAlpha = cColor.a;
    // If the last values were (1, 0, 0, 0.5), setting green without alpha stores (0, 1, 0, 0.5).
    const float aValues[4] = {cColor.r, cColor.g, cColor.b, fAlpha};
    m_pEffect->SetFloats(pParameter, aValues, 4);
}

void Shadercoat::SetFloat(int iIndex, float fValue)
{
    // Passing the address of the argument is enough, as SetFloats copies the value.
    if (CGparameter pParameter = Registered(iIndex))
        m_pEffect->SetFloats(pParameter, &fValue, 1);
}

void Shadercoat::SetInteger(int iIndex, int iValue)
{
    if (CGparameter pParameter = Registered(iIndex))
        m_pEffect->SetInteger(pParameter, iValue);
}

void Shadercoat::SetTexture(int iIndex, unsigned iTexture)
{
    if (CGparameter pParameter = Registered(iIndex))
        m_pEffect->SetTexture(pParameter, iTexture);
}

bool Shadercoat::Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &, const Color &)
{
    ShaderEffect *pEffect = Effect();
    if (!pMesh || !pEffect || !pEffect->Bind())
        return false;
    // Set only after a successful Bind, so Deactivate does not unbind an effect that this material
    // failed to bind.
    m_bActive = true;
    return true;
}

// Binds again within an active draw, which also enables textures set since Activate; outside one
// it does nothing.
void Shadercoat::ActivateUVArea(const AxisAlignedBoundingBox &)
{
    if (m_bActive && m_pEffect)
        m_pEffect->Bind();
}

void Shadercoat::Deactivate()
{
    if (!m_bActive)
        return;
    // Cleared first, so a second call without a new Activate has no effect.
    m_bActive = false;
    if (m_pEffect)
        m_pEffect->Unbind();
}

// Looks for the palette among the children of the mesh's geometry; null when the mesh, its
// geometry or the palette is absent.
const TransformationPalette *Shadercoat::PaletteOf(const Mesh *pMesh)
{
    const kalvex::Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    return pGeometry ? dynamic_cast<const TransformationPalette *>(
                           pGeometry->ChildByClass(TransformationPalette::StaticClass(), false))
                     : nullptr;
}

} // namespace kalvex
