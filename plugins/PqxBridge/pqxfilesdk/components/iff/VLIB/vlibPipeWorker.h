#pragma once
/// \file vlibPipeWorker.h
/// The thread that feeds a pipe's program with a file's data, or collects its output into a
/// file, for files that have no descriptor of their own to give the program.

#include "iff/VLIB/vlibFile.h"

namespace pqxsdk_2012_0 {

/// Starts copying the rest of pFile into the descriptor (pFeed) or the descriptor's data into
/// pFile (!pFeed), in pieces of 512 bytes; the thread closes the descriptor and pFile when the
/// data ends. Null when the thread cannot start (nothing is closed then).
VlibPipeWorker *vlibStartPipeWorker(VlibFile *pFile, int pDescriptor, bool pFeed);
/// Waits for the pipe's worker to end and frees it; nothing when the file has none.
void vlibEndPipeWorker(VlibFile *pFile);

} // namespace pqxsdk_2012_0
