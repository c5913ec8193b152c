#pragma once
/// \file ShaderEffectContext.h
/// The effects of the process, walked program by program.

#include "Shadercoat/ShaderEffect.h"

#include <QtCore/QByteArray>

#include <vector>

namespace kalvex {

/// Every live `ShaderEffect` of the process, each with its two programs (vertex, then
/// fragment), so that a caller can find programs that did not build, build them again and
/// report their source. An effect joins at construction and leaves at destruction.
/// Thread-safety: GUI thread only.
class ShaderEffectContext
{
public:
    /// One stage of one effect.
    struct Program
    {
        ShaderEffect *m_pEffect = nullptr;
        ShaderEffect::Stage m_eStage = ShaderEffect::Stage::Vertex;

        /// Whether the effect of this stage is built (stages build and link together).
        bool IsCompiled() const { return m_pEffect && m_pEffect->IsBuilt(); }
        /// Builds the effect again when it is not built; true when it is built then.
        bool Compile() const;
        QByteArray Source() const { return m_pEffect ? m_pEffect->StageSource(m_eStage) : QByteArray(); }
    };

    /// The programs of every effect, in the order the effects were made.
    std::vector<Program> Programs() const;

    void Add(ShaderEffect *pEffect);
    void Remove(ShaderEffect *pEffect);

private:
    std::vector<ShaderEffect *> m_aEffects;
};

} // namespace kalvex
