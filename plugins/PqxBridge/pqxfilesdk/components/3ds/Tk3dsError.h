#pragma once
/// \file Tk3dsError.h
/// The 3DS toolkit's error list: every toolkit operation reports a failure by pushing a code,
/// which also sets the pending flag; operations return at once while the flag is set, until
/// the list is cleared. The list and the flag are process-wide and unguarded: one import or
/// export at a time uses the toolkit.

#include <cstdint>
#include <cstdio>

namespace pqxsdk_2012_0 {

enum Tk3dsErrorCode : int32_t
{
    NO_FTK_ERRORS = 0,
    ERR_NO_MEM = 1,
    ERR_INVALID_ARG = 2,
    ERR_INVALID_DATA = 3,
    ERR_INVALID_CHUNK = 4,
    ERR_INVALID_DATABASE = 5,
    ERR_WRONG_DATABASE = 6,
    ERR_UNFOUND_CHUNK = 7,
    ERR_WRONG_OBJECT = 8,
    ERR_NO_SUCH_FILE = 9,
    ERR_INIT_FAILED = 10,
    ERR_OPENING_FILE = 11,
    ERR_CLOSING_FILE = 12,
    ERR_READING_FILE = 13,
    ERR_CREATING_DATABASE = 14,
    ERR_READING_DATABASE = 15,
    ERR_WRITING_DATABASE = 16,
    ERR_WRITING_FILE = 17,
    ERR_STRING_TOO_LONG = 18,
    ERR_TOO_MANY_FILES = 19,
    N_ERRORS = 22,
};

/// One entry of the list; code 0 marks an empty entry.
struct Tk3dsError
{
    int32_t mCode;
    const char *mText;
};

/// The entries of the list; the first 19 take errors in order, the 20th stays empty so that a
/// walk from the first entry always ends at a code 0.
inline constexpr int kTk3dsErrorEntryCount = 20;

/// Records an error; code 0 does nothing. Once the first 19 entries are taken, the overflow
/// entry takes the next error and from then on reads N_ERRORS.
void Tk3dsPushError(int32_t pCode);
/// The whole message of a code, beginning with its symbolic name.
const char *Tk3dsErrorText(int32_t pCode);
/// Clears the pending flag, the entries and the overflow entry.
void Tk3dsClearErrors();
/// The first entry; walk until a code 0.
const Tk3dsError *Tk3dsGetErrorList();
/// The entry that takes the errors after the first 19.
const Tk3dsError *Tk3dsGetErrorOverflow();
/// True while an error is recorded and not cleared.
bool Tk3dsErrorPending();
/// Writes the text of every filled entry and a newline, the newest error first.
void Tk3dsPrintErrors(FILE *pStream);

} // namespace pqxsdk_2012_0
