#pragma once
// Gets every record of one 3DS toolkit family by position and by its listed name, releasing each,
// and checks that the family's count agrees with its list of names.
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsLists.h"

#include <cstdint>
#include <cstdlib>

namespace fuzz {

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
