// Version-5 node attributes: the kind of the model record's "Type" field, created new and
// unnamed, read from the model's block and attached to the node.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "readers/KPqxNodeAttributeFields.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxOpticalReference.h"
#include "scene/KPqxPatch.h"

namespace pqxsdk_2012_0 {

using KPqxNodeAttributeFields::Kind;

namespace {

/// A new unnamed attribute of the class, read by the reader's member when one is given.
template <typename T>
KPqxNodeAttribute *CreateAndRead(KPqxSdkManager *pManager, KPqxReaderNative5 &pReader,
                                 bool (KPqxReaderNative5::*pRead)(T *) = nullptr)
{
    T *lAttribute = T::Create(pManager, "");
    if (lAttribute && pRead)
        (pReader.*pRead)(lAttribute);
    return lAttribute;
}

} // namespace

bool KPqxReaderNative5::ReadNodeAttribute(KPqxNode *pNode)
{
    if (!pNode || !mFile)
        return true;
    KPqxFile &lFile = *mFile;
    KPqxNodeAttribute *lAttribute = nullptr;
    if (!lFile.FieldReadBegin("Type")) {
        lAttribute = CreateAndRead<KPqxMesh>(mManager, *this, &KPqxReaderNative5::ReadMesh);
    } else {
        const KString lKeyword = lFile.FieldReadString();
        lFile.FieldReadEnd();
        const KPqxNodeAttributeFields::KindKeyword *lRow = KPqxNodeAttributeFields::FindKind(lKeyword.BufferConst(), 5);
        switch (lRow ? lRow->mKind : Kind::CachedEffect) {
        case Kind::Null:
            lAttribute = CreateAndRead<KPqxNull>(mManager, *this, &KPqxReaderNative5::ReadNullProperties);
            break;
        case Kind::Marker:
            if (KPqxMarker *lMarker = KPqxMarker::Create(mManager, "")) {
                lMarker->SetType(KPqxMarker::EMarkerType(lRow->mSubType));
                ReadMarker(lMarker);
                lAttribute = lMarker;
            }
            break;
        case Kind::Skeleton:
            if (KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mManager, "")) {
                KPqxNodeAttributeFields::ReadSkeleton(lFile, *lSkeleton, lRow->mSubType);
                lAttribute = lSkeleton;
            }
            break;
        case Kind::Nurb:
            lAttribute = CreateAndRead<KPqxNurb>(mManager, *this, &KPqxReaderNative5::ReadNurb);
            break;
        case Kind::Patch:
            lAttribute = CreateAndRead<KPqxPatch>(mManager, *this, &KPqxReaderNative5::ReadPatch);
            break;
        case Kind::Light:
            lAttribute = CreateAndRead<KPqxLight>(mManager, *this, &KPqxReaderNative5::ReadLight);
            break;
        case Kind::Camera:
            lAttribute = CreateAndRead<KPqxCamera>(mManager, *this, &KPqxReaderNative5::ReadCamera);
            break;
        case Kind::CameraSwitcher:
            // Attached before its records are read.
            if (KPqxCameraSwitcher *lCameraSwitcher = KPqxCameraSwitcher::Create(mManager, "")) {
                pNode->SetNodeAttribute(lCameraSwitcher);
                ReadCameraSwitcherIndices(lCameraSwitcher);
            }
            break;
        case Kind::Optical:
            lAttribute = CreateAndRead<KPqxOpticalReference>(mManager, *this);
            break;
        case Kind::CachedEffect:
        case Kind::LodGroup:
        case Kind::CameraStereo:
        case Kind::Mesh:
            break;
        }
    }
    if (lAttribute) {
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
