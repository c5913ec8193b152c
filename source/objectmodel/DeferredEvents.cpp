#include "objectmodel/DeferredEvents.h"

#include "Node.h"
#include "objectmodel/NodeListLock.h"

namespace kalvex::detail {

namespace {
int s_iDispatchDepth = 0;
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
    // create, delete or queue.
    for (uint32_t i = 0;; ++i)
    {
        DeferredEvent cEvent;
        {
            std::lock_guard cLock(NodeListLock());
            if (i >= s_aDeferredEvents.ItemCount())
            {
                s_aDeferredEvents.SetItemCount(0);
                return;
            }
            cEvent = s_aDeferredEvents[i];
        }
        if (cEvent.m_pNode)
            cEvent.m_pNode->OnNodeEvent(*cEvent.m_pAttribute, etDeferred);
    }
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

} // namespace kalvex::detail
