// Arbitrary bytes loaded as a 3DS database: every material and every camera, spotlight, omni
// light and object motion got by position and by name, each released again; every count agrees
// with its list of names.
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsMotions.h"

#include "Pqx3dsFamilyGets.h"

#include <cstdint>
#include <string>

using namespace pqxsdk_2012_0;
using fuzz::Get3dsFamily;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    Tk3dsDatabase *lDatabase = fuzz::Load3dsFuzzDatabase("pqx_3ds_materials_motions", pData, pSize);
    if (!lDatabase)
        return 0;

    Get3dsFamily<Tk3dsMaterial>(lDatabase, Tk3dsCountMaterials, Tk3dsListMaterialNames, Tk3dsGetMaterialByIndex,
                                Tk3dsGetMaterialByName, Tk3dsReleaseMaterial);
    Get3dsFamily<Tk3dsCameraMotion>(lDatabase, Tk3dsCountCameraMotions, Tk3dsListCameraMotionNames,
                                    Tk3dsGetCameraMotionByIndex, Tk3dsGetCameraMotionByName,
                                    Tk3dsReleaseCameraMotion);
    Get3dsFamily<Tk3dsSpotlightMotion>(lDatabase, Tk3dsCountSpotlightMotions, Tk3dsListSpotlightMotionNames,
                                       Tk3dsGetSpotlightMotionByIndex, Tk3dsGetSpotlightMotionByName,
                                       Tk3dsReleaseSpotlightMotion);
    Get3dsFamily<Tk3dsOmniMotion>(lDatabase, Tk3dsCountOmniMotions, Tk3dsListOmniMotionNames,
                                  Tk3dsGetOmniMotionByIndex, Tk3dsGetOmniMotionByName, Tk3dsReleaseOmniMotion);
    Get3dsFamily<Tk3dsObjectMotion>(lDatabase, Tk3dsCountObjectMotions, Tk3dsListObjectMotionNames,
                                    Tk3dsGetObjectMotionByIndex, Tk3dsGetObjectMotionByName,
                                    Tk3dsReleaseObjectMotion);

    fuzz::Release3dsFuzzDatabase(lDatabase);
    return 0;
}
