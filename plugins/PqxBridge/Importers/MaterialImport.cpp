// An imported Lambert or Phong material as a standard material of the application.
#include "MaterialImporter.h"

#include "PqxImportData.h"
#include "ProjectFolder.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Color.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"

#include "Shadercoat/AttributeSurfaceColor.h"

#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"

#include <algorithm>
#include <array>
#include <memory>

namespace kalvex {
namespace {

using pqxsdk_2012_0::KPqxSurfaceLambert;
using pqxsdk_2012_0::KPqxSurfacePhong;

/// The SDK colour properties and the material channels their textures go to.
struct PqxChannelName
{
    // Compared with the SDK's property name byte for byte, so case counts.
    const char *m_pProperty;
    // Must equal the name of one of the material's texture channels, or the property is passed
    // over.
    const char *m_pChannel;
};
// The order of the rows has no effect, since the property names all differ and the import follows
// the order of the source's properties. The size is written out, so a further row needs a larger
// number.
constexpr std::array<PqxChannelName, 9> s_aPqxChannels = {{{"DiffuseColor", "Diffuse"},
                                                             {"Bump", "Bump Map"},
                                                             {"NormalMap", "Normal Map"},
                                                             {"EmissiveColor", "Incandescence"},
                                                             {"TransparentColor", "Opacity"},
                                                             {"VectorDisplacementColor", "Vector Displacement Map"},
                                                             {"SpecularColor", "Specular"},
                                                             {"ShininessExponent", "Gloss"},
                                                             {"ReflectionFactor", "Reflection Mask"}}};

// Searches the registered classes by name and gives the first match, or null when no such class is
// registered.
const ClassDesc *StandardMaterialClass()
{
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != Material::StaticClass() && pClass->IsDerivedFrom(Material::StaticClass()) &&
            pClass->Name() == QLatin1String("KVStandardMaterial"))
            return pClass;
    return nullptr;
}

// Null when the attribute is missing or holds another type than T, so the result has to be tested
// before use.
template <class T>
AttributeInstance<T> *MaterialValue(Material &cMaterial, const char *pName)
{
    return dynamic_cast<AttributeInstance<T> *>(cMaterial.AttributeByID(QLatin1String(pName)));
}

// A material without a surface colour attribute of this name is left as it is, without a report.
void SetSurfaceColor(Material &cMaterial, const char *pName, float r, float g, float b)
{
    if (auto *pColor = dynamic_cast<AttributeSurfaceColor *>(cMaterial.AttributeByID(QLatin1String(pName))))
        pColor->SetColor(Color(r, g, b, 1.0f));
}

/// The colour times the factor, multiplied in double precision.
void SetScaledColor(Material &cMaterial, const char *pName, const KPqxSurfaceLambert::ColorProperty &cColor,
                    const KPqxSurfaceLambert::FactorProperty &cFactor)
{
    // Nothing is clamped: 0.8 with a factor of 0.5 gives 0.4, and with a factor of 2 gives 1.6.
    const pqxsdk_2012_0::pqxDouble3 aColor = cColor.Get();
    const double fFactor = cFactor.Get();
    SetSurfaceColor(cMaterial, pName, float(aColor[0] * fFactor), float(aColor[1] * fFactor),
                    float(aColor[2] * fFactor));
}

/// The index of the material's channel of that name, or -1.
int ChannelIndex(const Material &cMaterial, const char *pName)
{
    // Empty channel slots are skipped, and the first of several equal names wins.
    for (unsigned i = 0; i < cMaterial.TextureCount(); ++i)
        if (TexturePool *pChannel = cMaterial.Texture(i); pChannel && pChannel->Name() == QLatin1String(pName))
            return int(i);
    return -1;
}

} // namespace

QString MaterialImporter::ReflectionFileName(const KPqxSurfacePhong &cMaterial)
{
    const auto *pTexture = cMaterial.ReflectionColor.GetSrcObject<pqxsdk_2012_0::KPqxFileTexture>(0);
    if (!pTexture)
        return QString();
    return FileOrInProjectFolder(QString::fromUtf8(pTexture->GetFileName()),
                                 QString::fromUtf8(pTexture->GetRelativeFileName()));
}

