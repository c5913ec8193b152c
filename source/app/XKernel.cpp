#include "app/XKernel.h"

#include "objectmodel/StreamHooks.h"
#include "subdivision/QuadIndexTables.h"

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
        // The quad index tables are rebuilt on demand; subdivision levels release their own
        // caches through their linked gates.
        detail::ReleaseQuadIndexTables();
    }
}

} // namespace kalvex
