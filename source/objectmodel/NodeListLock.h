#pragma once
// The lock of the process-wide node list and of the deferred-event queue that node
// destruction edits. Nodes of some kinds (images for thumbnails) are created and deleted on
// worker threads while the GUI thread does the same; walks of the list stay GUI-thread work.

#include <mutex>

namespace kalvex::detail {

/// Held only for the few instructions that link, unlink or number a node or touch the queue;
/// nothing that runs under it creates or deletes nodes.
std::mutex &NodeListLock();

} // namespace kalvex::detail
