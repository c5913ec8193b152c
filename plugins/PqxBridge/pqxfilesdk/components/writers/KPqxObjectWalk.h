#pragma once
/// \file KPqxObjectWalk.h
/// Walks over long lists of objects that read each object only a little (the members of a
/// large document, the nodes below one parent): the list is looked up at once, and the memory
/// of the objects a few places ahead is asked for while the current one is read, so that the
/// walk does not wait for every object's memory in turn.

#include "core/memory/KPqxArray.h"

namespace pqxsdk_2012_0 {

class KPqxClassId;
class KPqxObject;

/// The object's sources of the class, as `GetSrcObjectOfClass` gives them for each index below
/// `GetSrcObjectCountOfClass`, in that order, looked up at once.
void KPqxSourceObjectsOfClass(const KPqxObject &pObject, const KPqxClassId &pClassId,
                              KPqxArray<KPqxObject *> &outObjects);
/// Asks ahead for the memory of the object (null: nothing) that a walk over a long list of
/// objects, each read a little, reaches soon.
void KPqxPrefetchObject(const KPqxObject *pObject);
/// The next step for an object asked for a while ago: its own record and its property page.
void KPqxPrefetchObjectPage(const KPqxObject *pObject);
/// Both steps, for the objects at their distances after the index.
void KPqxPrefetchAhead(const KPqxArray<KPqxObject *> &pObjects, int pIndex);
/// How many places ahead the walks ask for an object, and then for its page.
constexpr int kPqxPrefetchDistance = 8;
constexpr int kPqxPrefetchPageDistance = 4;

} // namespace pqxsdk_2012_0
