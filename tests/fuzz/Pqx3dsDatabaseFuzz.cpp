// Arbitrary bytes loaded as a 3DS database: the three indexes are rebuilt, the hierarchy and
// headers dumped to a null stream, the tree detached, saved to a scratch file and that file
// loaded again. Loading never leaves a parent, never loops, and saving writes a file that loads.
#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsDumps.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsTags.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace pqxsdk_2012_0;

namespace {

void Dump3dsTree(FILE *pStream, const Tk3dsChunk *pChunk, int pLevel)
{
    for (; pChunk; pChunk = pChunk->mNext) {
        Tk3dsPrintChunkHeader(pStream, pChunk, pLevel);
        Dump3dsTree(pStream, pChunk->mChildren, pLevel + 1);
    }
}

Tk3dsDatabase *Load3ds(const char *pPath)
{
    Tk3dsDatabase *lDatabase = nullptr;
    Tk3dsInitDatabase(&lDatabase);
    if (Tk3dsFile *lFile = Tk3dsOpenFile(pPath, "rb"))
        Tk3dsLoadDatabase(lFile, lDatabase);
    return lDatabase;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_3ds_database", ".3ds", pData, pSize);
    if (lPath.empty())
        return 0;
    static const std::string s_sSaved = "/tmp/fuzz_pqx_3ds_database_saved_" + std::to_string(getpid()) + ".3ds";
    static FILE *s_pNull = std::fopen("/dev/null", "w");

    Tk3dsClearErrors();
    Tk3dsDatabase *lDatabase = Load3ds(lPath.c_str());
    const bool lLoaded = !Tk3dsErrorPending();
    Tk3dsClearErrors();
    Tk3dsUpdateObjectList(lDatabase);
    Tk3dsUpdateMaterialList(lDatabase);
    Tk3dsUpdateNodeList(lDatabase);
    Tk3dsClearErrors();
    Dump3dsTree(s_pNull, lDatabase->mTop, 0);
    Tk3dsBuildHierarchyFromFile(lDatabase);
    Tk3dsPrintHierarchy(s_pNull);
    Tk3dsPrintHierarchyTree(s_pNull);
    Tk3dsReleaseHierarchy();
    Tk3dsClearErrors();
    if (lDatabase->mTop) {
        Tk3dsDetachDatabase(lDatabase);
        const bool lDetached = !Tk3dsErrorPending();
        Tk3dsClearErrors();
        if (Tk3dsFile *lOut = Tk3dsOpenFile(s_sSaved.c_str(), "wb")) {
            Tk3dsSaveDatabase(lOut, lDatabase);
            const bool lSaved = !Tk3dsErrorPending();
            Tk3dsClearErrors();
            Tk3dsCloseFile(lOut);
            Tk3dsClearErrors();
            // A sound file that was read whole is written so that it loads again.
            Tk3dsDatabase *lAgain = Load3ds(s_sSaved.c_str());
            if (lLoaded && lDetached && lSaved && Tk3dsGetDatabaseKind(lDatabase) != 0 && Tk3dsErrorPending())
                std::abort();
            Tk3dsReleaseDatabase(&lAgain);
        }
    }
    Tk3dsReleaseDatabase(&lDatabase);
    Tk3dsClearErrors();
    Tk3dsCloseAllFiles();
    Tk3dsClearErrors();
    std::remove(s_sSaved.c_str());
    return 0;
}
