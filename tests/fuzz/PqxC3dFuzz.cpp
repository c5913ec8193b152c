// Arbitrary bytes as a C3D file: read through the C3D reader into a fresh scene, then every
// parameter record walked with the value accessors and row views. Every answer is allowed;
// nothing may crash, hang, leak or allocate for elements the file does not hold.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxC3dFile.h"
#include "readers/KPqxReader.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

// Reads the same scratch file twice by independent routes: first through the SDK's reader into a
// scene, then record by record through KPqxC3dFile alone. The entry point closes and deletes the
// reader before it calls WalkC3dRecords, which opens the file again by its path. The manager is
// destroyed last, after everything created with it has been used.
void WalkC3dRecords(const std::string &pPath)
{
    KPqxC3dFile lFile;
    int lMarkers = 0, lFrames = 0;
    KTime lStart;
    double lRate = 0.0, lScale = 0.0;
    if (!lFile.Open(pPath.c_str(), "rb") || !lFile.ReadHeader(lMarkers, lStart, lFrames, lRate, lScale))
        return;
    // A C3D parameter section opens with four bytes of its own, which must be passed before
    // ReadRecord can start at the first record.
    lFile.Skip(4);
    // Being volatile, the sum must really be stored, so the compiler cannot drop the reads that
    // feed it.
    volatile double lSink = 0.0;
    while (KPqxC3dParameter *lRecord = lFile.ReadRecord()) {
        if (const KPqxC3dValue *v = lRecord->mValue) {
            // Every accessor is called whatever type the record declares. A C3D parameter has at
            // most seven dimensions, so index 9 asks for one that cannot exist.
            lSink = lSink + double(v->GetChar()) + v->GetUInt16() + v->GetUInt32() + double(v->GetInt64()) +
                    double(v->GetUInt64()) + v->GetFloat() + v->GetDouble() + double(v->GetDim(0) + v->GetDim(9));
            for (int r = 0; r < v->GetDim(0); ++r) {
                const KPqxC3dValue lRow = v->GetRow(r);
                // The last character of a row is the first to fall outside if the declared
                // dimensions exceed the data; a row of 8 elements is read at index 7.
                if (const char *lText = lRow.GetCharData())
                    lSink = lSink + double(lText[lRow.GetElementCount() > 0 ? lRow.GetElementCount() - 1 : 0]);
            }
        }
        // The loop owns each record it is given and frees it only after the last use of its value
        // and rows.
        KPqxC3dFreeRecord(lRecord);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_c3d", ".c3d", pData, pSize);
    if (lPath.empty())
        return 0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    lImporter->SetIOSettings(lSettings);
    MotionBaseImportOptionsFiller(*lSettings, nullptr);
    // The reader is chosen by its position in the table, so reordering the table means changing
    // this index.
    KPqxReader *lReader = cPqxUnregisteredReaders[5].mCreate(*lManager, *lImporter, 0, 0);
    if (lReader && lReader->FileOpen(lPath.c_str())) {
        lReader->GetReadOptions(true);
        if (KPqxScene *lScene = KPqxScene::Create(lManager, "scene"))
            lReader->Read(lScene);
        lReader->FileClose();
    }
    KPqxDelete(lReader);
    // The walk does not depend on the reader's answer, so a file the reader refused still has its
    // records parsed.
    WalkC3dRecords(lPath);
    lManager->Destroy();
    return 0;
}
