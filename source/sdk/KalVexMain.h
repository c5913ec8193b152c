#pragma once
/// \file KalVexMain.h
/// The framework's start-up entry, called by the kalvex program.

/// Runs the whole application and returns the process's exit code.
int KalVexMain(int argc, char **argv);
