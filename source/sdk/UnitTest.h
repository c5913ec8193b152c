#pragma once
/// \file UnitTest.h
/// The base of built-in self-tests.

#include "Node.h"

namespace kalvex {

/// A registered class derived from UnitTest is created once in test mode after the plug-ins
/// load, and runs its checks from Go. The base holds nothing and tests nothing.
class UnitTest : public virtual Node
{
    KALVEX_DECLARE_CLASS(UnitTest)

public:
    UnitTest();
    ~UnitTest() override;

    /// Runs every check: Go(false, "").
    virtual void RunAllTests();
    virtual void Go(bool bVerbose, const QString &sCommand);
};

} // namespace kalvex
