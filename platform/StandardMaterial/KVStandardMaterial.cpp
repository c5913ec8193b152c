#include "StandardMaterial/KVStandardMaterial.h"

#include "Color.h"
#include "Stream.h"
#include "Texture.h"
#include "TexturePool.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <algorithm>

namespace kalvex {

ClassDesc KVStandardMaterial::s_cMyClass(Material::StaticClass(), Material::StaticClass(),
                                         QStringLiteral("KVStandardMaterial"), QStringLiteral("Standard Material"),
                                         &KVStandardMaterial::CreateInstances, 0, 0);

namespace {

QOpenGLFunctions_4_5_Compatibility *CurrentGL()
{
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    if (!pContext)
        return nullptr;
    auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(pContext);
    return pGL && pGL->initializeOpenGLFunctions() ? pGL : nullptr;
}

} // namespace

KVStandardMaterial::KVStandardMaterial() : m_fTransparency(this, QStringLiteral("Transparency"), 0.0f, 1.0f, 1.0f, 2)
{
    m_fTransparency.SetName(QStringLiteral("Transparency"));
    m_fTransparency.SetValue(1.0f, Attribute::tfSilent);
}

KVStandardMaterial::~KVStandardMaterial() = default;

void KVStandardMaterial::SetTransparency(float fTransparency)
{
    m_fTransparency.SetValue(std::clamp(fTransparency, 0.0f, 1.0f), Attribute::tfSilent);
}

bool KVStandardMaterial::IsTCNeeded() const
{
    return m_bTexturesVisible && TextureCount() > 0;
}

bool KVStandardMaterial::Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cUVArea, const Color &cColor)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = CurrentGL();
    if (!pMesh || !pGL)
        return false;
    if (m_bActive)
        Deactivate();
    // Everything changed below belongs to these groups, which Deactivate pops as one.
    pGL->glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    m_bActive = true;
    pGL->glEnable(GL_LIGHTING);
    pGL->glEnable(GL_LIGHT0);
    pGL->glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    pGL->glEnable(GL_COLOR_MATERIAL);
    pGL->glColor4f(cColor.r * s_fGrey, cColor.g * s_fGrey, cColor.b * s_fGrey, cColor.a);
    BindTile(cUVArea);
    return true;
}

void KVStandardMaterial::ActivateUVArea(const AxisAlignedBoundingBox &cUVArea)
{
    if (m_bActive)
        BindTile(cUVArea);
}

bool KVStandardMaterial::BindTile(const AxisAlignedBoundingBox &cUVArea)
{
    if (!m_bTexturesVisible || TextureCount() == 0)
        return false;
    TexturePool *pChannel = Texture(0);
    kalvex::Texture *pTile = pChannel ? pChannel->Tile(cUVArea, true) : nullptr;
    if (!pTile || !pTile->Activate())
        return false;
    CurrentGL()->glEnable(GL_TEXTURE_2D);
    return true;
}

void KVStandardMaterial::Deactivate()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    if (QOpenGLFunctions_4_5_Compatibility *pGL = CurrentGL())
        pGL->glPopAttrib();
}

void KVStandardMaterial::Serialize(Stream &cStream)
{
    Material::Serialize(cStream);
    m_fTransparency.Serialize(cStream);
}

} // namespace kalvex
