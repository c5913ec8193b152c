// The scene body of scene files: one procedure writes the current form and reads every form
// from version 300 on.
#include "scene/XScene.h"

#include "Kernel.h"
#include "Stream.h"
#include "objectmodel/XStream.h"
#include "render/ViewSettingsRecord.h"
#include "render/XCamera.h"
#include "scene/NodeListWalk.h"
#include "scene/SceneFileHooks.h"
#include "scene/SceneViewHooks.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

namespace kalvex {
namespace {

// Fields of the body that only some versions hold.
constexpr int s_iBodyVersionWithThumbnail = 338;   // from it on
constexpr int s_iBodyVersionWithCounts = 327;      // from it on
constexpr int s_iBodyVersionBeforeBookmarks = 341; // bookmark records after it
constexpr int s_iBodyVersionBeforeImageBytes = 343; // image bytes after it, image paths at 342 and 343
constexpr int s_iBodyFirstOldBookmarkVersion = 317; // old bookmark records from it
constexpr int s_iBodyVersionAfterOldBookmarks = 326; // up to before it

constexpr int s_iBodyThumbnailSize = 128;
/// The least bytes of one bookmark record: four texts and a block length, or five texts.
constexpr uint64_t s_iLeastBookmarkBytes = 20;
/// The least bytes of one old bookmark record: two texts (the camera record adds more).
constexpr uint64_t s_iLeastOldBookmarkBytes = 8;

void WriteBodyInt(Stream &cStream, int32_t iValue)
{
    cStream.Write(&iValue, sizeof(iValue));
}

/// A 32-bit value that the stream must hold in full.
int32_t ReadBodyInt(Stream &cStream)
{
    int32_t iValue = 0;
    cStream.RequireBytes(sizeof(iValue));
    if (cStream.Read(&iValue, sizeof(iValue)) != sizeof(iValue))
        cStream.ReportCorruption();
    return iValue;
}

/// A count that cannot be negative and whose records, of at least iLeastBytes each, must fit
/// into what the stream still holds.
int32_t ReadBodyCount(Stream &cStream, uint64_t iLeastBytes)
{
    const int32_t iCount = ReadBodyInt(cStream);
    if (iCount < 0)
        cStream.ReportCorruption();
    cStream.RequireBytes(uint64_t(iCount) * iLeastBytes);
    return iCount;
}

void WriteBodyBlock(Stream &cStream, const QByteArray &aBytes)
{
    WriteBodyInt(cStream, int32_t(aBytes.size()));
    if (!aBytes.isEmpty())
        cStream.Write(aBytes.constData(), uint64_t(aBytes.size()));
}

/// A byte block, its length checked against the stream before the buffer is made.
QByteArray ReadBodyBlock(Stream &cStream)
{
    const int32_t iLength = ReadBodyInt(cStream);
    if (iLength < 0)
        cStream.ReportCorruption();
    cStream.RequireBytes(uint64_t(iLength));
    Store<char> aBuffer("unknown");
    if (!aBuffer.SetItemCount(uint32_t(iLength), false))
        cStream.ReportCorruption();
    if (iLength > 0 && cStream.Read(aBuffer.begin(), uint64_t(iLength)) != uint64_t(iLength))
        cStream.ReportCorruption();
    return QByteArray(aBuffer.begin(), qsizetype(iLength));
}

/// The thumbnail as JPEG bytes; none in a crash-recovery save or when no picture was made.
QByteArray BodyThumbnailBytes(XScene &cScene)
{
    QImage cImage;
    if (!detail::IsCrashRecoverySave())
        cScene.MakeThumbnail(cImage, s_iBodyThumbnailSize);
    QByteArray aBytes;
    if (cImage.isNull())
        return aBytes;
    QBuffer cBuffer(&aBytes);
    cBuffer.open(QIODevice::WriteOnly);
    QImageWriter cWriter(&cBuffer, "JPG");
    if (!cWriter.write(cImage))
        aBytes.clear();
    return aBytes;
}

void ExchangeBodyViewSettings(Stream &cStream)
{
    if (detail::s_cSceneFileHooks.m_pSerializeViewSettings && detail::s_cSceneFileHooks.m_pSerializeViewSettings(cStream))
        return;
    // Without a view the record still has its place in the file.
    ViewSettingsRecord cRecord;
    SerializeViewSettings(cStream, cRecord, Kernel()->Preferences());
}

void WriteBodyBookmarks(Stream &cStream)
{
    const QList<detail::StoredBookmark> aBookmarks =
        detail::s_cSceneFileHooks.m_pSceneBookmarks ? detail::s_cSceneFileHooks.m_pSceneBookmarks() : QList<detail::StoredBookmark>();
    WriteBodyInt(cStream, int32_t(aBookmarks.size()));
    for (const detail::StoredBookmark &cBookmark : aBookmarks)
    {
        cStream << cBookmark.m_sTrayName << cBookmark.m_sItemName << cBookmark.m_sLabel << cBookmark.m_sCameraName;
        WriteBodyBlock(cStream, cBookmark.m_aImage);
    }
}

void ReadBodyBookmarks(Stream &cStream)
{
    const int32_t iCount = ReadBodyCount(cStream, s_iLeastBookmarkBytes);
    const bool bImageBytes = cStream.IsNewerThan(s_iBodyVersionBeforeImageBytes);
    for (int32_t i = 0; i < iCount; ++i)
    {
        detail::StoredBookmark cBookmark;
        cBookmark.m_bHasImageBytes = bImageBytes;
        if (bImageBytes)
        {
            cStream >> cBookmark.m_sTrayName >> cBookmark.m_sItemName >> cBookmark.m_sLabel >> cBookmark.m_sCameraName;
            cBookmark.m_aImage = ReadBodyBlock(cStream);
        }
        else
            cStream >> cBookmark.m_sTrayName >> cBookmark.m_sItemName >> cBookmark.m_sImagePath >> cBookmark.m_sLabel >>
                cBookmark.m_sCameraName;
        if (detail::s_cSceneFileHooks.m_pAddBookmark)
            detail::s_cSceneFileHooks.m_pAddBookmark(cBookmark);
    }
}

/// Records of files from 317 to 325: read into a scratch camera and dropped.
void SkipOldBodyBookmarks(Stream &cStream)
{
    const int32_t iCount = ReadBodyCount(cStream, s_iLeastOldBookmarkBytes);
    if (iCount == 0)
        return;
    for (int32_t i = 0; i < iCount; ++i)
    {
        QString sFirst, sSecond;
        cStream >> sFirst >> sSecond;
        // The record's tree links name nodes of the file being read: the throw-away camera
        // lets go of them before it goes, also when its record fails half read, so that it
        // neither walks nor deletes nodes it does not own, and each record gets a camera of
        // its own.
        XCamera cScratch;
        const struct LinksCut
        {
            XCamera &m_cCamera;
            ~LinksCut() { TreeNode::CutLoadedLinks({&m_cCamera}); }
        } cCut{cScratch};
        cScratch.Serialize(cStream);
    }
}

/// Whether the node hangs below the scene.
bool IsBelow(const TreeNode *pNode, const XScene &cScene)
{
    for (const TreeNode *p = pNode; p; p = p->Parent())
        if (detail::IsSameNode(p, &cScene))
            return true;
    return false;
}

/// The camera a file names as active: the active one when it belongs to the scene; for a
/// camera of a view outside the scene (the texture-space view's), the 3D view's camera, else
/// the scene's first camera, so that no file carries a camera it does not hold.
XCamera *StoredActiveCamera(const XScene &cScene, XCamera *pActive)
{
    if (!pActive || IsBelow(pActive, cScene))
        return pActive;
    if (detail::s_cSceneViewHooks.m_pViewCamera)
        if (auto *pView = dynamic_cast<XCamera *>(detail::s_cSceneViewHooks.m_pViewCamera()); pView && IsBelow(pView, cScene))
            return pView;
    return cScene.CameraCount() ? dynamic_cast<XCamera *>(cScene.Camera(0)) : nullptr;
}

} // namespace

void XScene::Serialize(Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    if (!cStream.IsOlderThan(s_iBodyVersionWithThumbnail))
    {
        if (bStoring)
        {
            // The container keeps where the picture is, so a browser finds it without the scene.
            if (auto *pFile = dynamic_cast<XStream *>(&cStream))
                pFile->m_iThumbnailPosition = int64_t(cStream.CurrentPosition());
            WriteBodyBlock(cStream, BodyThumbnailBytes(*this));
        }
        else
            ReadBodyBlock(cStream);
    }

    TreeNode::Serialize(cStream);
    if (bStoring)
        WriteBodyInt(cStream, 0);
    else
        m_iReserved = ReadBodyInt(cStream);
    if (XCamera *pActive = m_pActiveCamera.Value(); bStoring && StoredActiveCamera(*this, pActive) != pActive)
    {
        m_pActiveCamera.SetValue(StoredActiveCamera(*this, pActive), Attribute::tfSilent);
        m_pActiveCamera.Serialize(cStream);
        m_pActiveCamera.SetValue(pActive, Attribute::tfSilent);
    }
    else
        m_pActiveCamera.Serialize(cStream);
    m_pActiveLight.Serialize(cStream);

    if (!cStream.IsOlderThan(s_iBodyVersionWithCounts))
        for (int32_t *pCount : {&m_iCameraCount, &m_iLightCount, &m_iGeometryCount, &m_iCurveCount})
        {
            if (bStoring)
                WriteBodyInt(cStream, *pCount);
            else if ((*pCount = ReadBodyInt(cStream)) < 0)
                cStream.ReportCorruption();
        }

    ExchangeBodyViewSettings(cStream);

    if (cStream.IsNewerThan(s_iBodyVersionBeforeBookmarks))
    {
        if (bStoring)
            WriteBodyBookmarks(cStream);
        else
            ReadBodyBookmarks(cStream);
    }
    else if (!bStoring && !cStream.IsOlderThan(s_iBodyFirstOldBookmarkVersion) && cStream.IsOlderThan(s_iBodyVersionAfterOldBookmarks))
        SkipOldBodyBookmarks(cStream);
}

} // namespace kalvex
