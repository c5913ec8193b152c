// Version-5 node attributes: the kind of the model record's "Type" field, created new and
// unnamed, read from the model's block and attached to the node.
#include "readers/KPqxReaderNative5.h"

#include "readers/KPqxNodeAttributeCreation.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ReadNodeAttribute(KPqxNode *pNode)
{
    if (!pNode || !mFile)
        return true;
    KPqxFile &lFile = *mFile;
    // A record without "Type" holds a mesh, the kind the newer model records name "Mesh".
    const KPqxNodeAttributeFields::KindKeyword *lRow = KPqxNodeAttributeFields::FindKind("Mesh", 6);
    if (lFile.FieldReadBegin("Type")) {
        const KString lKeyword = lFile.FieldReadString();
        lFile.FieldReadEnd();
        lRow = KPqxNodeAttributeFields::FindKind(lKeyword.BufferConst(), 5);
    }
    const KPqxClassTemplateMap lNoTemplates;
    KPqxNodeAttribute *lAttribute =
        lRow ? KPqxNodeAttributeFields::CreateKind(*this, *lRow, {mManager, lFile, KString(), nullptr, lNoTemplates, "", pNode})
             : nullptr;
    // The switcher is attached before its records; the other kinds take the node's user
    // properties of the older layout.
    if (lAttribute && lRow->mKind != KPqxNodeAttributeFields::Kind::CameraSwitcher) {
        pNode->SetNodeAttribute(lAttribute);
        if (lFile.IsBeforeVersion6())
            ReadUserProperties(pNode);
    }
    mIndexedObjects.Clear();
    return true;
}

bool KPqxReaderNative5::ReadNullProperties(KPqxNull *pNull)
{
    return !pNull || !mFile || KPqxNodeAttributeFields::ReadNullProperties(*mFile, *pNull);
}

bool KPqxReaderNative5::ReadMarker(KPqxMarker *pMarker)
{
    return !pMarker || !mFile || KPqxNodeAttributeFields::ReadMarker(*mFile, *pMarker);
}

} // namespace pqxsdk_2012_0
