#pragma once
/// \file AssertFailed.h
/// The report of a failed assertion.

namespace kalvex {

/// Logs "Assertion failed in <file> line <line>\nThe expression <expression> is false.\n"
/// followed by the message (nothing for null), at most 1023 characters in all, and answers
/// false. Nothing else happens: the caller decides whether to go on.
/// Thread-safety: any thread.
bool AssertFailed(const char *pFile, int iLine, const char *pExpression, const char *pMessage);

} // namespace kalvex
