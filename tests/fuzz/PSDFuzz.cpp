// libFuzzer target of the layered-document reader: arbitrary bytes go through PSDOpen, every
// record, every channel of every layer and the composite, as the layer import reads them.
// Buffers are the sizes the records ask for, up to a bound that keeps runs fast. The library
// throws nothing and answers false on damage; a crash, a sanitizer report or an exception is
// a finding.
#include "FuzzHarness.h"
#include "libPSD.h"

#include <vector>

using namespace orvt::libPSD;

namespace {
constexpr uint64_t s_iLargestBuffer = uint64_t(1) << 20;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-psd-fuzz-%2.psd"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    PSDFile *pFile = PSDOpen(fuzz::InputFile(), false);
    const PSDFileMeta *pMeta = PSDGetFileMeta(pFile);
    const unsigned iLayers = pMeta ? pMeta->GetNbLayers() : 0;
    for (unsigned iLayer = 0; iLayer < iLayers; ++iLayer)
    {
        const PSDLayerMeta *pLayer = PSDGetLayerMeta(pFile, iLayer);
        if (!pLayer)
            break;
        const uint64_t iSamples = std::min<uint64_t>(uint64_t(std::max(pLayer->area, 1)), s_iLargestBuffer);
        std::vector<uint16_t> aSamples(iSamples);
        for (unsigned i = 0; i < pLayer->channels.size(); ++i)
            PSDReadChannelImageData(pFile, iLayer, i, aSamples.data(), aSamples.size());
    }
    if (pMeta)
    {
        const uint64_t iBytes =
            std::min<uint64_t>(3 * uint64_t(pMeta->header.columns) * pMeta->header.rows, s_iLargestBuffer);
        std::vector<uint8_t> aComposite(std::max<uint64_t>(iBytes, 1));
        PSDReadCompositeImageData(pFile, pMeta->header.columns, pMeta->header.rows, aComposite.data(), aComposite.size());
    }
    PSDClose(pFile);
    return 0;
}
