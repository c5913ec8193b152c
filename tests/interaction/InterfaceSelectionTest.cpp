/*
 * Checks how the controller keeps the selected geometries, the active geometry and the active
 * paint layer. Small fakes form the chain it walks, from geometry to material to channels to
 * layers. The paint layer is found by looking through the channels of the active geometry, so a
 * change made directly on a channel shows up in the controller's answer. Panel updates are
 * observed through the calls the fixture's widgets record.
 */
#include "InterfaceFixture.h"

#include "Geometry.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"

using namespace kalvex;
using namespace kalvex::test;

namespace {

class FakeGeometry : public Geometry
{
public:
    // Node is a virtual base, so the most derived class has to construct it; a name passed on by
    // Geometry would be ignored.
    explicit FakeGeometry(const QString &sName = QString()) : Node(sName, QString()) {}
    kalvex::Material *Material() const override { return m_pMaterial; }
    // Null until a test sets it, which provides the case of a geometry without a material.
    kalvex::Material *m_pMaterial = nullptr;
};

// Layer and channel refer to each other, so the channel has to be declared before the layer can
// hold a pointer to it.
class FakeChannel;

/// A paint layer: a layer of a channel that is also a texture pool.
class FakeLayer : public Layer, public TexturePool
{
public:
    FakeLayer(const QString &sName, FakeChannel *pChannel) : Node(sName, QString()), m_pChannel(pChannel) {}
    LayerContainer *Container() const override;
    void SetName(const QString &sName) override { Node::SetName(sName); }
    const ClassDesc *RuntimeClass() const override { return Layer::StaticClass(); }
    FakeChannel *m_pChannel;
};

/// A texture channel holding a base layer and one more.
class FakeChannel : public TexturePool, public LayerContainer
{
public:
    // The layers receive this before the channel is fully built, which works because their
    // constructor merely stores the pointer.
    explicit FakeChannel(const QString &sName)
        : m_sName(sName), m_cBase(QStringLiteral("Base"), this), m_cSecond(QStringLiteral("Layer 2"), this)
    {
    }
    // The pool's name hides the node's overload on purpose, as the pool class does.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    QString Name() override { return m_sName; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    void SetName(const QString &sName) override { m_sName = sName; }
    const ClassDesc *RuntimeClass() const override { return TexturePool::StaticClass(); }
    unsigned LayerCount() const override { return 2; }
    // Index 0 is the base and any other index gives the second layer, so callers have to stay
    // below LayerCount.
    kalvex::Layer *Layer(unsigned iIndex) const override
    {
        return iIndex == 0 ? const_cast<FakeLayer *>(&m_cBase) : const_cast<FakeLayer *>(&m_cSecond);
    }
    kalvex::Layer *ActiveLayer() const override { return m_pActive; }
    void SetActiveLayer(kalvex::Layer *pLayer) override { m_pActive = pLayer; }
    kalvex::Layer *BaseLayer() const override { return const_cast<FakeLayer *>(&m_cBase); }

    QString m_sName;
    FakeLayer m_cBase;
    FakeLayer m_cSecond;
    // A new channel starts at its base layer, which the controller treats as having no paint
    // layer.
    kalvex::Layer *m_pActive = &m_cBase;
};

// Defined after FakeChannel because converting its pointer to LayerContainer needs the complete
// class.
LayerContainer *FakeLayer::Container() const
{
    return m_pChannel;
}

class FakeMaterial : public Material
{
public:
    unsigned TextureCount() const override { return unsigned(m_aChannels.size()); }
    // QList::value returns null for an index outside the list instead of failing.
    TexturePool *Texture(unsigned iIndex) const override { return m_aChannels.value(int(iIndex)); }
    QList<TexturePool *> m_aChannels;
};

class InterfaceSelection : public InterfaceFixture
{
protected:
    InterfaceSelection()
    {
        m_cMaterial.m_aChannels = {&m_cDiffuse, &m_cSpecular};
        m_cGeometry.m_pMaterial = &m_cMaterial;
    }

    FakeChannel m_cDiffuse{QStringLiteral("Diffuse")};
    FakeChannel m_cSpecular{QStringLiteral("Specular")};
    FakeMaterial m_cMaterial;
    FakeGeometry m_cGeometry;
};

} // namespace

