#pragma once
/// \file vlibEnvironment.h
/// The VLIB file layer's ties to its process: the folders it searches for support files, the
/// two project folders of the environment variables GRAPH and PROJ, the read retries at the
/// end of a stream, and sleeping. The state is process-wide and unguarded: one thread at a time.

#include <cstdint>

namespace pqxsdk_2012_0 {

/// The eleven folders searched for the support folder pName, separated by blanks, into a
/// buffer of 512 bytes (cut to 511 characters); nothing for a null buffer.
void vlibSearchList(char *pBuffer, const char *pName);
/// The graph folder (GRAPH, or "." without it), and the project folder (PROJ, or ".") into
/// pProj when given; each is read from the environment once, on first use.
const char *vlibProjectFolders(const char **pProj);
/// Replaces each folder given (not null) and puts GRAPH or PROJ into the environment.
void vlibSetProjectFolders(const char *pGraph, const char *pProj);
/// Releases both folders: the next request reads the environment again.
void vlibForgetProjectFolders();
/// How many more times a read waits a millisecond and reads again at the end of a stream.
void vlibSetReadRetries(int32_t pCount);
int32_t vlibReadRetries();
/// Sleeps that many milliseconds; answers the argument.
int32_t vlibSleep(int32_t pMilliseconds);
/// Called before a pipe's child starts; does nothing.
void vlibChildHook(int32_t pValue);

} // namespace pqxsdk_2012_0
