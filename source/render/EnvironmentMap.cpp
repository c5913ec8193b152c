/*
 * Supplies a do-nothing base for environment maps: copying transfers no state, and loading or
 * converting throws until a derived class overrides it.
 */
#include "EnvironmentMap.h"

namespace kalvex {

EnvironmentMap::EnvironmentMap() = default;

EnvironmentMap::EnvironmentMap(const EnvironmentMap &) : Node()
{
}

EnvironmentMap &EnvironmentMap::operator=(const EnvironmentMap &)
{
    return *this;
}

EnvironmentMap::~EnvironmentMap() = default;

// Counts 0 and 1 both give a single object from plain new, larger counts an array from new[], so
// the caller must release them with the matching delete.
Node *EnvironmentMap::CreateInstances(unsigned iCount)
{
    if (iCount < 2)
    {
        EnvironmentMap *pMap = new EnvironmentMap();
        pMap->Initialize();
        return pMap;
    }
    EnvironmentMap *pMaps = new EnvironmentMap[iCount];
    for (unsigned i = 0; i < iCount; ++i)
        pMaps[i].Initialize();
    return pMaps;
}

bool EnvironmentMap::Load(const QString &)
{
    ThrowNotOverridden("kalvex::EnvironmentMap::Load");
}

unsigned EnvironmentMap::ConvertToOpenGLTexture()
{
    ThrowNotOverridden("kalvex::EnvironmentMap::ConvertToOpenGLTexture");
}

} // namespace kalvex
