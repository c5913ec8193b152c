#pragma once
// What the scene file tests share: the scene file hooks replaced for a test (a made-up view
// frame, recorded bookmarks), the bytes of files and a size limit that makes writes fail.

#include "scene/FileBytesAt.h"
#include "scene/OldSceneBodies.h"
#include "scene/SceneFileHooks.h"
#include "support/FileSizeLimit.h"
#include "support/ServiceFixture.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kalvex::test {

/// The scene file hooks while the object lives: a frame of the given size whose pixel at
/// (x, y from the bottom) has red x % 256, green y % 256 (none for size 0 × 0), bookmarks to
/// write, and the bookmarks read recorded.
class SceneFileHookScope
{
public:
    SceneFileHookScope() : m_cSaved(detail::s_cSceneFileHooks)
    {
        s_pActive = this;
        detail::s_cSceneFileHooks.m_pSerializeViewSettings = nullptr;
        detail::s_cSceneFileHooks.m_pReadViewPixels = [](Store<unsigned int> &aPixels, int &outWidth, int &outHeight) {
            if (!s_pActive->m_bView)
                return false;
            outWidth = s_pActive->m_iWidth;
            outHeight = s_pActive->m_iHeight;
            aPixels.SetItemCount(uint32_t(outWidth * outHeight), false);
            for (int y = 0; y < outHeight; ++y)
                for (int x = 0; x < outWidth; ++x)
                {
                    // RGBA bytes in memory order, as the view reads them.
                    const uint8_t aBytes[4] = {uint8_t(x % 256), uint8_t(y % 256), 0, 255};
                    std::memcpy(&aPixels[uint32_t(y * outWidth + x)], aBytes, 4);
                }
            return true;
        };
        detail::s_cSceneFileHooks.m_pSceneBookmarks = [] { return s_pActive->m_aToWrite; };
        detail::s_cSceneFileHooks.m_pAddBookmark = [](const detail::StoredBookmark &cBookmark) {
            s_pActive->m_aRead.append(cBookmark);
        };
    }
    ~SceneFileHookScope()
    {
        detail::s_cSceneFileHooks = m_cSaved;
        s_pActive = nullptr;
    }
    SceneFileHookScope(const SceneFileHookScope &) = delete;
    SceneFileHookScope &operator=(const SceneFileHookScope &) = delete;

    bool m_bView = true;
    int m_iWidth = 800;
    int m_iHeight = 600;
    QList<detail::StoredBookmark> m_aToWrite;
    QList<detail::StoredBookmark> m_aRead;

private:
    detail::SceneFileHooks m_cSaved;
    static inline SceneFileHookScope *s_pActive = nullptr;
};

/// The status texts shown, in order.
inline QStringList StatusTexts(const RecordingApplication &cApplication)
{
    QStringList aTexts;
    for (const auto &cCall : cApplication.m_aStatus)
        aTexts << cCall.m_sText;
    return aTexts;
}

inline QByteArray FileBytes(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

inline bool WriteFileBytes(const QString &sFile, const QByteArray &aBytes)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && cFile.write(aBytes) == aBytes.size();
}


} // namespace kalvex::test
