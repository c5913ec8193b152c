#pragma once
/// \file KPqxMarkerOptions.h
/// The option paths the marker formats set as their defaults.

namespace pqxsdk_2012_0 {

#define PQX_MARKER_IMPORT "Import|AdvOptGrp|FileFormat|Motion_Base|"
#define PQX_MARKER_EXPORT "Export|AdvOptGrp|FileFormat|Motion_Base|"
inline constexpr const char *cMotionImportAsOpticalSegments = PQX_MARKER_IMPORT "MotionAsOpticalSegments";
inline constexpr const char *cMotionImportHoldOccluded = PQX_MARKER_IMPORT "MotionSetOccludedToLastValidPos";
inline constexpr const char *cMotionImportExactZero = PQX_MARKER_IMPORT "MotionExactZeroAsOccluded";
inline constexpr const char *cMotionExportGapsAsValidData = PQX_MARKER_EXPORT "MotionGapsAsValidData";
#undef PQX_MARKER_IMPORT
#undef PQX_MARKER_EXPORT

} // namespace pqxsdk_2012_0
