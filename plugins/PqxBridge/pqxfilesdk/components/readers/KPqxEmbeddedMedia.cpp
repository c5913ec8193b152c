#include "readers/KPqxEmbeddedMedia.h"

#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxContainers.h"
#include "system/KPqxWriteFolder.h"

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

namespace pqxsdk_2012_0 {

namespace {

bool PqxIsSeparator(char pChar)
{
    return pChar == '/' || pChar == '\\';
}

bool PqxHoldsControl(const std::string &pText)
{
    for (const char lChar : pText)
        if (static_cast<unsigned char>(lChar) < 0x20 || lChar == 0x7F)
            return true;
    return false;
}

/// A root, a drive ("C:") or a server ("//srv") at the start.
bool PqxIsAbsoluteName(const std::string &pName)
{
    if (!pName.empty() && PqxIsSeparator(pName[0]))
        return true;
    const size_t lFirstEnd = pName.find_first_of("/\\");
    const std::string lFirst = pName.substr(0, lFirstEnd);
    return !lFirst.empty() && lFirst.back() == ':';
}

/// The container's template name: its own property of that name when the file gave one, else
/// its template's.
KString PqxTemplateName(KPqxContainer &pContainer)
{
    const KPqxProperty lOwn = pContainer.FindProperty("containerTemplateName");
    if (lOwn.IsValid())
        return lOwn.Get<KString>(ePqxString);
    KPqxContainerTemplate *lTemplate = pContainer.GetContainerTemplate();
    return lTemplate ? lTemplate->ContainerTemplateName.Get() : KString();
}

/// The current "Content" instance written as the template file of the dotted name; its path,
/// empty when the name is refused or nothing could be written.
KString PqxExtractTemplate(KPqxFile &pFile, const char *pDottedName)
{
    const std::vector<std::string> lParts = KPqxEmbeddedMedia::TemplateNameParts(pDottedName);
    if (lParts.empty())
        return KString();
    // The container makes the folders from its media folder down, none of them a link.
    const KString lFolder = pFile.GetTemplatesFolder(pDottedName, true);
    KPqxWriteFolder lChecked;
    if (lFolder.IsEmpty() || !pFile.OpenWriteFolder(lFolder.BufferConst(), false, lChecked))
        return KString();
    std::string lPath = lFolder.BufferConst();
    lPath.append("/").append(lParts.back()).append(".template");
    // The full path is the stored name: templates of the same last part in other folders are
    // other files.
    KString lName(lPath.c_str());
    KString lRelative(lName);
    bool lWritten = false;
    if (!pFile.ExtractEmbeddedFile(lName, lRelative, lFolder.BufferConst(), lWritten))
        return KString();
    return KString(lPath.c_str());
}

} // namespace

std::vector<std::string> KPqxEmbeddedMedia::TargetComponents(const char *pStoredName)
{
    const std::string lName = pStoredName ? pStoredName : "";
    std::vector<std::string> lComponents;
    bool lClimbs = false;
    size_t lStart = 0;
    for (size_t i = 0; i <= lName.size(); ++i) {
        if (i < lName.size() && !PqxIsSeparator(lName[i]))
            continue;
        std::string lPart = lName.substr(lStart, i - lStart);
        lStart = i + 1;
        if (lPart == "..")
            lClimbs = true;
        if (i == lName.size() || (!lPart.empty() && lPart != "."))
            lComponents.push_back(std::move(lPart));
    }
    const std::string &lLast = lComponents.back();
    if (lLast.empty() || lLast == "." || lLast == ".." || PqxHoldsControl(lLast))
        return {};
    if (lClimbs || PqxIsAbsoluteName(lName))
        lComponents.erase(lComponents.begin(), lComponents.end() - 1);
    return lComponents;
}

std::vector<std::string> KPqxEmbeddedMedia::TemplateNameParts(const char *pDottedName)
{
    const std::string lName = pDottedName ? pDottedName : "";
    std::vector<std::string> lParts;
    size_t lStart = 0;
    for (size_t i = 0; i <= lName.size(); ++i) {
        if (i < lName.size() && lName[i] != '.')
            continue;
        std::string lPart = lName.substr(lStart, i - lStart);
        lStart = i + 1;
        if (lPart.empty() || lPart.find_first_of("/\\") != std::string::npos || PqxHoldsControl(lPart))
            return {};
        lParts.push_back(std::move(lPart));
    }
    return lParts;
}

void KPqxEmbeddedMedia::ExtractStereoPrecompContent(KPqxFile &pFile, const KPqxIOSettings *pSettings,
                                                    KPqxCameraStereo &pCamera)
{
    // The camera keeps the names of the file: the reference manager finds the extracted file
    // through them.
    KString lName = pCamera.PrecompFileName.Get();
    KString lRelative = pCamera.RelativePrecompFileName.Get();
    if (!lName.IsEmpty() && !lRelative.IsEmpty())
        ExtractField(pFile, pSettings, "PrecompFileContent", lName, lRelative);
}

bool KPqxEmbeddedMedia::ExtractContainerTemplates(KPqxFile &pFile, const KPqxIOSettings *pSettings,
                                                  KPqxContainer &pContainer)
{
    if (!pFile.FieldReadBegin("Content"))
        return true;
    // The media folder of the read is settled here with the option when this comes first.
    ChooseFolder(pFile, pSettings);
    const KString lName = PqxTemplateName(pContainer);
    const KString lPath = PqxExtractTemplate(pFile, lName.BufferConst());
    pFile.FieldReadEnd();
    KPqxContainerTemplate *lTemplate = pContainer.GetContainerTemplate();
    if (lPath.IsEmpty())
        return false;
    if (!lTemplate)
        return true;
    lTemplate->ContainerTemplatePath.Set(lPath);

    KPqxArray<KString *> lFurther;
    lTemplate->ParseTemplateFile(lPath.BufferConst(), &lFurther);
    bool lOk = true;
    for (int i = 0; i < lFurther.GetCount(); ++i) {
        // Each listed template takes the next "Content" of the record, also when its name is
        // refused, so that the others keep theirs.
        if (pFile.FieldReadBegin("Content")) {
            lOk = !PqxExtractTemplate(pFile, lFurther[i]->BufferConst()).IsEmpty();
            pFile.FieldReadEnd();
        }
        KPqxDelete(lFurther[i]);
    }
    return lOk;
}

} // namespace pqxsdk_2012_0
