#include "gui/widgets/ImgThreadEvent.h"

#include <mutex>

namespace GUI {

namespace {

/// The record is put in on the scan thread and taken on the GUI thread: a lock of its own
/// orders the record's contents before the receiver's reads for every checker, also where the
/// event queue's own lock is not visible to it. Held for a pointer copy only.
std::mutex s_cHandOver;

} // namespace

ImgThreadAppendThumbnailEvent::ImgThreadAppendThumbnailEvent(ImgInfo *pInfo) : ImgThreadEvent(s_eType)
{
    std::lock_guard cLock(s_cHandOver);
    m_pInfo = pInfo;
}

ImgThreadAppendThumbnailEvent::~ImgThreadAppendThumbnailEvent()
{
    delete takeInfo();
}

ImgInfo *ImgThreadAppendThumbnailEvent::takeInfo()
{
    std::lock_guard cLock(s_cHandOver);
    ImgInfo *p = m_pInfo;
    m_pInfo = nullptr;
    return p;
}

} // namespace GUI
