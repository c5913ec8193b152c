#include "image/TiffHandle.h"

#include <QtCore/QFile>

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>

namespace kalvex::detail {

namespace {

// The largest block libtiff itself may allocate for one file (strip and tile buffers,
// directories): beyond a strip of any sensible file, well below what a damaged header asks.
constexpr tmsize_t s_iLargestLibraryBlock = tmsize_t(1) << 30;

// Formats the report into a bounded buffer and drops it; answering 1 keeps libtiff from
// passing it on to the process-wide handlers.
int DropReport(TIFF *, void *, const char *, const char *pFormat, va_list aArguments)
{
    char aText[2048];
    std::vsnprintf(aText, sizeof aText, pFormat, aArguments);
    return 1;
}

} // namespace

TIFF *OpenQuietTiff(const QString &sPath)
{
    TIFFOpenOptions *pOptions = TIFFOpenOptionsAlloc();
    if (!pOptions)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(pOptions, &DropReport, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(pOptions, &DropReport, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(pOptions, s_iLargestLibraryBlock);
    TIFF *pFile = TIFFOpenExt(QFile::encodeName(sPath).constData(), "r", pOptions);
    TIFFOpenOptionsFree(pOptions);
    return pFile;
}

} // namespace kalvex::detail
