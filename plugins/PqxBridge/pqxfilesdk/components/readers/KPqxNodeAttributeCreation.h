#pragma once
/// \file KPqxNodeAttributeCreation.h
/// The attribute of a kind keyword's row, made alike by the three native readers: created or
/// reused from a reference with its class template (the older reader gives neither), its type
/// set, then its kind's own fields read from the current block through the reader's members.

#include "fileio/KPqxFile.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "readers/KPqxClassTemplates.h"
#include "readers/KPqxNodeAttributeFields.h"
#include "readers/KPqxObjectCreation.h"
#include "scene/KPqxCachedEffect.h"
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

namespace pqxsdk_2012_0::KPqxNodeAttributeFields {

/// Where the attribute of a record comes from.
struct KindSource
{
    KPqxSdkManager *mManager;
    KPqxFile &mFile;
    const KString &mName;
    /// The object to clone or take (null for a new attribute).
    KPqxObject *mReference;
    const KPqxClassTemplateMap &mTemplates;
    /// The registered class a new light is made of when there is one ("" for a plain light).
    const char *mLightClass;
    /// When given, a camera switcher is attached to this node before its records are read.
    KPqxNode *mSwitcherNode = nullptr;
};

/// The attribute of the row's kind, read by the reader's members; null when it could not be
/// made (a light class whose objects are no lights, for one) or the reader has no reader of
/// the kind's geometry.
template <typename Reader>
KPqxNodeAttribute *CreateKind(Reader &pReader, const KindKeyword &pRow, const KindSource &pSource)
{
    const auto lMake = [&pSource]<typename T>(T *, const char *pClassName = "") {
        return KPqxObjectCreation::CreateOrReuse<T>(pSource.mManager, pSource.mName, pSource.mReference,
                                                    pSource.mTemplates, pClassName);
    };
    // Makes the attribute and reads it with the member, when both exist.
    const auto lMakeAndRead = [&](auto *pKind, auto pRead, const char *pClassName = "") -> KPqxNodeAttribute * {
        auto *lAttribute = lMake(pKind, pClassName);
        if (lAttribute)
            pRead(lAttribute);
        return lAttribute;
    };
    switch (pRow.mKind) {
    case Kind::CachedEffect:
        return lMake(static_cast<KPqxCachedEffect *>(nullptr));
    case Kind::LodGroup:
        return lMake(static_cast<KPqxLodGroup *>(nullptr));
    case Kind::Optical:
        return lMake(static_cast<KPqxOpticalReference *>(nullptr));
    case Kind::Null:
        return lMakeAndRead(static_cast<KPqxNull *>(nullptr), [&](KPqxNull *p) { pReader.ReadNullProperties(p); });
    case Kind::Light:
        return lMakeAndRead(
            static_cast<KPqxLight *>(nullptr), [&](KPqxLight *p) { pReader.ReadLight(p); }, pSource.mLightClass);
    case Kind::Camera:
        return lMakeAndRead(static_cast<KPqxCamera *>(nullptr), [&](KPqxCamera *p) { pReader.ReadCamera(p); });
    case Kind::CameraStereo:
        return lMakeAndRead(static_cast<KPqxCameraStereo *>(nullptr),
                            [&](KPqxCameraStereo *) { pSource.mFile.FieldReadIntField("Version", 0); });
    case Kind::CameraSwitcher:
        return lMakeAndRead(static_cast<KPqxCameraSwitcher *>(nullptr), [&](KPqxCameraSwitcher *p) {
            if (pSource.mSwitcherNode)
                pSource.mSwitcherNode->SetNodeAttribute(p);
            pReader.ReadCameraSwitcherIndices(p);
        });
    case Kind::Marker:
        // The type first, so that its properties exist when the fields land.
        return lMakeAndRead(static_cast<KPqxMarker *>(nullptr), [&](KPqxMarker *p) {
            p->SetType(KPqxMarker::EMarkerType(pRow.mSubType));
            pReader.ReadMarker(p);
        });
    case Kind::Skeleton:
        return lMakeAndRead(static_cast<KPqxSkeleton *>(nullptr),
                            [&](KPqxSkeleton *p) { ReadSkeleton(pSource.mFile, *p, pRow.mSubType); });
    case Kind::Mesh:
        if constexpr (requires(KPqxMesh *p) { pReader.ReadMesh(p); })
            return lMakeAndRead(static_cast<KPqxMesh *>(nullptr), [&](KPqxMesh *p) { pReader.ReadMesh(p); });
        break;
    case Kind::Nurb:
        if constexpr (requires(KPqxNurb *p) { pReader.ReadNurb(p); })
            return lMakeAndRead(static_cast<KPqxNurb *>(nullptr), [&](KPqxNurb *p) { pReader.ReadNurb(p); });
        break;
    case Kind::Patch:
        if constexpr (requires(KPqxPatch *p) { pReader.ReadPatch(p); })
            return lMakeAndRead(static_cast<KPqxPatch *>(nullptr), [&](KPqxPatch *p) { pReader.ReadPatch(p); });
        break;
    }
    return nullptr;
}

} // namespace pqxsdk_2012_0::KPqxNodeAttributeFields
