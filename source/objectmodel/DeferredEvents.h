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
/// Delivers every queued entry (also those queued during delivery), then empties the queue.
void DeliverDeferredEvents();
/// The application's event dispatch brackets each event with these; leaving the outermost
/// dispatch delivers the queue.
void EnterEventDispatch();
void LeaveEventDispatch();

} // namespace kalvex::detail
