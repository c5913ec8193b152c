// libFuzzer target of the TIFF readers: arbitrary bytes go through the display reader, the
// float planes and the image's TIFF load. Damaged files must end in null, false or an Error;
// a crash, a sanitizer report or any other exception is a finding. Files that state rasters
// above 4 million pixels or scan lines above 1 MiB are left out: their buffers are allocated
// as stated (untouched until data arrives), which the fuzzer's allocation limit would report.
#include "FuzzHarness.h"
#include "ImageStore/ImageStore.h"
#include "image/QKvTiff.h"

#include <QtGui/QImage>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-tiff-fuzz-%2.tif"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    kalvex::QKvTiff cFile(fuzz::InputFile());
    const kalvex::KvTiffInfo &cInfo = cFile.info();
    const uint64_t iPixels = uint64_t(cInfo.width()) * cInfo.height();
    const uint64_t iLine = uint64_t(cInfo.width()) * cInfo.samplesPerPixel() * cInfo.bitsPerSample() / 8;
    if (iPixels > (uint64_t(1) << 22) || iLine > (uint64_t(1) << 20))
        return 0;
    kalvex::QKvTiff::Planes aPlanes;
    cFile.readImage(aPlanes);
    kalvex::QKvTiff cDisplay(QString{});
    std::unique_ptr<QImage> pImage(cDisplay.readTIFFImage(fuzz::InputFile()));
    try
    {
        kalvex::ImageStore cImage;
        cImage.Load(fuzz::InputFile(), 0);
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    return 0;
}
