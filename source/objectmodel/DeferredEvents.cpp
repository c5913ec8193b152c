#include "objectmodel/DeferredEvents.h"

#include "Node.h"
#include "objectmodel/NodeListLock.h"

namespace kalvex::detail {

namespace {
int s_iDispatchDepth = 0;

// Takes the first iDelivered entries off the queue when a pass ends, also when a handler's
// `Error` leaves it: what ran never runs again, what did not run waits for the next pass.
// An empty queue gives its storage back, so that the memory registry sees it go.
class DeliveredEntries
{
public:
    ~DeliveredEntries()
    {
        std::lock_guard cLock(NodeListLock());
        const uint32_t iCount = s_aDeferredEvents.ItemCount();
        if (m_iDelivered >= iCount)
        {
            s_aDeferredEvents.Clear();
            return;
        }
        for (uint32_t i = m_iDelivered; i < iCount; ++i)
            s_aDeferredEvents[i - m_iDelivered] = s_aDeferredEvents[i];
        s_aDeferredEvents.SetItemCount(iCount - m_iDelivered);
    }
    uint32_t m_iDelivered = 0;
};
} // namespace

void QueueDeferredEvent(Node *pNode, const Attribute &cAttribute)
{
    std::lock_guard cLock(NodeListLock());
    s_aDeferredEvents.Add(DeferredEvent{pNode, &cAttribute});
}

// Runs under the node-list lock, inside the node's destructor.
void ForgetDeferredEventsOf(const Node *pNode)
{
    for (DeferredEvent &cEvent : s_aDeferredEvents)
        if (cEvent.m_pNode == pNode)
            cEvent.m_pNode = nullptr;
}

void DeliverDeferredEvents()
{
    // Each entry is read under the lock and delivered outside it, since a listener may
    // create, delete or queue; the count is read again after every call, so requests made
    // by a handler run in the same pass.
    DeliveredEntries cDelivered;
    for (;;)
    {
        DeferredEvent cEvent;
        {
            std::lock_guard cLock(NodeListLock());
            if (cDelivered.m_iDelivered >= s_aDeferredEvents.ItemCount())
                return;
            cEvent = s_aDeferredEvents[cDelivered.m_iDelivered++];
        }
        if (cEvent.m_pNode)
            cEvent.m_pNode->OnNodeEvent(*cEvent.m_pAttribute, etDeferred);
    }
}

void ProcessDeferredEvents()
{
    if (s_iDispatchDepth == 1)
        DeliverDeferredEvents();
}

int EventDispatchDepth()
{
    return s_iDispatchDepth;
}

void EnterEventDispatch()
{
    ++s_iDispatchDepth;
}

void LeaveEventDispatch()
{
    if (--s_iDispatchDepth == 0)
        DeliverDeferredEvents();
}

void LeaveEventDispatchWithoutDelivery()
{
    --s_iDispatchDepth;
}

} // namespace kalvex::detail
