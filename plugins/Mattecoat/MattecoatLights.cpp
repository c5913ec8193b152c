/*
 * Keeps the effect's light array in step with the scene and sends the light values at each
 * activation. SetLightValues first lets UpdateLightStructures rebuild the array if the number of
 * lights has changed, then writes through the indices stored in m_aLights. Each record keeps
 * handles as well as indices: the handles serve to remove the parameters before a rebuild, the
 * indices to set values.
 */
#include "Mattecoat/Mattecoat.h"

#include "Color.h"
#include "Kernel.h"
#include "Light.h"
#include "Preferences.h"
#include "Scene.h"
#include "Transformation.h"
#include "Vector4.h"

#include <algorithm>

namespace kalvex {

namespace {

const QString s_sLights = QStringLiteral("newLights");

// The user type of the effect that a light of that kind fills; -1 for none.
int UserTypeOf(ShaderEffect &cEffect, Light::LightType eType)
{
    switch (eType)
    {
    case Light::ltDirectional:
        return cEffect.NamedUserType(QStringLiteral("LightDirectional"));
    case Light::ltPoint:
        return cEffect.NamedUserType(QStringLiteral("LightPoint"));
    case Light::ltImageBased:
        return cEffect.NamedUserType(QStringLiteral("LightIBL"));
    }
    return -1;
}

} // namespace

Matrix Mattecoat::LightMatrix(Light &cLight)
{
    if (cLight.IsLockedToCamera())
        return cLight.LockedToCameraMatrix();
    // A light without a transformation gets the identity.
    const Transformation *pPlacement = cLight.Transformation();
    Matrix cMatrix;
    cMatrix.SetIdentity();
    if (pPlacement)
    {
        cMatrix = pPlacement->WorldToLocalMatrix();
        cMatrix.Invert();
    }
    return cMatrix;
}

// With bForce the array is rebuilt even if the count is unchanged, as is needed after the effect
// was reloaded elsewhere; with bReload the effect is reloaded here first. Without an effect or a
// scene the old records stay as they are.
void Mattecoat::UpdateLightStructures(bool bForce, bool bReload)
{
    const Scene *pScene = Kernel()->Scene();
    if (!Effect() || !pScene)
        return;
    const int n = int(pScene->LightCount());
    // The test of m_aLights matters for a scene without lights: the stored count starts at 0 and
    // would match at once, so the array would never be set up. Afterwards even an array of length
    // 0 is a non-null pointer, and the rebuild is skipped.
    if (!bForce && m_aLights && n == m_iLightCount)
        return;
    m_iLightCount = n;
    if (m_aLights)
    {
        // The old members are removed while their handles are still at hand, before the reload and
        // the resizing replace the elements they belong to.
        for (int i = 0; i < m_iLightRecordCount; ++i)
            for (CGparameter pMember : {m_aLights[size_t(i)].m_pMatrix, m_aLights[size_t(i)].m_pColor,
                                        m_aLights[size_t(i)].m_pPosition, m_aLights[size_t(i)].m_pAttenuation})
                RemoveParameter(pMember);
        m_aLights.reset();
        m_iLightRecordCount = 0;
    }
    if (bReload)
        ReloadEffect();
    // Fetched only after the possible reload, so that no pointer from before it is used.
    ShaderEffect *pEffect = Effect();
    m_aLights = std::make_unique<LightParameters[]>(size_t(n));
    m_iLightRecordCount = n;
    // The array is sized by name; its count uniform stands for it.
    m_pNewLights = ParameterHandle(s_sLights + QStringLiteral("Count"));
    // The array gets its size before its elements are connected, and the elements get their types
    // before their members are looked up by name further down.
    pEffect->SetArraySize(s_sLights, n);
    for (int i = 0; i < n; ++i)
    {
        // An element no light type fills is marked -1: the effect passes over it.
        Light *pLight = pScene->Light(unsigned(i));
        pEffect->ConnectElement(s_sLights, i, pLight ? UserTypeOf(*pEffect, pLight->Type()) : -1);
    }
    ScanParameters(true);
    CompilePrograms();
    for (int i = 0; i < n; ++i)
    {
        LightParameters &cRecord = m_aLights[size_t(i)];
        // For light 1 the prefix is "newLights[1].", which gives member names such as
        // "newLights[1].position".
        const QString sElement = QStringLiteral("%1[%2].").arg(s_sLights).arg(i);
        // The references bind to the fields of the record, so the loop below writes each handle
        // and index straight into m_aLights.
        struct Member
        {
            const char *m_pName;
            CGparameter &m_pHandle;
            int32_t &m_iIndex;
        } aMembers[] = {{"matrix", cRecord.m_pMatrix, cRecord.m_iMatrix},
                        {"color", cRecord.m_pColor, cRecord.m_iColor},
                        {"position", cRecord.m_pPosition, cRecord.m_iPosition},
                        {"attenuation", cRecord.m_pAttenuation, cRecord.m_iAttenuation}};
        for (Member &cMember : aMembers)
        {
            cMember.m_pHandle = pEffect->NamedParameter(sElement + QString::fromLatin1(cMember.m_pName));
            // Registered first, because the index is then asked for by handle. Any attribute that
            // goes with the index is hidden, since its value is set from the scene's light.
            RegisterParameter(cMember.m_pHandle, true);
            cMember.m_iIndex = ParameterIndexByHandle(cMember.m_pHandle);
            if (Attribute *pAttribute = AttributeByParameterIndex(cMember.m_iIndex))
                pAttribute->SetVisible(false);
        }
    }
}

void Mattecoat::SetLightValues()
{
    // This may replace m_aLights and all its indices, so no record may be read before it.
    UpdateLightStructures(false, true);
    const Scene *pScene = Kernel()->Scene();
    if (!m_aLights || !pScene)
        return;
    const Preferences *pPreferences = Kernel()->Preferences();
    // Missing preferences count as lights on. Switched off, the lights are still sent, with a
    // colour of zero, so the effect does not keep the earlier one.
    const float fSwitch = !pPreferences || pPreferences->m_bLightOn ? 1.0f : 0.0f;
    // The smaller count keeps both the scene's lights and the records in range, should the two
    // differ.
    const int n = std::min(int(pScene->LightCount()), m_iLightRecordCount);
    for (int i = 0; i < n; ++i)
    {
        Light *pLight = pScene->Light(unsigned(i));
        if (!pLight)
            continue;
        const LightParameters &cRecord = m_aLights[size_t(i)];
        // The fourth component tells the two kinds apart: 1 for a point light's position, 0 for a
        // direction. An image-based light gets neither, only its colour and attenuation.
        if (pLight->Type() == Light::ltPoint)
        {
            const Transformation *pPlacement = pLight->Transformation();
            const Vector cPosition = pPlacement ? pPlacement->Position() : Vector();
            SetVector(cRecord.m_iPosition, Vector4(cPosition.x, cPosition.y, cPosition.z, 1.0f));
        }
        else if (pLight->Type() == Light::ltDirectional)
        {
            const Vector cDirection = LightMatrix(*pLight).Transform(Vector(0.0f, 0.0f, 1.0f), 1.0f).Normalized();
            SetVector(cRecord.m_iPosition, Vector4(cDirection.x, cDirection.y, cDirection.z, 0.0f));
        }
        Color cColor = pLight->Diffuse();
        // An intensity of 0.5 turns the diffuse colour (1, 0.8, 0) into (0.5, 0.4, 0); alpha is
        // not scaled.
        const float fScale = pLight->Intensity() * fSwitch;
        cColor.r *= fScale;
        cColor.g *= fScale;
        cColor.b *= fScale;
        SetColor(cRecord.m_iColor, cColor, false);
        SetFloat(cRecord.m_iAttenuation, pLight->Attenuation());
    }
    if (m_iLightMatrix < 0)
        return;
    // This single matrix follows light 0 alone.
    if (pScene->LightCount() > 0)
        if (Light *pFirst = pScene->Light(0))
            m_cWorkMatrix = LightMatrix(*pFirst);
    SetMatrix(m_iLightMatrix, m_cWorkMatrix);
}

} // namespace kalvex
