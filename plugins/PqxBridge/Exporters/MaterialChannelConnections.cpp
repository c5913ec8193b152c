// How a material's paint channels reach the properties of its SDK Phong.
#include "MaterialExporterBase.h"

#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "TextureChannelExporterBase.h"

#include "AttributeInstance.h"
#include "Kernel.h"
#include "Material.h"
#include "TexturePool.h"

#include "geometry/KPqxMaterials.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxTexture.h"

#include <QtCore/QCoreApplication>

#include <initializer_list>

namespace kalvex {
namespace {

using pqxsdk_2012_0::KPqxProperty;

enum class Kinds
{
    Any,
    Standard,   ///< kind 2 or more
    ImageBased, ///< kind 1 or less
};

struct ChannelProperty
{
    const char *m_pChannel;
    Kinds m_eKinds;
    /// Null for the image-based bump channel, whose property the normal-map flag chooses.
    const char *m_pProperty;
};

constexpr ChannelProperty s_aChannelProperties[] = {
    {"Diffuse", Kinds::Any, "DiffuseColor"},
    {"Specular", Kinds::Any, "SpecularColor"},
    {"Gloss", Kinds::Any, "ShininessExponent"},
    {"Reflection Mask", Kinds::Any, "ReflectionFactor"},
    {"Opacity", Kinds::Any, "TransparentColor"},
    {"Bump Map", Kinds::Standard, "Bump"},
    {"Normal Map", Kinds::Standard, "NormalMap"},
    {"Displacement Map", Kinds::Standard, "DisplacementColor"},
    {"Incandescence", Kinds::Standard, "EmissiveColor"},
    {"Vector Displacement Map", Kinds::Standard, "VectorDisplacementColor"},
    {"Bump Value", Kinds::ImageBased, nullptr},
};

/// The Phong property a channel of the name feeds; invalid for a name without one.
KPqxProperty PropertyOfChannel(const pqxsdk_2012_0::KPqxSurfacePhong &cPhong, const QString &sChannel, int iKind,
                               bool bNormalMap)
{
    for (const ChannelProperty &cRow : s_aChannelProperties)
    {
        if (sChannel != QLatin1String(cRow.m_pChannel))
            continue;
        if ((cRow.m_eKinds == Kinds::Standard && iKind < 2) || (cRow.m_eKinds == Kinds::ImageBased && iKind > 1))
            continue;
        return cPhong.FindProperty(cRow.m_pProperty ? cRow.m_pProperty : bNormalMap ? "NormalMap" : "Bump");
    }
    return KPqxProperty();
}

/// A texture that already feeds the property is not connected a second time: the bump texture
/// reaches "Bump" both as the bump channel's own and as its primary texture.
void ConnectOnce(KPqxProperty &cProperty, pqxsdk_2012_0::KPqxObject *pTexture)
{
    if (pTexture && !cProperty.IsConnectedSrcObject(pTexture))
        cProperty.ConnectSrcObject(pTexture, 0);
}

/// An enumeration on the texture set to the channel's integer attribute of the same name,
/// or to the default; a property already there is reused with its values.
void SetChannelEnumeration(pqxsdk_2012_0::KPqxTexture &cTexture, const Node &cChannel, const char *pName,
                           std::initializer_list<const char *> aValues, int iDefault)
{
    KPqxProperty cProperty = KPqxProperty::CreateOnObject(&cTexture, pqxsdk_2012_0::DTEnum, pName, "", true);
    if (!cProperty.IsValid())
        return;
    if (cProperty.GetEnumCount() == 0)
        for (const char *pValue : aValues)
            cProperty.AddEnumValue(pValue);
    const auto *pAttribute = dynamic_cast<const AttributeInstance<int> *>(cChannel.AttributeByID(QLatin1String(pName)));
    const int iValue = pAttribute ? pAttribute->Value() : iDefault;
    cProperty.Set(&iValue, pqxsdk_2012_0::ePqxEnum);
}

} // namespace

void MaterialExporterBase::ConnectChannels(pqxsdk_2012_0::KPqxSurfacePhong *pPhong, const Material *pMaterial,
                                           PqxExportOptions &cContext)
{
    if (!pPhong || !pMaterial)
        return;
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
    {
        TexturePool *pChannel = pMaterial->Texture(i);
        if (!pChannel || pChannel->RenderMode() != 1)
            continue;
        const QString sName = pChannel->Name();
        KPqxProperty cProperty = PropertyOfChannel(*pPhong, sName, m_iKind, m_bNormalMap);
        if (!cProperty.IsValid())
        {
            Kernel()->Log(QCoreApplication::translate("NodeExporter",
                                                      "Paint layers of channel %1 are not supported in Pqx and will "
                                                      "be ignored")
                              .arg(sName) +
                          QLatin1Char('\n'));
            cContext.m_bProblems = true;
            continue;
        }
        const bool bNormalMap = (m_iKind >= 2 && sName == QLatin1String("Normal Map")) ||
                                (m_iKind <= 1 && sName == QLatin1String("Bump Value") && m_bNormalMap);
        Node *pChannelNode = pChannel;
        TextureChannelExporterBase *pExporter = ChannelExporter(pChannelNode, &cContext);
        if (!pExporter)
            continue;
        pExporter->SetFlatten(bNormalMap || PqxExportPreferences::FlattenPaintLayers());
        pqxsdk_2012_0::KPqxObject *pPrimary = pExporter->Export(pChannelNode, &cContext);
        if (m_iKind >= 2 && sName == QLatin1String("Bump Map"))
        {
            // Layers of the bump channel named "Displacement Map" reach the displacement.
            KPqxProperty cBump = pPhong->FindProperty("Bump");
            KPqxProperty cDisplacement = pPhong->FindProperty("DisplacementColor");
            if (!cBump.IsValid() || !cDisplacement.IsValid())
                continue;
            ConnectOnce(cBump, pExporter->Texture(QStringLiteral("Bump Map")));
            ConnectOnce(cDisplacement, pExporter->Texture(QStringLiteral("Displacement Map")));
        }
        auto *pPrimaryTexture = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxTexture>(pPrimary);
        if (sName == QLatin1String("Vector Displacement Map") && pPrimaryTexture)
        {
            SetChannelEnumeration(*pPrimaryTexture, *pChannelNode, "VectorSpace", {"World", "Object", "Tangent"}, 2);
            SetChannelEnumeration(*pPrimaryTexture, *pChannelNode, "VectorEncoding",
                                  {"Floating-point Absolute", "Signed Encoding"}, 0);
        }
        ConnectOnce(cProperty, pPrimary);
    }
}

} // namespace kalvex
