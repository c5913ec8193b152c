#pragma once
// The events the folder-scan thread posts to its receiver.

#include "gui/widgets/ImgInfo.h"

#include <QtCore/QEvent>


namespace GUI {

/// The base of the folder-scan thread's events; it adds no data.
class ImgThreadEvent : public QEvent
{
public:
    explicit ImgThreadEvent(QEvent::Type eType) : QEvent(eType) {}
};

/// Carries one scanned image of a full scan. The type number is shared with another event of
/// the tray code, so a receiver checks the class (dynamic_cast) as well as the type.
/// A record nobody took goes with the event, so an event that is never delivered (its
/// receiver destroyed first) loses nothing.
class ImgThreadAppendThumbnailEvent : public ImgThreadEvent
{
public:
    static constexpr QEvent::Type s_eType = QEvent::Type(QEvent::User + 100);

    explicit ImgThreadAppendThumbnailEvent(ImgInfo *pInfo);
    ~ImgThreadAppendThumbnailEvent() override;
    ImgThreadAppendThumbnailEvent(const ImgThreadAppendThumbnailEvent &) = delete;
    ImgThreadAppendThumbnailEvent &operator=(const ImgThreadAppendThumbnailEvent &) = delete;

    /// Hands the record to the caller, who deletes it; null once taken.
    ImgInfo *takeInfo();

private:
    ImgInfo *m_pInfo = nullptr;
};

} // namespace GUI
