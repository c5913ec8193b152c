// Arbitrary bytes opened as a memory container whose first top-level block is read as a mesh
// block by a native reader into a fresh mesh of a fresh scene, then the mesh is checked for bad
// polygons and every item of every element array it holds is visited. The first byte chooses
// the reader (bits 0 and 1: 0 the version-5, 1 the version-6, else the version-7 reader) and
// turns the Shape option off (bit 2); the rest is the container. Never a crash, a hang or a leak.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// The Shape option of the settings, added when they lack it.
void SetShapeOption(KPqxIOSettings &pSettings, bool pValue)
{
    const char *lPath = "Import|AdvOptGrp|FileFormat|Pqx|Shape";
    if (!pSettings.GetProperty(lPath).IsValid()) {
        KPqxProperty lPqx = pSettings.GetProperty("Import|AdvOptGrp|FileFormat|Pqx");
        if (!lPqx.IsValid())
            lPqx = pSettings.AddOption(pSettings.GetProperty("Import|AdvOptGrp|FileFormat"), "Pqx", DTCompound);
        pSettings.AddOption(lPqx, "Shape", DTBool);
    }
    pSettings.SetBoolProp(lPath, pValue);
}

/// Every item of the array, as its own value type and as doubles.
volatile double g_Sink = 0.0;
void Walk(const KPqxLayerElementArray &pArray)
{
    alignas(16) unsigned char lItem[256] = {};
    for (int i = 0; i < pArray.GetCount(); ++i) {
        pArray.GetAt(i, lItem);
        g_Sink = g_Sink + lItem[0];
    }
}

template <typename Reader>
void ReadMesh(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile, KPqxMesh *pMesh)
{
    Reader lReader(pManager, pImporter, 0);
    if constexpr (std::is_same_v<Reader, KPqxReaderNative7>)
        lReader.GetData()->mFile = &pFile;
    else
        lReader.mFile = &pFile;
    lReader.ReadMesh(pMesh);
    if constexpr (std::is_same_v<Reader, KPqxReaderNative7>)
        lReader.GetData()->mFile = nullptr;
    else
        lReader.mFile = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    const int lChoice = pData[0] & 3;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lImporter->SetIOSettings(lSettings);
    SetShapeOption(*lSettings, (pData[0] & 4) == 0);
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxFile lFile;
    lFile.SetVersion7Mode(lChoice >= 2);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        if (lFile.ProjectOpenMainSection()) {
            if (lFile.FieldReadBeginAt(0, 0)) {
                const bool lHasBlock = lFile.FieldHasBlock();
                if (lFile.FieldReadBlockBegin()) {
                    KPqxMesh *lMesh = KPqxMesh::Create(lScene, "mesh");
                    if (lChoice == 0)
                        ReadMesh<KPqxReaderNative5>(*lManager, *lImporter, lFile, lMesh);
                    else if (lChoice == 1)
                        ReadMesh<KPqxReaderNative6>(*lManager, *lImporter, lFile, lMesh);
                    else
                        ReadMesh<KPqxReaderNative7>(*lManager, *lImporter, lFile, lMesh);
                    if (lMesh) {
                        g_Sink = g_Sink + (lMesh->HasBadPolygons() ? 1.0 : 0.0);
                        for (int i = 0; i < lMesh->GetElementCount(); ++i) {
                            const KPqxLayerElement *lElement = lMesh->GetElement(i);
                            Walk(lElement->GetDirectArray());
                            Walk(lElement->GetIndexArray());
                            if (const auto *lData = dynamic_cast<const KPqxLayerElementUserData *>(lElement))
                                for (int c = 0; c < lData->GetDirectArrayCount(); ++c)
                                    if (const KPqxLayerElementArray *lColumn = lData->GetDirectArrayVoid(c))
                                        Walk(*lColumn);
                        }
                    }
                    lFile.FieldReadBlockEnd();
                } else if (lHasBlock) {
                    lFile.FieldReadBlockEnd();
                }
                lFile.FieldReadEnd();
            }
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lSettings->Destroy();
    lManager->Destroy();
    return 0;
}
