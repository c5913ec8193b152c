/*
 * Turns an application material into an SDK Phong by copying its attributes one after another.
 * CreateSurfaceMaterial picks the kind from the class name, creates the Phong in the export's
 * scene and lets PhongFill run over it. The fill stops at the first attribute it cannot use and
 * reports its name; the caller then destroys what was made, logs the name and falls back to the
 * default material of the export.
 */
#include "MaterialExporterBase.h"

#include "PqxExportOptions.h"
#include "TextureFileNames.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Material.h"
#include "Shadercoat/AttributeSurfaceColor.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"

#include <QtCore/QCoreApplication>

namespace kalvex {
namespace {

using pqxsdk_2012_0::KPqxFileTexture;
using pqxsdk_2012_0::KPqxSurfacePhong;
using pqxsdk_2012_0::pqxDouble3;

// The components are only widened to double; nothing is scaled or clamped.
pqxDouble3 Rgb(const Color &cColor)
{
    return pqxDouble3{{double(cColor.r), double(cColor.g), double(cColor.b)}};
}

/// Fills the Phong from the material's attributes; the name of the first attribute that is
/// missing or of another type, or an empty text. The reflection texture made on the way is
/// handed out so that a failed fill can take it back.
class PhongFill
{
public:
    PhongFill(const Material &cMaterial, KPqxSurfacePhong &cPhong, pqxsdk_2012_0::KPqxScene &cScene)
        : m_cMaterial(cMaterial), m_cPhong(cPhong), m_cScene(cScene)
    {
    }

    // Each lookup stores its ID in m_sMissing before it searches, so returning m_sMissing right
    // after a failed lookup names the attribute at fault. The values already set on the Phong stay
    // there, which is why the caller must discard it after a non-empty result.
    QString Run(int iKind, bool &bNormalMap)
    {
        // Kind 2 and above reads "Normal Map", "Bump Map" and "Incandescence"; a lower kind reads
        // "Bump Value" and the "normalmap" flag instead. The other attributes are needed by both.
        const bool bStandard = iKind >= 2;
        const AttributeSurfaceColor *pColour = nullptr;
        if (!(pColour = Colour("Diffuse")))
            return m_sMissing;
        m_cPhong.GetDiffuseColor().Set(Rgb(pColour->GetColor()));
        if (!(pColour = Colour("Specular")))
            return m_sMissing;
        m_cPhong.GetSpecularColor().Set(Rgb(pColour->GetColor()));
        if (!(pColour = Colour("Gloss")))
            return m_sMissing;
        const Color &cGloss = pColour->GetColor();
        // The gloss colour is reduced to one brightness with weights that add up to 1, and 0 to 1
        // is then spread over exponents 2 to 100. A grey of 0.5 gives 0.5 * 98 + 2 = 51.
        m_cPhong.GetShininessExponent().Set((0.3 * cGloss.r + 0.59 * cGloss.g + 0.11 * cGloss.b) * 98.0 + 2.0);
        if (bStandard)
        {
            if (!(pColour = Colour("Normal Map")))
                return m_sMissing;
            const pqxDouble3 cNormal = Rgb(pColour->GetColor());
            // Set by name through an untyped address, so the type constant must match the
            // pqxDouble3 it points to.
            m_cPhong.FindProperty("NormalMap").Set(&cNormal, pqxsdk_2012_0::ePqxDouble3);
            if (!(pColour = Colour("Bump Map")))
                return m_sMissing;
            m_cPhong.GetDisplacementColor().Set(Rgb(pColour->GetColor()));
            m_cPhong.GetBump().Set(Rgb(pColour->GetColor()));
        }
        else
        {
            if (!(pColour = Colour("Bump Value")))
                return m_sMissing;
            m_cPhong.GetBump().Set(Rgb(pColour->GetColor()));
        }
        const auto *pReflectivity = Typed<float>("reflectivity");
        if (!pReflectivity)
            return m_sMissing;
        m_cPhong.GetReflectionFactor().Set(double(pReflectivity->Value()));
        const auto *pEnvironment = Typed<QString>("envmap");
        if (!pEnvironment)
            return m_sMissing;
        // The attribute itself must exist, but an empty file name is valid and just means that no
        // reflection texture is made.
        if (!pEnvironment->Value().isEmpty())
            ConnectReflectionMap(pEnvironment->Value());
        if (bStandard)
        {
            if (!(pColour = Colour("Incandescence")))
                return m_sMissing;
            m_cPhong.GetEmissiveColor().Set(Rgb(pColour->GetColor()));
        }
        else
        {
            const auto *pNormalMap = Typed<bool>("normalmap");
            if (!pNormalMap)
                return m_sMissing;
            bNormalMap = pNormalMap->Value();
        }
        // The empty text is the sign of success that CreateSurfaceMaterial tests for.
        return QString();
    }