TEST_F(InterfaceSelection, TheSelectionListFollowsEveryCase)
{
    FakeGeometry a(QStringLiteral("a")), b(QStringLiteral("b"));
    struct Case
    {
        const char *m_pWhat;
        Geometry *m_pGeometry;
        bool m_bSelect;
        bool m_bMakeActive;
        QList<Geometry *> m_aSelection; ///< afterwards
        Geometry *m_pActive;            ///< afterwards
    };
    // The cases run in order on one controller and each starts from the state the last one left,
    // so they cannot be reordered. Selecting b with make-active turns {a} with a active into {a,
    // b} with b active; the last row then empties the list, yet b stays active.
    const Case aCases[] = {
        {"a selected and made active", &a, true, true, {&a}, &a},
        {"b appended, not made active", &b, true, false, {&a, &b}, &a},
        {"a again with make-active changes nothing", &a, true, true, {&a, &b}, &a},
        {"selecting null does nothing", nullptr, true, true, {&a, &b}, &a},
        {"b deselected", &b, false, false, {&a}, &a},
        {"b selected with make-active", &b, true, true, {&a, &b}, &b},
        {"deselecting null empties the list", nullptr, false, false, {}, &b},
    };
    for (const Case &cCase : aCases)
    {
        // Read anew for each case, so a row checks its own step. Selecting a again leaves list and
        // active geometry as they were but still raises the version of a by one.
        const unsigned iVersionA = a.Version(), iVersionB = b.Version();
        I().SelectGeometry(cCase.m_pGeometry, cCase.m_bSelect, cCase.m_bMakeActive);
        EXPECT_EQ(I().SelectedGeometries(), cCase.m_aSelection) << cCase.m_pWhat;
        EXPECT_EQ(I().ActiveGeometry(), cCase.m_pActive) << cCase.m_pWhat;
        // Every non-null geometry announces a content change; a null one announces nothing.
        EXPECT_EQ(a.Version(), iVersionA + (cCase.m_pGeometry == &a ? 1u : 0u)) << cCase.m_pWhat;
        EXPECT_EQ(b.Version(), iVersionB + (cCase.m_pGeometry == &b ? 1u : 0u)) << cCase.m_pWhat;
    }

    // Deselection removes every occurrence.
    I().SelectGeometry(&a, true, false);
    I().SelectGeometry(&a, false, false);
    EXPECT_TRUE(I().SelectedGeometries().isEmpty());
}

TEST_F(InterfaceSelection, ANewActiveGeometryRefreshesTheLayerPanelsOnce)
{
    I().SetActiveGeometry(&m_cGeometry);
    // The order is part of the check: the layer list comes before the two refreshes.
    EXPECT_EQ(m_cWidgets.m_aCalls, QStringList({"layer list", "refresh 0", "refresh 1"}));
    m_cWidgets.m_aCalls.clear();
    I().SetActiveGeometry(&m_cGeometry);
    EXPECT_TRUE(m_cWidgets.m_aCalls.isEmpty()) << "the active geometry again tells no panel";
}

TEST_F(InterfaceSelection, ThePaintLayerIsTheFirstChannelLayerAboveItsBase)
{
    EXPECT_EQ(I().ActivePaintLayer(), nullptr) << "no active geometry";
    I().SetActiveGeometry(&m_cGeometry);
    EXPECT_EQ(I().ActivePaintLayer(), nullptr) << "every channel at its base layer";
    // Set on the channel and not through the controller, which has to pass over Diffuse at its
    // base layer and find this one.
    m_cSpecular.SetActiveLayer(&m_cSpecular.m_cSecond);
    EXPECT_EQ(I().ActivePaintLayer(), &m_cSpecular.m_cSecond);

    // Setting a layer resets every channel to its base first.
    I().SetActivePaintLayer(&m_cDiffuse.m_cSecond);
    EXPECT_EQ(m_cDiffuse.ActiveLayer(), &m_cDiffuse.m_cSecond);
    // Specular was at its second layer before the call, so its return to the base shows the reset.
    EXPECT_EQ(m_cSpecular.ActiveLayer(), m_cSpecular.BaseLayer());
    // Null performs the reset and sets nothing afterwards, which leaves no paint layer active.
    I().SetActivePaintLayer(nullptr);
    EXPECT_EQ(m_cDiffuse.ActiveLayer(), m_cDiffuse.BaseLayer());
    EXPECT_EQ(I().ActivePaintLayer(), nullptr);

    // Both channels have a layer named "Layer 2", so the channel name decides. An unknown channel
    // or an unknown layer gives null.
    EXPECT_EQ(I().PaintLayerByName(QStringLiteral("Layer 2"), QStringLiteral("Diffuse")),
              static_cast<TexturePool *>(&m_cDiffuse.m_cSecond));
    EXPECT_EQ(I().PaintLayerByName(QStringLiteral("Layer 2"), QStringLiteral("Bump")), nullptr);
    EXPECT_EQ(I().PaintLayerByName(QStringLiteral("Layer 3"), QStringLiteral("Diffuse")), nullptr);

    // Diffuse still has its "Layer 2", but the lookups start from the active geometry, and this
    // one has no material to lead to the channels.
    FakeGeometry cBare;
    I().SetActiveGeometry(&cBare);
    EXPECT_EQ(I().ActivePaintLayer(), nullptr) << "no material";
    EXPECT_EQ(I().PaintLayerByName(QStringLiteral("Layer 2"), QStringLiteral("Diffuse")), nullptr);
}
