#pragma once
/// \file KPqxObjectClassLookup.h
/// The class of an object type and sub-type read from a file: a procedural
/// definition's class, the class registered for the file type, the class named
/// by the sub-type or by the type, or else a new class "type_subtype" derived
/// from `KPqxObject`, kept registered so that later records and reads find it.
/// A manager takes at most `cMaxClasses` such classes, and none for a name
/// longer than `cMaxNameLength` bytes, so that no file can grow the class
/// registry without bound.

#include "core/objects/KPqxClassId.h"

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxSdkManager;

namespace KPqxObjectClassLookup {

inline constexpr int cMaxClasses = 4096;
inline constexpr size_t cMaxNameLength = 1024;

/// The class, or the empty id when a new one was refused by the limits.
KPqxClassId FindOrRegister(const char *pType, const char *pSubType, KPqxSdkManager &pManager);

/// As above; a refusal sets the file's error 10 "Invalid data" the first time
/// the flag is clear, and sets the flag.
KPqxClassId FindOrRegister(const char *pType, const char *pSubType, KPqxSdkManager &pManager, KPqxFile *pFile,
                           bool &pRefusalReported);

} // namespace KPqxObjectClassLookup

} // namespace pqxsdk_2012_0
