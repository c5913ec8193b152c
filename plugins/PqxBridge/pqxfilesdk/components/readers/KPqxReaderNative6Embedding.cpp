// The media a version-6 file embeds in its records: the precomputed file of a stereo camera
// and the template files of a container.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxEmbeddedMedia.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxContainers.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadStereoPrecompContent(KPqxCameraStereo *pCamera)
{
    if (pCamera && mFile)
        KPqxEmbeddedMedia::ExtractStereoPrecompContent(*mFile, mIOSettings, *pCamera);
    return true;
}

bool KPqxReaderNative6::ReadContainer(KPqxContainer *pContainer)
{
    if (!pContainer || !mFile)
        return true;
    mFile->FieldReadIntField("Version", 100);
    ReadObjectProperties(pContainer);
    return KPqxEmbeddedMedia::ExtractContainerTemplates(*mFile, mIOSettings, *pContainer);
}

} // namespace pqxsdk_2012_0
