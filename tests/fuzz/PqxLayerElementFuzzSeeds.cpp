// Writes the seed corpus of the layer element target into the folder given as the argument:
// the content of one filled element of each kind, after the byte that picks the kind.
#include "PqxLayerElementKinds.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxStream.h"
#include "geometry/KPqxGeometries.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

// Stands in for a file: WriteContent writes into it and the bytes collect in mBytes in the order
// written, ready to be saved as one seed.
class SeedStream : public KPqxStream
{
public:
    size_t Write(const void *pData, size_t pSize) override
    {
        mBytes.append(static_cast<const char *>(pData), pSize);
        // Reporting the full size tells the writer that no write came up short.
        return pSize;
    }
    size_t Read(void *, size_t) const override { return 0; }
    std::string mBytes;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    const std::filesystem::path lFolder(argv[1]);
    std::error_code lError;
    // With the error code this overload does not throw on a file system error; a folder that
    // cannot be made shows later, when the files fail to open and the exit code becomes 1.
    std::filesystem::create_directories(lFolder, lError);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxMesh *lMesh = KPqxMesh::Create(lManager, "mesh");
    bool lWritten = true;
    for (int lKind = 0; lKind < fuzz::kPqxLayerElementKinds; ++lKind) {
        KPqxLayerElement *lElement = fuzz::CreatePqxLayerElement(lKind, lMesh);
        if (!lElement)
            return 1;
        lElement->GetDirectArray().AddMultiple(3);
        // The indices come out as 0, 1, 2, 0, so each names one of the three direct items and one
        // item is shared.
        for (int i = 0; i < 4; ++i)
            lElement->GetIndexArray().Add(i % 3);
        lElement->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
        lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        lElement->SetName("seed");
        SeedStream lStream;
        // The kind has to go in before the content, because the fuzz target takes byte 0 as the
        // kind and reads the element from byte 1 on.
        lStream.mBytes.push_back(char(lKind));
        lWritten &= lElement->WriteContent(lStream);
        std::ofstream lFile(lFolder / ("kind" + std::to_string(lKind) + ".bin"), std::ios::binary);
        lFile.write(lStream.mBytes.data(), std::streamsize(lStream.mBytes.size()));
        lWritten &= bool(lFile);
    }
    lManager->Destroy();
    return lWritten ? 0 : 1;
}
