#pragma once
// The lock of the process-wide node list and of the deferred-event queue that node
// destruction edits. Nodes of some kinds (images for thumbnails) are created and deleted on
// worker threads while the GUI thread does the same; walks of the list stay GUI-thread work.

#include <mutex>

namespace kalvex::detail {

/// Held only for the few instructions that link, unlink or number a node or touch the queue;
/// nothing that runs under it creates or deletes nodes.
std::mutex &NodeListLock();

/// While one lives, the nodes its thread creates stay out of the node list, so that walks of
/// the list on the GUI thread never meet them half built or half destroyed: for private work
/// nodes of worker threads, such as the images the image browser's scan makes thumbnails with.
class UnlistedNodes
{
public:
    UnlistedNodes();
    ~UnlistedNodes();
    UnlistedNodes(const UnlistedNodes &) = delete;
    UnlistedNodes &operator=(const UnlistedNodes &) = delete;

private:
    bool m_bPrevious;
};

} // namespace kalvex::detail
