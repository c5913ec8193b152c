/*
 * Reads the embedded JPEG bytes of a scene file without loading the scene. `ReadSceneThumbnail`
 * opens the stream and `ReadThumbnailBytes` finds the picture by the file's version; corrupt data
 * is raised as an error, which the outer function turns into an empty result.
 */
#include "gui/dialogs/SceneThumbnail.h"

#include "Error.h"
#include "Stream.h"
#include "objectmodel/XStream.h"

#include <memory>

namespace GUI {
namespace {

constexpr int s_iFirstVersionWithThumbnail = 338;
constexpr int s_iLastVersionWithoutPosition = 504;

[[noreturn]] void RaiseCorruptThumbnail()
{
    throw new kalvex::Error(QStringLiteral("Corrupt thumbnail"), kalvex::Error::ecGeneral, "GUI::ReadSceneThumbnail",
                            __FILE__, __LINE__);
}

QByteArray ReadThumbnailBytes(kalvex::Stream &cStream)
{
    if (cStream.IsOlderThan(s_iFirstVersionWithThumbnail))
        return {};
    auto *pFile = dynamic_cast<kalvex::XStream *>(&cStream);
    // Version 504 reads the count right where the stream stands after opening; version 505 first
    // moves to the recorded position. A stream that is not an `XStream` has no such position and
    // ends as corrupt here.
    if (cStream.IsNewerThan(s_iLastVersionWithoutPosition))
    {
        const int64_t iPosition = pFile ? pFile->m_iThumbnailPosition : -1;
        if (iPosition < 0)
            RaiseCorruptThumbnail();
        // A file saved without a picture records position 0.
        if (iPosition == 0)
            return {};
        cStream.SetCurrentPosition(uint64_t(iPosition));
    }
    const int32_t iCount = cStream.ReadInt();
    // The count comes from the file: it may not ask for more than the file still holds.
    if (iCount < 0 || (pFile && uint64_t(iCount) > pFile->RemainingBytes()))
        RaiseCorruptThumbnail();
    QByteArray aBytes(iCount, Qt::Uninitialized);
    if (iCount > 0 && cStream.Read(aBytes.data(), uint64_t(iCount)) != uint64_t(iCount))
        RaiseCorruptThumbnail();
    return aBytes;
}

} // namespace

SceneThumbnail ReadSceneThumbnail(const QString &sPath)
{
    SceneThumbnail cResult;
    std::unique_ptr<kalvex::Stream> pStream(dynamic_cast<kalvex::Stream *>(kalvex::Stream::CreateInstances(1)));
    if (!pStream)
        return cResult;
    try
    {
        pStream->Open(sPath, false, 0, true);
        if (!pStream->IsValid())
            return cResult;
        // Set before the picture is read, so a corrupt picture still reports a valid stream.
        cResult.m_bValidStream = true;
        cResult.m_aJpeg = ReadThumbnailBytes(*pStream);
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
        cResult.m_aJpeg.clear();
    }
    return cResult;
}

} // namespace GUI
