#pragma once
/// \file KPqxLightFields.h
/// The fields of light records, read alike by the three native readers from the current block
/// of the file (the attribute's record in version 7, the model's record in versions 6 and 5),
/// leaving the file at that block.

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxLight;

namespace KPqxLightFields {

/// A record of "LightTypeVersion" above 201 sets "Color" (when present), "Intensity",
/// "Cone angle" and "Fog" (0 for an absent one); every record sets "LightType" (0 when
/// absent) and "CastLightOnObject" from "CastLight" (true when absent).
void ReadLight(KPqxFile &pFile, KPqxLight &pLight);

} // namespace KPqxLightFields

} // namespace pqxsdk_2012_0
