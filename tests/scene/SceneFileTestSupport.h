#pragma once
// What the scene file tests share: the scene file hooks replaced for a test (a made-up view
// frame, recorded bookmarks), the bytes of files, a size limit that makes writes fail, and a
// builder of hand-made scene bodies of older versions.

#include "scene/SceneFileHooks.h"
#include "support/ServiceFixture.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/resource.h>

#include <csignal>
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

template <class T>
T ValueAt(const QByteArray &aBytes, qsizetype iOffset)
{
    T tValue{};
    if (iOffset >= 0 && iOffset + qsizetype(sizeof(T)) <= aBytes.size())
        std::memcpy(&tValue, aBytes.constData() + iOffset, sizeof(T));
    return tValue;
}

/// Files written by this process stop growing at the size while the object lives: a write
/// beyond it fails as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t iBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_cOld);
        m_pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cLimit = m_cOld;
        cLimit.rlim_cur = iBytes;
        setrlimit(RLIMIT_FSIZE, &cLimit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_cOld);
        std::signal(SIGXFSZ, m_pOldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_cOld{};
    void (*m_pOldHandler)(int) = nullptr;
};

/// The bytes of a stream file of an older version, written field by field.
class BodyBytes
{
public:
    explicit BodyBytes(int32_t iVersion) { Int(iVersion); }
    BodyBytes &Int(int32_t iValue)
    {
        m_aBytes.append(reinterpret_cast<const char *>(&iValue), sizeof(iValue));
        return *this;
    }
    BodyBytes &Text(const QString &sText)
    {
        const QByteArray aUtf8 = sText.toUtf8();
        Int(int32_t(aUtf8.size()));
        m_aBytes.append(aUtf8);
        return *this;
    }
    BodyBytes &Block(const QByteArray &aBytes)
    {
        Int(int32_t(aBytes.size()));
        m_aBytes.append(aBytes);
        return *this;
    }
    BodyBytes &Zeros(int iCount)
    {
        m_aBytes.append(QByteArray(iCount, '\0'));
        return *this;
    }
    /// A null node reference of files from 300 to 502: an empty class name and index −1.
    BodyBytes &NullReference() { return Text(QString()).Int(-1); }
    /// The node's name and its four null tree links, as files from 300 to 344 hold them.
    BodyBytes &TreeNode(const QString &sName)
    {
        Text(sName);
        for (int i = 0; i < 4; ++i)
            NullReference();
        return *this;
    }
    /// The view's settings record of files from 314 on: eleven switches.
    BodyBytes &ViewSettings() { return Zeros(11); }
    /// A camera record of files from 300 to 338: fixed values (all zero), the tree node,
    /// rotation centre and three locks.
    BodyBytes &CameraRecord()
    {
        Zeros(213);
        TreeNode(QStringLiteral("Old camera"));
        return Zeros(12 + 3);
    }
    const QByteArray &Bytes() const { return m_aBytes; }

private:
    QByteArray m_aBytes;
};

} // namespace kalvex::test
