#pragma once
/// \file KFCurveSettings.h
/// The curve library's process-wide settings: the defaults every new unroll filter takes.
/// Plain unsynchronised values, read and written by one thread at a time.

namespace pqxsdk_2012_0 {

/// The precision of the unroll filter's path test (0.25 at start).
double GetUnrollPrecision();
/// Answers the value set.
double SetUnrollPrecision(double pPrecision);
/// Whether a new unroll filter tests the path quality (off at start).
bool GetUnrollPathTest();
void SetUnrollPathTest(bool pOn);

} // namespace pqxsdk_2012_0
