#include "objectmodel/DeferredEvents.h"

#include "Node.h"

namespace kalvex::detail {

namespace {
int s_iDispatchDepth = 0;
} // namespace

void QueueDeferredEvent(Node *pNode, const Attribute &cAttribute)
{
    s_aDeferredEvents.Add(DeferredEvent{pNode, &cAttribute});
}

void ForgetDeferredEventsOf(const Node *pNode)
{
    for (DeferredEvent &cEvent : s_aDeferredEvents)
        if (cEvent.m_pNode == pNode)
            cEvent.m_pNode = nullptr;
}

void DeliverDeferredEvents()
{
    for (uint32_t i = 0; i < s_aDeferredEvents.ItemCount(); ++i)
    {
        const DeferredEvent cEvent = s_aDeferredEvents[i];
        if (cEvent.m_pNode)
            cEvent.m_pNode->OnNodeEvent(*cEvent.m_pAttribute, etDeferred);
    }
    s_aDeferredEvents.SetItemCount(0);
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
