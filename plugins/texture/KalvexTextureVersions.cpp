// The history of a texture's pixels for undo and redo. The versions live in the in-memory
// image; the texture keeps the pixels on the graphics card in step with them: it reads back
// only the painted rectangle when an operation ends and uploads the image after a step.
#include "KalvexTexture.h"

#include "Kernel.h"

#include <memory>

namespace kalvex {

bool KalvexTexture::BeginUndoableOperation()
{
    if (m_bInUndoableOperation)
        return false;
    PurgeNewerVersions();
    ResetDirtyTile();
    // An operation opens only when a version was taken: without one, its end could report a
    // change as undoable that has nothing to step back to.
    m_bInUndoableOperation = NewVersion();
    return m_bInUndoableOperation;
}

bool KalvexTexture::EndUndoableOperation()
{
    if (!m_bInUndoableOperation)
        return false;
    const ImgTile cDirty = DirtyTile();
    if (m_iLocation == 1 && m_pImage && cDirty.width > 0 && cDirty.height > 0)
    {
        CopyTo(m_pImage, true, &cDirty, PixelDescriptor::eRGBA);
        m_bGPUModified = false;
    }
    m_bInUndoableOperation = false;
    ResetDirtyTile();
    return true;
}

bool KalvexTexture::NewVersion()
{
    // The pixels on the card are the current ones; an untiled image holds no versions, so it
    // is replaced by a tiled one read from the card.
    if (m_pImage && !m_pImage->Tiled() && m_iOpenGLName)
    {
        delete m_pImage;
        m_pImage = nullptr;
    }
    if (m_pImage)
        return m_pImage->NewVersion();
    if (m_iLocation != 1)
        return false;
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    CopyTo(pImage.get(), true, nullptr, Image::optimizedChannelOrder());
    m_pImage = pImage.release();
    m_bGPUModified = false;
    return m_pImage->NewVersion();
}

bool KalvexTexture::PrevVersion()
{
    return StepVersion(false);
}

bool KalvexTexture::NextVersion()
{
    return StepVersion(true);
}

bool KalvexTexture::StepVersion(bool bForward)
{
    if (!m_pImage)
        return false;
    // The restored pixels count as unsaved.
    m_pImage->setDirty();
    const bool bStepped = bForward ? m_pImage->NextVersion() : m_pImage->PrevVersion();
    if (m_iLocation == 1)
    {
        CopyFrom(m_pImage);
        m_bGPUModified = false;
    }
    return bStepped;
}

int KalvexTexture::NumVersions()
{
    return m_pImage ? m_pImage->NumVersions() : 1;
}

bool KalvexTexture::MergeOldestVersions()
{
    return m_pImage && m_pImage->MergeOldestVersions();
}

bool KalvexTexture::PurgeNewerVersions()
{
    return m_pImage && m_pImage->PurgeNewerVersions();
}

bool KalvexTexture::PurgeAllButCurrentVersion()
{
    return m_pImage && m_pImage->PurgeAllButCurrentVersion();
}

} // namespace kalvex
