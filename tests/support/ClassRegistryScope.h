#pragma once
// Classes that a test registers stay on the process-wide class registry only while the scope
// lives, so a later test of the same program finds the registry as the program started it.

#include "ClassDesc.h"

namespace kalvex::test {

/// Remembers the newest registered class and makes it the newest again when it ends; since a
/// registration links its class at the front, that takes every class registered meanwhile off
/// the registry. The descriptors stay allocated: objects made meanwhile may still point at them.
class ClassRegistryScope
{
public:
    ClassRegistryScope() : m_pFirst(ClassDesc::s_pFirst) {}
    ~ClassRegistryScope() { ClassDesc::s_pFirst = m_pFirst; }
    ClassRegistryScope(const ClassRegistryScope &) = delete;
    ClassRegistryScope &operator=(const ClassRegistryScope &) = delete;

private:
    const ClassDesc *m_pFirst;
};

} // namespace kalvex::test
