#include "readers/KPqxNodeAttributeFields.h"

#include "core/objects/KPqxObject.h"
#include "core/string/KString.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxSkeleton.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxModelFields.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNull.h"

#include <cstring>

namespace pqxsdk_2012_0::KPqxNodeAttributeFields {
namespace {

constexpr unsigned cV5 = 1u << 5;
constexpr unsigned cV6 = 1u << 6;
constexpr unsigned cV7 = 1u << 7;

/// The keywords in the order the version-7 reader compares them, then those only the older
/// versions know.
constexpr KindKeyword cKinds[] = {
    {"CachedEffect", Kind::CachedEffect, 0, cV7},
    {"LodGroup", Kind::LodGroup, 0, cV6 | cV7},
    {"Null", Kind::Null, 0, cV5 | cV6 | cV7},
    {"Light", Kind::Light, 0, cV5 | cV6 | cV7},
    {"Camera", Kind::Camera, 0, cV5 | cV6 | cV7},
    {"CameraStereo", Kind::CameraStereo, 0, cV6 | cV7},
    {"CameraSwitcher", Kind::CameraSwitcher, 0, cV5 | cV6 | cV7},
    {"Optical", Kind::Optical, 0, cV5 | cV6 | cV7},
    {"Marker", Kind::Marker, KPqxMarker::Marker, cV5 | cV6 | cV7},
    {"OpticalMarker", Kind::Marker, KPqxMarker::OpticalMarker, cV5 | cV6 | cV7},
    {"IKEffector", Kind::Marker, KPqxMarker::IKEffector, cV5 | cV6 | cV7},
    {"FKEffector", Kind::Marker, KPqxMarker::FKEffector, cV5 | cV6 | cV7},
    {"Root", Kind::Skeleton, KPqxSkeleton::eRoot, cV5 | cV6 | cV7},
    {"Effector", Kind::Skeleton, KPqxSkeleton::eEffector, cV5 | cV6 | cV7},
    {"Limb", Kind::Skeleton, KPqxSkeleton::eLimb, cV5 | cV6 | cV7},
    {"LimbNode", Kind::Skeleton, KPqxSkeleton::eLimbNode, cV5 | cV6 | cV7},
    {"Mesh", Kind::Mesh, 0, cV6},
    {"Nurb", Kind::Nurb, 0, cV5 | cV6},
    {"Patch", Kind::Patch, 0, cV5 | cV6},
};

using KPqxModelFields::EnterBlock;
using KPqxModelFields::LeaveBlock;

/// The first value of the field as a double, when the field is present.
bool ReadDouble(KPqxFile &pFile, const char *pName, double &outValue)
{
    return KPqxFieldBlocks::ReadValues(pFile, pName, &outValue, 1);
}

/// The first three values of the field, when the field is present.
bool ReadDouble3(KPqxFile &pFile, const char *pName, pqxDouble3 &outValue)
{
    return KPqxFieldBlocks::ReadValues(pFile, pName, &outValue[0], 3);
}

/// The component "X", "Y" or "Z" selects; -1 for another name.
int ComponentOf(const KString &pName)
{
    if (pName == "X")
        return 0;
    if (pName == "Y")
        return 1;
    if (pName == "Z")
        return 2;
    return -1;
}

/// The legacy layout of a marker's colour: the defaults of the "X", "Y" and "Z" channels of
/// the record's first "Color" channel. Each field is visited once; the record's block is
/// rewound afterwards so that later fields are found from its start.
void ReadLegacyColor(KPqxFile &pFile, pqxDouble3 &pColor)
{
    while (pFile.FieldReadBegin("Channel")) {
        if (KPqxObject::StripPrefix(pFile.FieldReadString()) != "Color") {
            pFile.FieldReadEnd();
            continue;
        }
        const bool lHasBlock = pFile.FieldHasBlock();
        if (pFile.FieldReadBlockBegin()) {
            while (pFile.FieldReadBegin("Channel")) {
                const int lComponent = ComponentOf(KPqxObject::StripPrefix(pFile.FieldReadString()));
                if (lComponent >= 0) {
                    const bool lChannelBlock = pFile.FieldHasBlock();
                    if (pFile.FieldReadBlockBegin()) {
                        pColor[lComponent] = pFile.FieldReadDoubleField("Default", pColor[lComponent]);
                        pFile.FieldReadBlockEnd();
                    } else if (lChannelBlock) {
                        pFile.FieldReadBlockEnd();
                    }
                }
                pFile.FieldReadEnd();
            }
            pFile.FieldReadBlockEnd();
        } else if (lHasBlock) {
            pFile.FieldReadBlockEnd();
        }
        pFile.FieldReadEnd();
        break;
    }
    pFile.FieldReadResetPosition();
}

/// "Size" and "Color" of a limb's or limb node's "Properties" block.
void ReadLimbProperties(KPqxFile &pFile, KPqxSkeleton &pSkeleton)
{
    double lSize = 0.0;
    if (ReadDouble(pFile, "Size", lSize))
        pSkeleton.Size.Set(lSize);
    pqxDouble3 lColor;
    if (ReadDouble3(pFile, "Color", lColor))
        pSkeleton.SetLimbNodeColor(KPqxColor(lColor[0], lColor[1], lColor[2], 1.0));
}

} // namespace

const KindKeyword *FindKind(const char *pKeyword, int pVersion)
{
    if (!pKeyword || pVersion < 5 || pVersion > 7)
        return nullptr;
    for (const KindKeyword &lRow : cKinds)
        if ((lRow.mVersions & (1u << pVersion)) && std::strcmp(lRow.mKeyword, pKeyword) == 0)
            return &lRow;
    return nullptr;
}

bool ReadNullProperties(KPqxFile &pFile, KPqxNull &pNull)
{
    if (!EnterBlock(pFile, "Properties"))
        return true;
    double lSize = 0.0;
    if (ReadDouble(pFile, "Size", lSize))
        pNull.Size.Set(lSize);
    LeaveBlock(pFile);
    return true;
}

bool ReadMarker(KPqxFile &pFile, KPqxMarker &pMarker)
{
    pqxDouble3 lColor = pMarker.Color.Get();
    if (EnterBlock(pFile, "Properties")) {
        pMarker.Look.Set(pFile.FieldReadIntField("Look", pMarker.Look.Get()));
        pMarker.Size.Set(pFile.FieldReadDoubleField("Size", pMarker.Size.Get()));
        ReadDouble3(pFile, "Color", lColor);
        pqxDouble3 lPivot = pMarker.IKPivot.Get();
        if (ReadDouble3(pFile, "IKPivot", lPivot))
            pMarker.IKPivot.Set(lPivot);
        pMarker.ShowLabel.Set(pFile.FieldReadIntField("ShowLabel", pMarker.ShowLabel.Get() ? 1 : 0) != 0);
        LeaveBlock(pFile);
    } else {
        ReadLegacyColor(pFile, lColor);
    }
    pMarker.Color.Set(lColor);
    if (pMarker.GetType() != KPqxMarker::IKEffector)
        return true;
    // Each value lands only in a property the marker has now.
    pMarker.SetIKReachTranslation(pFile.FieldReadDoubleField("IKReachTranslation", 0.0));
    pMarker.SetIKReachRotation(pFile.FieldReadDoubleField("IKReachRotation", 0.0));
    for (const char *lName : {"IK Reach Translation", "IK Reach Rotation"}) {
        if (pMarker.FindProperty(lName).IsValid())
            continue;
        KPqxProperty lProperty = KPqxProperty::CreateOnObject(&pMarker, FindDataType(lName), lName, "");
        if (lProperty.IsValid())
            lProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
    }
    return true;
}

void ReadSkeleton(KPqxFile &pFile, KPqxSkeleton &pSkeleton, int pType)
{
    pSkeleton.SetSkeletonType(KPqxSkeleton::EType(pType));
    switch (pSkeleton.GetSkeletonType()) {
    case KPqxSkeleton::eRoot:
        if (EnterBlock(pFile, "Properties")) {
            double lSize = 0.0;
            if (ReadDouble(pFile, "Size", lSize))
                pSkeleton.Size.Set(lSize);
            LeaveBlock(pFile);
        }
        break;
    case KPqxSkeleton::eLimb: {
        double lLength = 0.0;
        if (ReadDouble(pFile, "LimbLength", lLength))
            pSkeleton.LimbLength.Set(lLength);
        if (EnterBlock(pFile, "Properties")) {
            ReadLimbProperties(pFile, pSkeleton);
            LeaveBlock(pFile);
        }
        break;
    }
    case KPqxSkeleton::eLimbNode: {
        // A limb node without a "Properties" field gives its size in hundredths.
        const bool lHasProperties = pFile.FieldGetInstanceCount("Properties") > 0;
        if (EnterBlock(pFile, "Properties")) {
            ReadLimbProperties(pFile, pSkeleton);
            LeaveBlock(pFile);
        } else if (!lHasProperties) {
            double lSize = 0.0;
            if (ReadDouble(pFile, "Size", lSize))
                pSkeleton.Size.Set(lSize * 100.0);
        }
        break;
    }
    case KPqxSkeleton::eEffector:
        break;
    }
}

} // namespace pqxsdk_2012_0::KPqxNodeAttributeFields
