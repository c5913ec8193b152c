/*
 * Collects failure codes in a fixed list with a separate overflow entry and a pending flag that
 * other toolkit code polls to stop early. Pushing fills the first entry whose code is 0 and pairs
 * the code with a constant text; clearing resets the codes and the flag together. Whether an entry
 * is filled is decided by its code alone, so readers must not judge by the text pointer.
 */
#include "3ds/Tk3dsError.h"

namespace pqxsdk_2012_0 {

namespace {

// Filled from the front without gaps; code 0 ends the filled part.
Tk3dsError sTk3dsErrors[kTk3dsErrorEntryCount] = {};
Tk3dsError sTk3dsErrorOverflow = {};
// Kept apart from the list so that the frequent question whether to go on costs no walk.
bool sTk3dsErrorPending = false;

// Texts are the messages callers show unchanged; their wording is kept as files and users know it.
constexpr const char *kTk3dsErrorTexts[] = {
    "NO_FTK_ERRORS: No errors are pending",
    "ERR_NO_MEM: Not enough memory to complete operation",
    "ERR_INVALID_ARG: The argument passed to the function is invalid.  Usually caused by a NULL pointer or an "
    "out of range numeric argument.",
    "ERR_INVALID_DATA: The structure passed as an argument to the function has invalid or out of range data in "
    "its fields.",
    "ERR_INVALID_CHUNK: An invalid chunk structure was encountered while reading the database. Usually caused by "
    "a corrupt database or file",
    "ERR_INVALID_DATABASE: The database passed as an argument has not be created yet.",
    "ERR_WRONG_DATABASE: The database passed as an argument is the wrong kind of database for this function.",
    "ERR_UNFOUND_CHUNK: The database is missing important file chunks needed to fill out the requested "
    "structure.  Usually caused by a corrupt database or file",
    "ERR_WRONG_OBJECT: The name passed to the functions exists, but is not the type of object asked for.  For "
    "example, asking for a mesh object with the GetCameraByName3ds function.",
    "ERR_NO_SUCH_FILE: The filename passed as an argument for reading does not exist",
    "ERR_INIT_FAILED: Failed to initialize structure passed as an argument",
    "ERR_OPENING_FILE: Could not open requested file",
    "ERR_CLOSING_FILE: Could not close requested file",
    "ERR_READING_FILE: Error occurred while reading file",
    "ERR_CREATING_DATABASE: Error occurred while creating database",
    "ERR_READING_DATABASE: Error occurred while reading database",
    "ERR_WRITING_DATABASE: Error occurred while writing database",
    "ERR_WRITING_FILE: Error occurred while writing file",
    "ERR_STRING_TOO_LONG: String encountered in file, structure, or as an argument was longer than expected.  "
    "Possibly caused by an uninitialized pointer, corrupt file or database",
    "ERR_TOO_MANY_FILES: The toolkit has reached its maximum open file limit of 252 files.",
};

} // namespace

// Returns constant text that callers must not free, and never null, whatever the code.
const char *Tk3dsErrorText(int32_t pCode)
{
    // The code is used directly as an index, so the text table must keep the order of the
    // enumerators 0 to 19. Negative codes and the unused values 20 and 21 fall through to the
    // unknown text.
    if (pCode >= 0 && pCode <= ERR_TOO_MANY_FILES)
        return kTk3dsErrorTexts[pCode];
    if (pCode == N_ERRORS)
        return "N_ERRORS: More errors were reported then could be recorded.";
    return "Unknown error code was encountered";
}

void Tk3dsPushError(int32_t pCode)
{
    if (pCode == NO_FTK_ERRORS)
        return;
    sTk3dsErrorPending = true;
    // Stops one short of the end. Errors 1 to 19 land at indexes 0 to 18; the 20th goes to the
    // overflow entry with its own code, and the 21st turns that entry into N_ERRORS.
    for (int i = 0; i < kTk3dsErrorEntryCount - 1; ++i) {
        if (sTk3dsErrors[i].mCode == 0) {
            sTk3dsErrors[i] = {pCode, Tk3dsErrorText(pCode)};
            // Renews the end mark behind the new entry; for index 18 this is the last entry, 19.
            sTk3dsErrors[i + 1].mCode = 0;
            return;
        }
    }
    if (sTk3dsErrorOverflow.mCode == 0)
        sTk3dsErrorOverflow = {pCode, Tk3dsErrorText(pCode)};
    else
        sTk3dsErrorOverflow = {N_ERRORS, Tk3dsErrorText(N_ERRORS)};
}

void Tk3dsClearErrors()
{
    sTk3dsErrorPending = false;
    // The codes alone are reset; the old text pointers stay and mean nothing while the code is 0.
    for (Tk3dsError &lEntry : sTk3dsErrors)
        lEntry.mCode = 0;
    // A stale overflow would report lost errors on the next full list.
    sTk3dsErrorOverflow.mCode = 0;
}

const Tk3dsError *Tk3dsGetErrorList()
{
    return sTk3dsErrors;
}

const Tk3dsError *Tk3dsGetErrorOverflow()
{
    return &sTk3dsErrorOverflow;
}

bool Tk3dsErrorPending()
{
    return sTk3dsErrorPending;
}

void Tk3dsPrintErrors(FILE *pStream)
{
    if (!pStream)
        return;
    // Walks back over the whole list and skips empty entries. The overflow entry is not printed;
    // callers that want it use Tk3dsGetErrorOverflow.
    for (int i = kTk3dsErrorEntryCount - 1; i >= 0; --i) {
        if (sTk3dsErrors[i].mCode != 0)
            std::fprintf(pStream, "%s\n", sTk3dsErrors[i].mText);
    }
}

} // namespace pqxsdk_2012_0
