#pragma once
/// \file KPqxHtrOptions.h
/// The option paths of the HTR reader's own group.

namespace pqxsdk_2012_0 {

#define PQX_HTR_IMPORT "Import|AdvOptGrp|FileFormat|MotionAnalysis_HTR|"
inline constexpr const char *cHtrBaseTInOffset = PQX_HTR_IMPORT "MotionBaseTInOffset";
inline constexpr const char *cHtrBaseRInPrerotation = PQX_HTR_IMPORT "MotionBaseRInPrerotation";
inline constexpr const char *cHtrCreateReferenceNode = PQX_HTR_IMPORT "MotionCreateReferenceNode";
#undef PQX_HTR_IMPORT

} // namespace pqxsdk_2012_0
