#include "readers/KPqxEmbeddedMedia.h"

#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"

namespace pqxsdk_2012_0::KPqxEmbeddedMedia {

namespace {

bool Extract(KPqxFile &pFile, const char *pField, const char *pFolder, KString &ioFileName, KString &ioRelativeName)
{
    if (!pFile.FieldReadBegin(pField))
        return false;
    KString lFileName = ioFileName;
    KString lRelativeName = ioRelativeName;
    bool lWritten = false;
    const bool lExtracted = pFile.ExtractEmbeddedFile(lFileName, lRelativeName, pFolder, lWritten);
    pFile.FieldReadEnd();
    if (!lExtracted)
        return false;
    ioFileName = lFileName;
    ioRelativeName = lRelativeName;
    return true;
}

} // namespace

KString ChooseFolder(KPqxFile &pFile, const KPqxIOSettings *pSettings)
{
    const KString lUserFolder = pSettings ? pSettings->GetStringProp(cFolderOption, KString()) : KString();
    return pFile.GetMediaFolder(true, lUserFolder.IsEmpty() ? nullptr : lUserFolder.BufferConst());
}

bool ExtractField(KPqxFile &pFile, const KPqxIOSettings *pSettings, const char *pField, KString &ioFileName,
                  KString &ioRelativeName)
{
    if (pFile.FieldGetInstanceCount(pField) <= 0)
        return false;
    const KString lFolder = ChooseFolder(pFile, pSettings);
    return Extract(pFile, pField, lFolder.BufferConst(), ioFileName, ioRelativeName);
}

bool ExtractFieldToDefaultFolder(KPqxFile &pFile, const char *pField, KString &ioFileName, KString &ioRelativeName)
{
    return Extract(pFile, pField, nullptr, ioFileName, ioRelativeName);
}

} // namespace pqxsdk_2012_0::KPqxEmbeddedMedia
