#pragma once
// What the concrete image keeps about each layered document it is writing.

#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kalvex::imagestore {

/// One document being written: it goes to a temporary sibling of the target, which replaces
/// the target only once the document is complete and on the device. The visible layers are
/// composited as they are written, for a document closed without a merged image.
struct PSDWriteState
{
    QString m_sTarget;
    QString m_sTemporary;
    unsigned m_iWidth = 0;
    unsigned m_iHeight = 0;
    unsigned m_iChannels = 4;
    bool m_bHeaderWritten = false;
    bool m_bMergedWritten = false;
    bool m_bFailed = false;               ///< some operation on the document failed
    std::vector<uint8_t> m_aComposite;    ///< red, green, blue and alpha planes
};

/// The documents being written, by handle, for every image of the process: one image opens
/// a document and others write their pixels into it. Each document is used by one thread at
/// a time; the registry itself may be used from any thread.
class PSDWrites
{
public:
    static void Add(void *pFile, std::unique_ptr<PSDWriteState> pState);
    /// Null for a handle not being written.
    static PSDWriteState *Find(void *pFile);
    /// Removes the document and hands it over; null for a handle not being written.
    static std::unique_ptr<PSDWriteState> Take(void *pFile);
};

} // namespace kalvex::imagestore
