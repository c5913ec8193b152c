#pragma once
/// \file KPqxNodeAttributeFields.h
/// What the three native readers share to make a node's attribute: the kind keywords of the
/// files, with the versions that know each, and the fields of nulls, markers and skeletons,
/// each read from the current block of the file (the attribute's record in version 7, the
/// model's record in versions 6 and 5), leaving the file at that block.

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxMarker;
class KPqxNull;
class KPqxSkeleton;

namespace KPqxNodeAttributeFields {

/// The kinds the keywords name.
enum class Kind
{
    CachedEffect,
    LodGroup,
    Null,
    Light,
    Camera,
    CameraStereo,
    CameraSwitcher,
    Optical,
    Marker,
    Skeleton,
    Mesh,
    Nurb,
    Patch
};

/// One keyword of the table: its kind, the marker or skeleton type it sets (0 for the other
/// kinds), and the versions (bit 5, 6 and 7 of a mask) that know it.
struct KindKeyword
{
    const char *mKeyword;
    Kind mKind;
    int mSubType;
    unsigned mVersions;
};

/// The keyword's row for the major version (5, 6 or 7), compared exactly; null when that
/// version does not know the keyword.
const KindKeyword *FindKind(const char *pKeyword, int pVersion);

/// "Size" of a "Properties" block into the null's "Size". True.
bool ReadNullProperties(KPqxFile &pFile, KPqxNull &pNull);

/// The marker's "Properties" block (or, without one, the legacy "Channel" "Color" block),
/// its colour, and for an IK effector the two reach values with their properties. True.
bool ReadMarker(KPqxFile &pFile, KPqxMarker &pMarker);

/// Sets the skeleton type (`KPqxSkeleton::EType`), then reads its fields: the size (in the
/// "Properties" block, or for a limb node without one a "Size" field in hundredths), the limb
/// length of a limb, the colour of limbs and limb nodes; an effector reads nothing.
void ReadSkeleton(KPqxFile &pFile, KPqxSkeleton &pSkeleton, int pType);

} // namespace KPqxNodeAttributeFields

} // namespace pqxsdk_2012_0
