#pragma once
/// \file vlibSpawn.h
/// Starting commands as child processes for the VLIB file layer.
///
/// A command holding ">", "<" or "|", or beginning with "more" or "dir" (any case), runs through
/// the system shell ("sh -c"); any other command is split at blanks and run directly (looked up
/// on PATH). The command line may not reach 512 bytes. The child inherits the environment, the
/// working folder and the standard error stream.

#include <sys/types.h>

namespace pqxsdk_2012_0 {

/// Starts the command with the descriptors as its standard input and output; answers the
/// child's process id, which the caller waits for, or -1 (with `vlibLastError` 40) when it
/// cannot be started.
pid_t vlibSpawn(const char *pCommand, int pInput, int pOutput);
/// Runs the command with this process's standard input and output and waits for it: 0 when it
/// ran and the wait succeeded (its exit code aside), else -1.
int vlibRunCommand(const char *pCommand);

} // namespace pqxsdk_2012_0
