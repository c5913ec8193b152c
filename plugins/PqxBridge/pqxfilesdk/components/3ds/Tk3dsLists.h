#pragma once
/// \file Tk3dsLists.h
/// The two list records of the 3DS toolkit: the name index of a database (names owned, chunks
/// not) and the string lists handed to callers.

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;

struct Tk3dsNameListEntry
{
    char *mName;
    Tk3dsChunk *mChunk;
};

struct Tk3dsNameList
{
    uint32_t mCount;
    Tk3dsNameListEntry *mEntries; // count entries; null when count is 0
};

struct Tk3dsStringList
{
    uint32_t mCount;
    uint32_t mCapacity;
    char **mStrings; // capacity entries; every non-null string is owned
};

/// Makes the record when none is stored yet and gives it count empty entries; the entries an
/// existing record held are released first.
void Tk3dsInitNameList(Tk3dsNameList **ioList, uint32_t pCount);
void Tk3dsReleaseNameList(Tk3dsNameList **ioList);
/// Makes the record when none is stored yet, with count strings and room for count, or for 5
/// when count is 0; the strings an existing record held are released first.
void Tk3dsInitStringList(Tk3dsStringList **ioList, uint32_t pCount);
/// Appends a copy of the string, growing a full list by 5.
void Tk3dsAddToStringList(Tk3dsStringList **ioList, const char *pString);
void Tk3dsReleaseStringList(Tk3dsStringList **ioList);

} // namespace pqxsdk_2012_0
