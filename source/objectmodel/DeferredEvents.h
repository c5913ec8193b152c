#pragma once
// The process-wide queue of deferred node events. Requests are queued during the dispatch
// of a user-interface event and delivered, in request order, when the outermost dispatch
// returns. GUI thread only.

#include "Store.h"

namespace kalvex {
struct Attribute;
class Node;
} // namespace kalvex

namespace kalvex::detail {

struct DeferredEvent
{
    Node *m_pNode;                  ///< null once the node is destroyed: the entry is skipped
    const Attribute *m_pAttribute;
};

/// The queue itself, built while the library loads.
extern Store<DeferredEvent> &s_aDeferredEvents;

/// Appends a request without looking for duplicates; nothing is reported when the queue cannot grow.
void QueueDeferredEvent(Node *pNode, const Attribute &cAttribute);
/// Keeps the node's entries but makes them skip delivery.
void ForgetDeferredEventsOf(const Node *pNode);
/// Delivers every queued entry (also those queued during delivery), then empties the queue
/// and releases its storage. Each entry leaves the queue before its handler runs; when a
/// handler throws, the entries not yet run stay queued for the next pass.
void DeliverDeferredEvents();
/// Delivers the queue only when the dispatch under way is the outermost one (depth 1):
/// nested event loops and the events start-up delivers while it holds a level run nothing.
void ProcessDeferredEvents();
int EventDispatchDepth();
/// The application's event dispatch brackets each event with these; leaving the outermost
/// dispatch delivers the queue.
void EnterEventDispatch();
void LeaveEventDispatch();
/// Leaves a level without delivering: after an event whose handler failed, and when start-up
/// gives up the level it holds (entered before the first event) just before the event loop.
void LeaveEventDispatchWithoutDelivery();

} // namespace kalvex::detail
