// Arbitrary bytes loaded as a 3DS database: the background, the mesh and keyframer settings and
// every material, mesh, camera, omni light and spotlight got by position and by name, each
// released again; every count agrees with its list of names.
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsSettings.h"

#include "Pqx3dsFamilyGets.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pqxsdk_2012_0;
using fuzz::Get3dsFamily;

// One database, built from the input by the fuzz helpers, serves all the gets of a run. The three
// single records, background, mesh settings and keyframer settings, are got and released by hand.
// The named objects go through the Get3dsFamily template, which is handed the count, list, get and
// release functions of each family. The toolkit's error state is shared between the calls, so it
// is cleared as the run goes on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    Tk3dsDatabase *lDatabase = fuzz::Load3dsFuzzDatabase("pqx_3ds_objects", pData, pSize);
    // Input that yields no database ends the run here, before any get is given a null one.
    if (!lDatabase)
        return 0;

    // The pointer starts as null and the release follows whatever the get answered, so an input
    // without this record also exercises the release after a get that filled nothing.
    Tk3dsBackground *lBackground = nullptr;
    Tk3dsGetBackground(lDatabase, &lBackground);
    Tk3dsClearErrors();
    Tk3dsReleaseBackground(&lBackground);
    Tk3dsMeshSettings *lMeshSettings = nullptr;
    Tk3dsGetMeshSettings(lDatabase, &lMeshSettings);
    Tk3dsClearErrors();
    Tk3dsReleaseMeshSettings(&lMeshSettings);
    Tk3dsKfSettings *lKfSettings = nullptr;
    Tk3dsGetKfSettings(lDatabase, &lKfSettings);
    Tk3dsClearErrors();
    Tk3dsReleaseKfSettings(&lKfSettings);
    Tk3dsClearErrors();

    Get3dsFamily<Tk3dsMaterial>(lDatabase, Tk3dsCountMaterials, Tk3dsListMaterialNames, Tk3dsGetMaterialByIndex,
                                Tk3dsGetMaterialByName, Tk3dsReleaseMaterial);
    Get3dsFamily<Tk3dsMesh>(lDatabase, Tk3dsCountMeshes, Tk3dsListMeshNames, Tk3dsGetMeshByIndex, Tk3dsGetMeshByName,
                            Tk3dsReleaseMesh);
    Get3dsFamily<Tk3dsCamera>(lDatabase, Tk3dsCountCameras, Tk3dsListCameraNames, Tk3dsGetCameraByIndex,
                              Tk3dsGetCameraByName, Tk3dsReleaseCamera);
    // Omni lights and spotlights share the Tk3dsLight type and its release function, and differ
    // only in how they are counted, listed and got.
    Get3dsFamily<Tk3dsLight>(lDatabase, Tk3dsCountOmniLights, Tk3dsListOmniLightNames, Tk3dsGetOmniLightByIndex,
                             Tk3dsGetOmniLightByName, Tk3dsReleaseLight);
    Get3dsFamily<Tk3dsLight>(lDatabase, Tk3dsCountSpotlights, Tk3dsListSpotlightNames, Tk3dsGetSpotlightByIndex,
                             Tk3dsGetSpotlightByName, Tk3dsReleaseLight);

    fuzz::Release3dsFuzzDatabase(lDatabase);
    return 0;
}
