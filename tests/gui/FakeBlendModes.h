#pragma once
// A preferred texture pool class for the layer page's blend-mode box: its mixer offers seven
// modes, shown through the translation context "FakeMixer".

#include "support/ClassRegistryScope.h"

#include "ClassDesc.h"
#include "TextureMixer.h"
#include "TexturePool.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex::test {

class FakeMixer : public TextureMixer
{
public:
    unsigned BlendModeCount() const override { return 7; }
    QString BlendModeDisplayName(int iMode) override { return QCoreApplication::translate("FakeMixer", s_aNames[iMode]); }
    QString BlendModeName(int iMode) override { return QString::fromLatin1(s_aNames[iMode]); }

private:
    static constexpr const char *s_aNames[] = {"Normal", "Darken", "Multiply", "Lighten", "Overlay", "Difference", "Hue"};
};

/// Counts the living pools, so a test sees the page's temporary pool go.
class FakePool : public TexturePool
{
public:
    static inline int s_iLiving = 0;
    FakePool() : m_pMixer(new FakeMixer) { ++s_iLiving; }
    ~FakePool() override { --s_iLiving; }
    TextureMixer *Mixer() const override { return m_pMixer.get(); }

private:
    std::unique_ptr<FakeMixer> m_pMixer;
};

inline Node *MakeFakePool(unsigned)
{
    return new FakePool;
}

/// Registers a preferred texture pool class made by the factory while it lives.
class PoolClass
{
public:
    explicit PoolClass(ClassDesc::Factory pFactory = &MakeFakePool)
    {
        new ClassDesc(TexturePool::StaticClass(), TexturePool::StaticClass(), QStringLiteral("FakePool"),
                      QStringLiteral("Fake Pool"), pFactory, 1000, 0);
    }

private:
    ClassRegistryScope m_cScope;
};

} // namespace kalvex::test
