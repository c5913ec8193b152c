#include "fileio/KPqxIOBase.h"

namespace pqxsdk_2012_0 {

const char *const KPqxIO::cErrorTexts[eIOErrorCount] = {
    "File is corrupted",
    "File version is not supported yet",
    "File version is not supported anymore",
    "File not opened",
    "File not created",
    "Out of disk space",
    "Uninitialized filename, use method Initialize(char* pFilename) first",
    "Unidentified error",
    "Index out of range",
    "Password error",
    "Out of memory resources for embedding textures"};

KPqxIO::KPqxIO(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName),
      mError(cErrorTexts, eIOErrorCount),
      mManager(pManager)
{
}

bool KPqxIO::SetFileName(const char *pFileName)
{
    mFileName = pFileName ? pFileName : "";
    return true;
}

KString KPqxIO::GetFileName()
{
    return mFileName;
}

} // namespace pqxsdk_2012_0
