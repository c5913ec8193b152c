// The COLLADA writer's images: one image element per texture name, pointing at the texture's
// absolute file name.
#include "collada/KPqxWriterCollada.h"

#include "collada/DaeBuild.h"
#include "collada/DaeIds.h"
#include "collada/DaeNavigation.h"
#include "geometry/KPqxFileTexture.h"

namespace pqxsdk_2012_0 {

KString KPqxWriterCollada::WriteImage(KPqxFileTexture *pTexture)
{
    const KString lName(pTexture->GetName());
    const KString lId = lName + cDaeImageSuffix;
    xmlNode *lLibrary = GetLibrary(eImages);
    if (DaeFindChildByAttribute(lLibrary, "id", lId.BufferConst(), ""))
        return lId;
    xmlNode *lImage = DaeAddElement(lLibrary, "image");
    DaeSetAttribute(lImage, "id", lId.BufferConst());
    DaeSetAttribute(lImage, "name", lName.BufferConst());
    // A drive written "C|" in old file names is a drive again in the url.
    KString lFile(pTexture->GetFileName());
    lFile.FindAndReplace("|", ":", 0);
    DaeAddElement(lImage, "init_from", (KString("file://") + lFile).BufferConst());
    return lId;
}

} // namespace pqxsdk_2012_0
