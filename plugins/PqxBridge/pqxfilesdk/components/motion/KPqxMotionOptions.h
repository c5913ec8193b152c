#pragma once
/// \file KPqxMotionOptions.h
/// The option paths the motion-capture readers and writers read and write.

namespace pqxsdk_2012_0 {

#define PQX_MOTION_IMPORT "Import|AdvOptGrp|FileFormat|Motion_Base|"
#define PQX_MOTION_EXPORT "Export|AdvOptGrp|FileFormat|Motion_Base|"
inline constexpr const char *cMotionImportStart = PQX_MOTION_IMPORT "MotionStart";
inline constexpr const char *cMotionImportFrameCount = PQX_MOTION_IMPORT "MotionFrameCount";
inline constexpr const char *cMotionImportFrameRate = PQX_MOTION_IMPORT "MotionFrameRate";
inline constexpr const char *cMotionExportStart = PQX_MOTION_EXPORT "MotionStart";
inline constexpr const char *cMotionExportFrameCount = PQX_MOTION_EXPORT "MotionFrameCount";
inline constexpr const char *cMotionExportFromGlobalPosition = PQX_MOTION_EXPORT "MotionFromGlobalPosition";
/// Whether C3D files are written with real numbers (else with scaled integers).
inline constexpr const char *cMotionExportC3dRealFormat = PQX_MOTION_EXPORT "MotionC3DRealFormat";
#undef PQX_MOTION_IMPORT
#undef PQX_MOTION_EXPORT

inline constexpr const char *cBvhCreateReferenceNode =
    "Import|AdvOptGrp|FileFormat|Biovision_BVH|MotionCreateReferenceNode";
inline constexpr const char *cBvhTranslation = "Export|AdvOptGrp|FileFormat|Biovision_BVH|MotionTranslation";

} // namespace pqxsdk_2012_0
