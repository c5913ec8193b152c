#include "readers/KPqxLightFields.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxFieldBlocks.h"
#include "scene/KPqxLight.h"

namespace pqxsdk_2012_0::KPqxLightFields {

void ReadLight(KPqxFile &pFile, KPqxLight &pLight)
{
    // Older light records carry none of these; the class template or the property block
    // gives them.
    if (pFile.FieldReadIntField("LightTypeVersion", 0) > 201) {
        pqxDouble3 lColor;
        if (KPqxFieldBlocks::ReadValues(pFile, "Color", &lColor[0], 3))
            pLight.Color.Set(lColor);
        pLight.Intensity.Set(pFile.FieldReadDoubleField("Intensity", 0.0));
        pLight.ConeAngle.Set(pFile.FieldReadDoubleField("ConeAngle", 0.0));
        pLight.Fog.Set(pFile.FieldReadDoubleField("Fog", 0.0));
    }
    pLight.LightType.Set(pFile.FieldReadIntField("LightType", 0));
    pLight.CastLightOnObject.Set(pFile.FieldReadBoolField("CastLight", true));
}

} // namespace pqxsdk_2012_0::KPqxLightFields