Node *MaterialImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    // A Phong source has to pass this Lambert cast as well; it is cast again further down for its
    // additional values.
    auto *pLambert = pqxsdk_2012_0::KPqxCast<KPqxSurfaceLambert>(pSource);
    const ClassDesc *pClass = pLambert ? StandardMaterialClass() : nullptr;
    if (!pClass)
        return nullptr;
    // Held by the smart pointer until the values are set, so that the early return below frees an
    // instance that is no Material.
    std::unique_ptr<Node> pMade(pClass->CreateInstances(1));
    auto *pMaterial = dynamic_cast<Material *>(pMade.get());
    if (!pMaterial)
        return nullptr;
    pMaterial->SetName(QString::fromUtf8(pLambert->GetName()));
    SetScaledColor(*pMaterial, "Diffuse", pLambert->DiffuseColor, pLambert->DiffuseFactor);
    SetScaledColor(*pMaterial, "Incandescence", pLambert->EmissiveColor, pLambert->EmissiveFactor);
    SetScaledColor(*pMaterial, "Bump Map", pLambert->Bump, pLambert->BumpFactor);
    if (auto *pPhong = pqxsdk_2012_0::KPqxCast<KPqxSurfacePhong>(pSource))
    {
        SetScaledColor(*pMaterial, "Specular", pPhong->SpecularColor, pPhong->SpecularFactor);
        // Shininess 2 to 100 maps onto 0 to 1; brighter gloss is kept as it comes.
        const float fGloss = std::max(float(pPhong->ShininessExponent.Get() - 2.0) / 98.0f, 0.01f);
        // Shininess 51 gives 49 / 98 = 0.5, anything up to 2 gives 0.01, and 198 gives 2.
        SetSurfaceColor(*pMaterial, "Gloss", fGloss, fGloss, fGloss);
        if (auto *pReflectivity = MaterialValue<float>(*pMaterial, "reflectivity"))
            pReflectivity->SetValue(float(pPhong->ReflectionFactor.Get()), 0);
        // Without a reflection texture the name is empty, and that empty text still replaces the
        // attribute's value.
        if (auto *pMap = MaterialValue<QString>(*pMaterial, "envmap"))
            pMap->SetValue(ReflectionFileName(*pPhong), 0);
    }
    // Ownership leaves the smart pointer here, before the textures are imported; pMaterial still
    // points to the same object.
    m_pResult = pMade.release();
    ImportTextureChannels(pSource, pMaterial, cData);
    return m_pResult;
}

void MaterialImporter::ImportTextureChannels(pqxsdk_2012_0::KPqxObject *pSource, Material *pMaterial,
                                             PqxImportData &cData)
{
    using namespace pqxsdk_2012_0;
    // Tested again because this method is public and can be called without Create.
    if (!pMaterial || !pqxsdk_2012_0::KPqxCast<KPqxSurfaceLambert>(pSource))
        return;
    bool bActiveLayerSet = false;
    for (KPqxProperty cProperty = pSource->GetFirstProperty(); cProperty.IsValid();
         cProperty = pSource->GetNextProperty(cProperty))
    {
        const KString sName = cProperty.GetName();
        // The name is wrapped in a QByteArray so that == compares the characters; between two
        // plain char pointers it would compare addresses.
        const auto pMapping = std::find_if(s_aPqxChannels.begin(), s_aPqxChannels.end(), [&](const PqxChannelName &c) {
            return QByteArray(static_cast<const char *>(sName)) == c.m_pProperty;
        });
        if (pMapping == s_aPqxChannels.end())
            continue;
        const int iChannel = ChannelIndex(*pMaterial, pMapping->m_pChannel);
        // Tested while still signed: as an unsigned index, -1 would become a huge number.
        if (iChannel < 0)
            continue;
        // Just the first object connected to the property counts. One that is neither kind of
        // texture imports nothing, but the channel still goes through the layer check below.
        if (auto *pLayered = KPqxCast<KPqxLayeredTexture>(cProperty.GetSrcObject(0)))
            ImportLayeredTextureInto(pLayered, unsigned(iChannel), pMaterial, cData);
        else if (auto *pFile = KPqxCast<KPqxFileTexture>(cProperty.GetSrcObject(0)))
            ImportFileTextureInto(pFile, unsigned(iChannel), pMaterial, cData);
        auto *pLayers = dynamic_cast<LayerContainer *>(pMaterial->Texture(unsigned(iChannel)));
        // The flag is set only on success, so a channel with a single layer leaves the chance to
        // the next one: with one layer in "Diffuse" and then two in "Bump Map", the latter gets
        // its layer 1 active. The count test also ensures that layer 1 exists.
        if (!bActiveLayerSet && pLayers && pLayers->LayerCount() > 1)
        {
            pLayers->SetActiveLayer(pLayers->Layer(1));
            bActiveLayerSet = true;
        }
    }
}

// The channel loop calls this virtual step, so an override changes what the loop does with a file
// texture while the static ImportFileTexture stays as it is.
void MaterialImporter::ImportFileTextureInto(pqxsdk_2012_0::KPqxFileTexture *pTexture, unsigned iChannel,
                                             Material *pMaterial, PqxImportData &cData)
{
    ImportFileTexture(pTexture, iChannel, pMaterial, cData);
}

// The same step for layered textures; the index has already been checked by the loop.
void MaterialImporter::ImportLayeredTextureInto(pqxsdk_2012_0::KPqxLayeredTexture *pTexture, unsigned iChannel,
                                                Material *pMaterial, PqxImportData &cData)
{
    ImportLayeredTexture(pTexture, iChannel, pMaterial, cData);
}

} // namespace kalvex
