#pragma once
/// \file KPqxWriterPasswordOption.h
/// The password protection every native writer records at one point of its file.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxIOSettings;

/// Records the password protection at this point of a binary file when "Password_Enable"
/// (default on) is set and "Password" is not empty; a text file gets a warning instead, since
/// it cannot carry the protection. The password is never written as text.
void KPqxWritePasswordOption(KPqxFile *pFile, const KPqxIOSettings *pSettings, KString &ioWarnings);

} // namespace pqxsdk_2012_0
