/*
 * Keeps layers in memory and logs what the stack is asked to do with them. The stack owns its
 * layers through unique_ptr, so the raw pointers that link parents, siblings and tests stay valid
 * while its vectors grow. Top layers are counted and reached by index; children are left out of
 * both and hang on the parent that adopts them. Moves and reparents go into logs and leave the
 * order of the layers as it was, so a test compares the log and not the stack.
 */
#pragma once
// A small layer stack for the outliner layer lists: layers with children and siblings, an
// active and a base layer, and the moves the lists hand to the stack.

#include "Error.h"
#include "Layer.h"
#include "LayerContainer.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

namespace kalvex::test {

class FakeLayer : public Layer
{
public:
    explicit FakeLayer(const QString &sName) { SetName(sName); }

    float Transparency() const override { return m_fTransparency; }
    void SetTransparency(float f) override
    {
        m_fTransparency = f;
        // Counts calls through the setter only; a test that writes m_fTransparency directly leaves
        // the count alone.
        ++m_iTransparencySets;
    }
    Layer *Children() const override { return m_aChildren.empty() ? nullptr : m_aChildren.front(); }
    Layer *Next() const override { return m_pNext; }
    Layer *Prev() const override { return m_pPrev; }
    LayerContainer *Container() const override { return m_pContainer; }

    /// Makes the layers this layer's children, in that order.
    void Adopt(std::vector<FakeLayer *> aChildren)
    {
        // The container is copied from this layer, so the parent must already have its own. With
        // {D, E}, D gets no Prev and E as Next, E gets D as Prev and no Next, and Children()
        // returns D.
        m_aChildren.assign(aChildren.begin(), aChildren.end());
        for (size_t i = 0; i < aChildren.size(); ++i)
        {
            aChildren[i]->m_pContainer = m_pContainer;
            aChildren[i]->m_pPrev = i ? aChildren[i - 1] : nullptr;
            aChildren[i]->m_pNext = i + 1 < aChildren.size() ? aChildren[i + 1] : nullptr;
        }
    }

    float m_fTransparency = 1.0f;
    int m_iTransparencySets = 0;
    std::vector<Layer *> m_aChildren;
    Layer *m_pNext = nullptr;
    Layer *m_pPrev = nullptr;
    LayerContainer *m_pContainer = nullptr;
};

class FakeLayerStack : public LayerContainer
{
public:
    /// Layers named as given, index 0 first.
    FakeLayer *Add(const QString &sName)
    {
        m_aLayers.push_back(std::make_unique<FakeLayer>(sName));
        m_aLayers.back()->m_pContainer = this;
        return m_aLayers.back().get();
    }
    /// A layer kept by the stack that a parent adopts.
    FakeLayer *NewChild(const QString &sName)
    {
        m_aChildren.push_back(std::make_unique<FakeLayer>(sName));
        m_aChildren.back()->m_pContainer = this;
        return m_aChildren.back().get();
    }

    unsigned LayerCount() const override { return unsigned(m_aLayers.size()); }
    // The return type is qualified because inside this class the name Layer means this method. An
    // index past the end gives null.
    kalvex::Layer *Layer(unsigned i) const override { return i < m_aLayers.size() ? m_aLayers[i].get() : nullptr; }
    kalvex::Layer *ActiveLayer() const override { return m_pActive; }
    kalvex::Layer *BaseLayer() const override { return m_pBase; }
    void MoveLayer(kalvex::Layer *pLayer, kalvex::Layer *pTarget, bool bBefore) override
    {
        // The base class runs first, so when it throws, the move is not logged.
        if (m_bRefuseMoves)
            LayerContainer::MoveLayer(pLayer, pTarget, bBefore);
        m_aMoves.push_back({pLayer, pTarget, bBefore});
    }
    void ReparentLayer(kalvex::Layer *pLayer, kalvex::Layer *pParent) override
    {
        if (m_bRefuseMoves)
            LayerContainer::ReparentLayer(pLayer, pParent);
        // A reparent has no side to land on, so the third field is a fixed false, which expected
        // values must repeat.
        m_aReparents.push_back({pLayer, pParent, false});
    }

    struct Move
    {
        kalvex::Layer *m_pLayer;
        kalvex::Layer *m_pTarget;
        bool m_bBefore;
        bool operator==(const Move &) const = default;
    };

    std::vector<std::unique_ptr<FakeLayer>> m_aLayers, m_aChildren;
    kalvex::Layer *m_pActive = nullptr;
    kalvex::Layer *m_pBase = nullptr;
    bool m_bRefuseMoves = false;
    std::vector<Move> m_aMoves, m_aReparents;
};

} // namespace kalvex::test
