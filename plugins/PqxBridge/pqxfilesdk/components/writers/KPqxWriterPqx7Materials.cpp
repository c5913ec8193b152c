// The version-7 writer's material block, with the combined properties Lambert and Phong
// materials carry for the time of their write.
#include "writers/KPqxWriterPqx7.h"

#include "writers/KPqxMaterialCombinedProperties.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxMaterials.h"
#include "writers/KPqxWriterPqx7State.h"

#include <cctype>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Writes one material as a block: the version, then the shading model in lower case and the
// multi-layer flag where they differ from the referenced object or there is none, then the
// properties. The block is opened only for a surface material and is closed again before success
// is returned.
std::string Pqx7LowerCase(const KString &pText)
{
    std::string lText = pText.BufferConst();
    // The cast is needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (char &c : lText)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lText;
}

} // namespace

bool KPqxWriterPqx7::WriteMaterialBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lMaterial = KPqxCast<KPqxSurfaceMaterial>(pObject);
    if (!lMaterial || !OpenObjectBlock(pObject, pBlockName))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("Version", 102);
    const auto *lReference = KPqxCast<KPqxSurfaceMaterial>(pObject->GetReferencedObject());
    if (!lReference || !(lMaterial->ShadingModel.Get() == lReference->ShadingModel.Get()))
        lFile.FieldWriteStringField("ShadingModel", Pqx7LowerCase(lMaterial->ShadingModel.Get()).c_str());
    if (!lReference || lMaterial->MultiLayer.Get() != lReference->MultiLayer.Get())
        lFile.FieldWriteIntField("MultiLayer", lMaterial->MultiLayer.Get() ? 1 : 0);
    {
        // Must be alive during the call below; the inner scope ends it before the block is closed.
        const KPqxMaterialCombinedProperties lCombined(*lMaterial, lReference);
        WriteObjectProperties(pObject);
    }
    CloseObjectBlock();
    return true;
}

} // namespace pqxsdk_2012_0