    // Null until a reflection texture is made. For a standard material "Incandescence" is read
    // after that point, so a failure there leaves a texture that the caller has to destroy along
    // with the Phong.
    KPqxFileTexture *m_pReflectionMap = nullptr;

private:
    const AttributeSurfaceColor *Colour(const char *pID)
    {
        m_sMissing = QString::fromLatin1(pID);
        return dynamic_cast<const AttributeSurfaceColor *>(m_cMaterial.AttributeByID(m_sMissing));
    }
    template <class T>
    const AttributeInstance<T> *Typed(const char *pID)
    {
        // The cast asks for exactly AttributeInstance<T>: an attribute with the right ID that
        // holds another value type counts as missing.
        m_sMissing = QString::fromLatin1(pID);
        return dynamic_cast<const AttributeInstance<T> *>(m_cMaterial.AttributeByID(m_sMissing));
    }
    /// A relative name is taken below the application folder.
    void ConnectReflectionMap(const QString &sFile)
    {
        m_pReflectionMap = KPqxFileTexture::Create(&m_cScene, "ReflectionMap");
        if (!m_pReflectionMap)
            return;
        m_pReflectionMap->SetFileName(AbsoluteTexturePath(sFile).toUtf8().constData());
        m_cPhong.GetReflectionColor().ConnectSrcObject(m_pReflectionMap);
    }

    const Material &m_cMaterial;
    KPqxSurfacePhong &m_cPhong;
    pqxsdk_2012_0::KPqxScene &m_cScene;
    // The ID looked up last, whether it was found or not; it means a missing attribute only
    // straight after a null result.
    QString m_sMissing;
};

} // namespace

pqxsdk_2012_0::KPqxSurfaceMaterial *MaterialExporterBase::CreateSurfaceMaterial(const Material &cMaterial,
                                                                               PqxExportOptions &cContext)
{
    const ClassDesc *pClass = cMaterial.RuntimeClass();
    const bool bImageBased = pClass->Name() == QLatin1String("IBLMaterial");
    if (!bImageBased && pClass->Name() != QLatin1String("KVStandardMaterial"))
    {
        Kernel()->Log(QCoreApplication::translate("NodeExporter", "Materials of type: %1 are not supported in Pqx, %2 "
                                                                  "will be exported as a grey phong material")
                          .arg(pClass->DisplayName(), cMaterial.Name()) +
                      QLatin1Char('\n'));
        cContext.m_bProblems = true;
        return cContext.DefaultMaterial();
    }
    if (bImageBased)
        m_iKind = 1;
    KPqxSurfacePhong *pPhong = cContext.m_pScene ? KPqxSurfacePhong::Create(cContext.m_pScene, "") : nullptr;
    if (!pPhong)
        return nullptr;
    // Set here because the fill has no attribute for the ambient colour and does not touch it.
    pPhong->GetAmbientColor().Set(pqxDouble3{{0.0, 0.0, 0.0}});
    PhongFill cFill(cMaterial, *pPhong, *cContext.m_pScene);
    const QString sMissing = cFill.Run(m_iKind, m_bNormalMap);
    if (sMissing.isEmpty())
        return pPhong;
    // A half-filled Phong would stand in the file beside the grey one the mesh gets.
    if (cFill.m_pReflectionMap)
        cFill.m_pReflectionMap->Destroy();
    pPhong->Destroy();
    Kernel()->Log(QCoreApplication::translate("NodeExporter", "Material %1 has no usable attribute %2, it will be "
                                                              "exported as a grey phong material")
                      .arg(cMaterial.Name(), sMissing) +
                  QLatin1Char('\n'));
    cContext.m_bProblems = true;
    return cContext.DefaultMaterial();
}

} // namespace kalvex
