#pragma once
/// \file vlibSearchPath.h
/// Search-path lists of the VLIB file layer (lists whose node names are folders ending in "/"),
/// looking names up along the current list, and finding driver programs.
///
/// Found folders are returned as text from the SDK's memory entries, freed with `KPqxMemFree`.

#include "iff/VLIB/vlibList.h"

namespace pqxsdk_2012_0 {

/// Appends the entries of the text (split at tabs and semicolons; at most 4095 characters are
/// used), each with one trailing "/"; an entry of 261 characters or more is skipped (errno 38,
/// error 40), as is an empty one.
void vlibAddSearchPath(VlibList *pList, const char *pText);
/// A new list marked not owned, filled from the text.
VlibList *vlibNewSearchPath(const char *pText);
/// Looks the name up (mode "r..." tests reading, "r+" reading and writing): without a current
/// list, or for a name beginning with "/", "\", "0" or with ":" as second character, the name
/// itself must be accessible and not a folder, and the result is empty text; otherwise the
/// first folder of the list holding it is returned. Null when not found (errno tells why);
/// error 21 for an empty name, 24 for a null name or a mode not beginning with "r".
char *vlibFindFile(const char *pName, const char *pMode);
/// The folder of the driver program among the folders `vlibSearchList` gives for "drivers"
/// (separated by blanks), or null.
char *vlibFindDriver(const char *pDriver);
/// The list `vlibFindFile` searches (none by default); the caller keeps ownership.
void vlibSetCurrentSearchPath(VlibList *pList);
VlibList *vlibCurrentSearchPath();

} // namespace pqxsdk_2012_0
