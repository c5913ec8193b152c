#pragma once
// The check of the translator's self-test cases.

#include <initializer_list>

namespace kalvex::pqxselftest {

/// Does nothing while bHolds is true; otherwise logs "UnitTest assert failed: <pExpression>"
/// and throws a heap `Error` of code 4 that names "PqxTester::Go", the self-test's folder and
/// the line of the check.
void PqxTestAssert(bool bHolds, const char *pExpression, int iLine);

} // namespace kalvex::pqxselftest

/// A check whose logged text is given apart from the condition: the texts are fixed strings
/// that the self-test's readers look for, while the condition is written as the code needs.
#define PQX_TEST_ASSERT(condition, text) ::kalvex::pqxselftest::PqxTestAssert(bool(condition), text, __LINE__)

namespace kalvex::pqxselftest {

/// One corner of a face or polygon, the vertex it must name, and the check's text.
struct PqxCornerCheck
{
    int m_iFace;
    int m_iCorner;
    int m_iVertex;
    const char *m_pText;
};

/// Checks each corner in order against what fCorner(face, corner) gives.
template <class CornerOf>
void AssertCorners(std::initializer_list<PqxCornerCheck> aCorners, CornerOf fCorner)
{
    for (const PqxCornerCheck &c : aCorners)
        PQX_TEST_ASSERT(fCorner(c.m_iFace, c.m_iCorner) == c.m_iVertex, c.m_pText);
}

} // namespace kalvex::pqxselftest
