#pragma once
// The check of the translator's self-test cases.

namespace kalvex::pqxselftest {

/// Does nothing while bHolds is true; otherwise logs "UnitTest assert failed: <pExpression>"
/// and throws a heap `Error` of code 4 that names "PqxTester::Go", the self-test's folder and
/// the line of the check.
void PqxTestAssert(bool bHolds, const char *pExpression, int iLine);

} // namespace kalvex::pqxselftest

/// A check whose logged text is given apart from the condition: the texts are fixed strings
/// that the self-test's readers look for, while the condition is written as the code needs.
#define PQX_TEST_ASSERT(condition, text) ::kalvex::pqxselftest::PqxTestAssert(bool(condition), text, __LINE__)
