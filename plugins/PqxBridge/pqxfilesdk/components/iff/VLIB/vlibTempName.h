#pragma once
/// \file vlibTempName.h
/// Temporary files of the VLIB file layer. The folder is VLTMPDIR, else TMPDIR, else the C
/// library's temporary folder, looked up once; every name is created exclusively (mkstemp), so
/// no other process can take it between making and opening.

#include <cstddef>

namespace pqxsdk_2012_0 {

/// Creates an empty file "<folder>/<prefix>XXXXXX" and writes its name into the buffer: true, or
/// false (`vlibLastError` 40) when it cannot be made or the name does not fit.
bool vlibTempName(char *pBuffer, size_t pCapacity, const char *pPrefix);
/// A new temporary file open read-write (permission 0600) whose name is already removed; -1 on
/// failure.
int vlibOpenTempFile();
/// Forgets the folder: the next name reads the environment again.
void vlibForgetTempFolder();

} // namespace pqxsdk_2012_0
