// Version-6 node attributes, held inside "Model" records: shared between models by name,
// started from a referenced attribute, or created from the model's kind.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxNodeAttributeFields.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLodGroup.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxOpticalReference.h"
#include "scene/KPqxPatch.h"

namespace pqxsdk_2012_0 {

using KPqxNodeAttributeFields::Kind;

bool KPqxReaderNative6::ReadModelNodeAttribute(KPqxNode *pNode, const KString &pTypeKeyword,
                                               KPqxDocumentReferenceMap *pReferences,
                                               bool &outIncludeAttributeProperties)
{
    outIncludeAttributeProperties = true;
    if (!pNode || !mFile)
        return true;
    const KString lReferenceTo = mFile->FieldReadTextField("NodeAttributeRefTo", "");
    const KString lAttributeName = mFile->FieldReadTextField("NodeAttributeName", "");
    KPqxObject *lTemplate = nullptr;
    if (!lAttributeName.IsEmpty() && lReferenceTo.IsEmpty()) {
        // An attribute an earlier model made is shared, its properties read once.
        if (KPqxObject *lShared = mAttributeMap.Find(lAttributeName.BufferConst())) {
            outIncludeAttributeProperties = false;
            KPqxNodeAttribute *lAttribute = KPqxCast<KPqxNodeAttribute>(lShared);
            if (!lAttribute)
                return false;
            pNode->SetNodeAttribute(lAttribute);
            return true;
        }
    } else if (!lAttributeName.IsEmpty()) {
        const KPqxDocumentReference *lEntry = pReferences ? pReferences->Find(lReferenceTo.BufferConst()) : nullptr;
        if (lEntry)
            lTemplate = lEntry->isExternal ? lEntry->object : mAttributeMap.Find(lReferenceTo.BufferConst());
    }
    const KString lName = KPqxObject::StripPrefix(lAttributeName.BufferConst());
    if (KPqxNodeAttribute *lAttribute = ReadNodeAttribute(pTypeKeyword, lName, lAttributeName, lTemplate))
        pNode->SetNodeAttribute(lAttribute);
    else
        outIncludeAttributeProperties = false;
    return true;
}

KPqxNodeAttribute *KPqxReaderNative6::ReadNodeAttribute(const KString &pTypeKeyword, const KString &pName,
                                                        const KString &pRegistrationName, KPqxObject *pTemplate)
{
    if (!mFile)
        return nullptr;
    const KPqxNodeAttributeFields::KindKeyword *lRow = KPqxNodeAttributeFields::FindKind(pTypeKeyword.BufferConst(), 6);
    if (!lRow)
        return nullptr;
    KPqxNodeAttribute *lAttribute = nullptr;
    switch (lRow->mKind) {
    case Kind::LodGroup:
        lAttribute = CreateOrReuseLodGroup(mManager, pName, pTemplate, mClassTemplates);
        break;
    case Kind::Null:
        if (KPqxNull *lNull = CreateOrReuseNull(mManager, pName, pTemplate, mClassTemplates)) {
            ReadNullProperties(lNull);
            lAttribute = lNull;
        }
        break;
    case Kind::Light:
        if (KPqxLight *lLight = CreateOrReuseLight(mManager, pName, pTemplate, mClassTemplates, "ORVTLightDefinition")) {
            ReadLight(lLight);
            lAttribute = lLight;
        }
        break;
    case Kind::Camera:
        if (KPqxCamera *lCamera = CreateOrReuseCamera(mManager, pName, pTemplate, mClassTemplates)) {
            ReadCamera(lCamera);
            lAttribute = lCamera;
        }
        break;
    case Kind::CameraStereo:
        if ((lAttribute = CreateOrReuseCameraStereo(mManager, pName, pTemplate, mClassTemplates)))
            mFile->FieldReadIntField("Version", 0);
        break;
    case Kind::CameraSwitcher:
        if (KPqxCameraSwitcher *lSwitcher = CreateOrReuseCameraSwitcher(mManager, pName, pTemplate, mClassTemplates)) {
            ReadCameraSwitcherIndices(lSwitcher);
            lAttribute = lSwitcher;
        }
        break;
    case Kind::Optical:
        lAttribute = CreateOrReuseOpticalReference(mManager, pName, pTemplate, mClassTemplates);
        break;
    case Kind::Marker:
        if (KPqxMarker *lMarker = CreateOrReuseMarker(mManager, pName, pTemplate, mClassTemplates)) {
            lMarker->SetType(KPqxMarker::EMarkerType(lRow->mSubType));
            ReadMarker(lMarker);
            lAttribute = lMarker;
        }
        break;
    case Kind::Skeleton:
        if (KPqxSkeleton *lSkeleton = CreateOrReuseSkeleton(mManager, pName, pTemplate, mClassTemplates)) {
            KPqxNodeAttributeFields::ReadSkeleton(*mFile, *lSkeleton, lRow->mSubType);
            lAttribute = lSkeleton;
        }
        break;
    case Kind::Mesh:
        if (KPqxMesh *lMesh = CreateOrReuseMesh(mManager, pName, pTemplate, mClassTemplates)) {
            ReadMesh(lMesh);
            lAttribute = lMesh;
        }
        break;
    case Kind::Nurb:
        if (KPqxNurb *lNurb = CreateOrReuseNurb(mManager, pName, pTemplate, mClassTemplates)) {
            ReadNurb(lNurb);
            lAttribute = lNurb;
        }
        break;
    case Kind::Patch:
        if (KPqxPatch *lPatch = CreateOrReusePatch(mManager, pName, pTemplate, mClassTemplates)) {
            ReadPatch(lPatch);
            lAttribute = lPatch;
        }
        break;
    case Kind::CachedEffect:
        break;
    }
    if (lAttribute && !pRegistrationName.IsEmpty())
        mAttributeMap.Insert(pRegistrationName.BufferConst(), lAttribute);
    return lAttribute;
}

bool KPqxReaderNative6::ReadNullProperties(KPqxNull *pNull)
{
    return !pNull || !mFile || KPqxNodeAttributeFields::ReadNullProperties(*mFile, *pNull);
}

bool KPqxReaderNative6::ReadMarker(KPqxMarker *pMarker)
{
    return !pMarker || !mFile || KPqxNodeAttributeFields::ReadMarker(*mFile, *pMarker);
}

} // namespace pqxsdk_2012_0
