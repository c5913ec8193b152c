#pragma once
/// \file KPqxClassSet.h
/// The process-wide classes: the set of registered classes by name, shared by every manager,
/// and every record ever defined by a registration, in registration order (a record defined
/// under a name already taken is kept here and freed at the teardown).

#include "core/objects/KPqxClassId.h"

namespace pqxsdk_2012_0 {

namespace KPqxClassSet {

void Create();
/// Ends every record: those of the set class by class in name order, then the rest.
void Destroy();
bool Exists();
/// Defines the record and keeps it; the empty id when no record can be had.
KPqxClassId Define(const char *pName, const KPqxClassId &pParent, KPqxObjectAllocator pAllocator,
                   const char *pFileTypeName, const char *pFileSubTypeName);
/// Enters the class under its name unless the name is taken; false then, or for an empty id.
bool Insert(const KPqxClassId &pClassId);
KPqxClassId Find(const char *pName);
/// The class is the one the set holds under its name.
bool Holds(const KPqxClassId &pClassId);
/// The class of the next greater name (the smallest for the empty id); empty after the last
/// or for a class the set does not hold.
KPqxClassId Next(const KPqxClassId &pClassId);
int GetCount();
/// Every record defined and not yet ended, in registration order (the set's and the rest).
int GetRegisteredCount();
KPqxClassId GetRegistered(int pIndex);
/// Whether an object of the class, or of a class derived from it, exists: the classes'
/// instance counts answer without visiting any object.
bool AnyInstanceOf(const KPqxClassId &pClassId);
/// Takes the class out of the set and ends its record.
void Remove(KPqxClassId &pClassId);

} // namespace KPqxClassSet

} // namespace pqxsdk_2012_0
