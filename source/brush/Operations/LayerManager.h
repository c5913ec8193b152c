#pragma once
// Keeps paint layers that were taken out of their channel alive while an undo record in one
// of the two operation buffers can still put them back.

#include "ClassDesc.h"
#include "EventGate.h"
#include "Node.h"

#include <QtCore/QHash>

namespace kalvex {
class Layer;
class OperationBuffer;
class Stream;
} // namespace kalvex

/// The owner of removed paint layers while their records sit in a buffer. A record that is
/// stored registers each layer it holds under the layer's node ID in the map of the buffer it
/// goes into (the undo map for the undo buffer, the redo map for anything else); reading the
/// record back takes the layer out again. When a buffer is cleared its records can never run,
/// so the layers of its map are deleted. The gates "ubclear" and "rbclear" follow the clear
/// gates of the interface's current undo and redo buffers.
/// Thread-safety: GUI thread only; the maps take no locks.
class LayerManager : public kalvex::Node
{
    KALVEX_DECLARE_CLASS(LayerManager)

public:
    LayerManager();
    /// Deletes every layer of both maps.
    ~LayerManager() override;

    /// The process's manager, made through the class registry on first use; its gates are
    /// (re)connected to the current buffers on every call.
    static LayerManager &Instance();

    /// Keeps the layer for the buffer the stream is, moves it to main memory (location 2) and
    /// answers its ID; 0 (nothing kept) for a null layer.
    int32_t Register(kalvex::Layer *pLayer, const kalvex::Stream &cStream);
    /// Removes and answers the layer kept under the ID for the stream's buffer; null when
    /// there is none.
    kalvex::Layer *Take(int32_t iID, const kalvex::Stream &cStream);
    /// The number of layers kept for the stream's buffer.
    int Count(const kalvex::Stream &cStream) const;

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

    kalvex::EventGate m_eUndoClear{this, QStringLiteral("ubclear")};
    kalvex::EventGate m_eRedoClear{this, QStringLiteral("rbclear")};

private:
    using LayerMap = QHash<uint32_t, kalvex::Layer *>;

    LayerMap &MapOf(const kalvex::Stream &cStream);
    const LayerMap &MapOf(const kalvex::Stream &cStream) const;
    /// Deletes every layer of the map and empties it.
    static void Purge(LayerMap &mLayers);
    /// Makes the gate a target of the buffer's clear gate, without hearing the connection.
    void Follow(kalvex::EventGate &cGate, kalvex::OperationBuffer *pBuffer);

    LayerMap m_mUndo;
    LayerMap m_mRedo;
    bool m_bConnecting = false;
};
