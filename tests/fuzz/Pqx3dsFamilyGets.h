#pragma once
// The input of the 3DS toolkit's fuzz targets loaded as a database, and the gets of every record
// of one family by position and by its listed name, each released, with the check that the
// family's count agrees with its list of names.
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsLists.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <cstdlib>

namespace fuzz {

/// The bytes written to the target's input file and loaded; null when the file cannot be written.
inline pqxsdk_2012_0::Tk3dsDatabase *Load3dsFuzzDatabase(const char *pName, const uint8_t *pData, size_t pSize)
{
    using namespace pqxsdk_2012_0;
    const std::string lPath = WritePqxInputFile(pName, ".3ds", pData, pSize);
    if (lPath.empty())
        return nullptr;
    Tk3dsClearErrors();
    Tk3dsDatabase *lDatabase = nullptr;
    Tk3dsInitDatabase(&lDatabase);
    if (Tk3dsFile *lFile = Tk3dsOpenFile(lPath.c_str(), "rb"))
        Tk3dsLoadDatabase(lFile, lDatabase);
    Tk3dsClearErrors();
    return lDatabase;
}

/// Releases the database and closes every toolkit file, leaving no error behind.
inline void Release3dsFuzzDatabase(pqxsdk_2012_0::Tk3dsDatabase *pDatabase)
{
    using namespace pqxsdk_2012_0;
    Tk3dsReleaseDatabase(&pDatabase);
    Tk3dsClearErrors();
    Tk3dsCloseAllFiles();
    Tk3dsClearErrors();
}

/// Gets each object of a family by position and by its listed name, releasing each record.
template <class Record, class Count, class List, class ByIndex, class ByName, class Release>
void Get3dsFamily(pqxsdk_2012_0::Tk3dsDatabase *pDatabase, Count pCount, List pList, ByIndex pByIndex, ByName pByName,
                  Release pRelease)
{
    using namespace pqxsdk_2012_0;
    const uint32_t lCount = pCount(pDatabase);
    Tk3dsStringList *lNames = nullptr;
    pList(pDatabase, &lNames);
    if (!Tk3dsErrorPending() && lNames && lNames->mCount != lCount)
        std::abort();
    Tk3dsClearErrors();
    // One past the count too: a position past the end must change nothing.
    for (uint32_t i = 0; i <= lCount && i < 64; ++i) {
        Record *lRecord = nullptr;
        pByIndex(pDatabase, i, &lRecord);
        Tk3dsClearErrors();
        if (lRecord)
            pRelease(&lRecord);
        Tk3dsClearErrors();
        if (lNames && i < lNames->mCount && lNames->mStrings[i]) {
            pByName(pDatabase, lNames->mStrings[i], &lRecord);
            Tk3dsClearErrors();
            if (lRecord)
                pRelease(&lRecord);
            Tk3dsClearErrors();
        }
    }
    Tk3dsReleaseStringList(&lNames);
}

} // namespace fuzz
