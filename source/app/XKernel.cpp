#include "app/XKernel.h"

#include "objectmodel/StreamHooks.h"

namespace kalvex {

namespace {

// File streams announce their files through the kernel's file event.
QString AnnounceStreamFileEvent(detail::StreamFileEvent eType, const QString &sName)
{
    return Kernel()->TriggerFileEvent(FileEventNotifier::Type(int(eType)), sName);
}

} // namespace

class Kernel *Kernel()
{
    return &detail::s_cKernel;
}

XKernel::XKernel()
{
    detail::s_cStreamHooks.m_pFileEvent = &AnnounceStreamFileEvent;
}

XKernel::~XKernel()
{
    detail::s_cStreamHooks.m_pFileEvent = nullptr;
}

void XKernel::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_eMemoryTaskBegin)
    {
        // Every cache that the framework can rebuild on demand is released here; none is
        // kept yet (subdivision levels release their own through their linked gates).
    }
}

} // namespace kalvex
