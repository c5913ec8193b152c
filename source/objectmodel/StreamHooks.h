#pragma once
// The services a file stream uses that belong to later parts of the application: file events
// of the kernel, the main window's progress bar and its cancel request, the application title
// and the interaction controller's held-modifier state. Each is a plain function pointer that
// its owner sets once it exists; while unset, the stream goes on without it (names stay
// unchanged, no progress is shown, nothing is cancelled, the title is the application's name,
// no modifier state is reset).
// Thread-safety: set during start-up, read on the GUI thread.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

/// The file events a stream raises; the values are those of the kernel's file event types.
enum class StreamFileEvent : int
{
    ReadOpen = 2,
    ReadClosed = 3,
    WriteOpen = 4,
    WriteClosed = 5
};

struct StreamHooks
{
    /// Announces a file event and returns the name to use (a listener may replace it).
    QString (*m_pFileEvent)(StreamFileEvent eType, const QString &sName) = nullptr;
    /// Starts the progress bar with a text, a total and the step between visible updates.
    void (*m_pProgressStart)(const QString &sText, int64_t iTotal, int64_t iStep) = nullptr;
    /// Reports the current value, in the unit of the total.
    void (*m_pProgressSet)(int64_t iValue) = nullptr;
    void (*m_pProgressEnd)() = nullptr;
    /// Whether the user asked to cancel the progress run (Escape while busy); the request is
    /// consumed.
    bool (*m_pTakeCancelRequest)() = nullptr;
    /// The product name and version, the caption of the stream's message boxes.
    QString (*m_pApplicationTitle)() = nullptr;
    /// Forgets the interaction controller's remembered modifier key after a modal box.
    void (*m_pResetHeldModifier)() = nullptr;
};

extern constinit StreamHooks s_cStreamHooks;

/// The name after the file event (the given one while nobody listens).
QString AnnounceFileEvent(StreamFileEvent eType, const QString &sName);
void ProgressStart(const QString &sText, int64_t iTotal, int64_t iStep);
void ProgressSet(int64_t iValue);
void ProgressEnd();
bool TakeProgressCancelRequest();
QString HookedApplicationTitle();
void ResetHeldModifier();

} // namespace kalvex::detail
