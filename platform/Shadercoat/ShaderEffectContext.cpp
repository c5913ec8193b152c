/*
 * Keeps the list of live effects and presents each as a vertex and a fragment entry. It stores
 * plain pointers and owns none, so an effect must be removed before it is destroyed.
 */
#include "Shadercoat/ShaderEffectContext.h"

#include <algorithm>

namespace kalvex {

// An effect already built is not built again; both entries of an effect share that one build.
bool ShaderEffectContext::Program::Compile() const
{
    if (!m_pEffect)
        return false;
    return m_pEffect->IsBuilt() || m_pEffect->Build();
}

std::vector<ShaderEffectContext::Program> ShaderEffectContext::Programs() const
{
    std::vector<Program> aPrograms;
    aPrograms.reserve(2 * m_aEffects.size());
    for (ShaderEffect *pEffect : m_aEffects)
    {
        aPrograms.push_back({pEffect, ShaderEffect::Stage::Vertex});
        aPrograms.push_back({pEffect, ShaderEffect::Stage::Fragment});
    }
    return aPrograms;
}

void ShaderEffectContext::Add(ShaderEffect *pEffect)
{
    if (pEffect && std::find(m_aEffects.begin(), m_aEffects.end(), pEffect) == m_aEffects.end())
        m_aEffects.push_back(pEffect);
}

void ShaderEffectContext::Remove(ShaderEffect *pEffect)
{
    m_aEffects.erase(std::remove(m_aEffects.begin(), m_aEffects.end(), pEffect), m_aEffects.end());
}

} // namespace kalvex
