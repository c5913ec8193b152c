#pragma once
/// \file FileEventNotifier.h
/// The short-lived node that the kernel broadcasts for file dialogs and file opening and closing.

#include "Node.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

/// What happens to which file. The kernel points its `m_pFileEvent` attribute at a notifier
/// for the time of one broadcast; a listener links an `AttributePointer<FileEventNotifier>`
/// of its own to that attribute and may replace the file name, which the broadcaster then
/// uses (the folder a dialog opens in, the file a stream opens). Listeners neither keep nor
/// delete the notifier.
class FileEventNotifier : public virtual Node
{
    KALVEX_DECLARE_CLASS(FileEventNotifier)

public:
    enum Type : int32_t
    {
        ftLoadDialog = 0,  ///< an open, multi-open or folder dialog is about to open; the name is its start folder
        ftSaveDialog = 1,  ///< a save dialog is about to open; the name is its start folder
        ftReadOpen = 2,    ///< a stream is about to open the file for reading
        ftReadClosed = 3,  ///< a stream that read the file has closed it
        ftWriteOpen = 4,   ///< a stream is about to open the file for writing
        ftWriteClosed = 5  ///< a stream that wrote the file has closed it
    };

    FileEventNotifier();
    /// Copies type and file name; the copy is a node of its own.
    FileEventNotifier(const FileEventNotifier &cOther);
    FileEventNotifier &operator=(const FileEventNotifier &cOther);
    ~FileEventNotifier() override;

    Type m_eType = ftLoadDialog;
    QString m_sFileName;
};

} // namespace kalvex
