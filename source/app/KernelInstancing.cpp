// The kernel's creation of replaceable objects: images by trying every image class on the
// file, and empty meshes of the framework's level class.
#include "Kernel.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Image.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

Image *Kernel::LoadImage(const QString &sFileName) const
{
    const ClassDesc *pImageClass = Image::StaticClass();
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == pImageClass || !pClass->IsDerivedFrom(pImageClass))
            continue;
        Node *pNode = pClass->CreateInstances(1);
        if (!pNode)
            continue;
        auto *pImage = dynamic_cast<Image *>(pNode);
        if (!pImage)
        {
            delete pNode;
            continue;
        }
        try
        {
            pImage->Load(sFileName, 0);
            return pImage;
        }
        catch (Error *pError)
        {
            // This class cannot read the file: quietly on to the next one.
            pError->Discard();
            delete pImage;
        }
        catch (...)
        {
            // Not a read failure: the caller decides, and the instance does not leak.
            delete pImage;
            throw;
        }
    }
    return nullptr;
}

Mesh *Kernel::CreateMesh(Topology::FaceType eType) const
{
    return new XSubdivisionLevel(0, 0, 0, 0, eType == Topology::typeQuad);
}

} // namespace kalvex
