#pragma once
// The texture of the system: an OpenGL texture, an in-memory image, or both.

#include "Texture.h"

#include <QtCore/QString>

namespace kalvex {

class RenderTarget;

/// The implementation of `Texture` that the texture plug-in registers as its preferred
/// descendant. A texture is live (allowed graphics-memory storage) or not; a live one keeps
/// its pixels in an OpenGL texture (location 1), one that is not live only in its in-memory
/// image (location 2). Drawing into it goes through a render target made on first use.
/// Every allocation and release of graphics memory is reported to the kernel, so that the
/// kernel's running total stays exact.
/// Invariants (`CheckValidity`): a texture that is not live has no OpenGL name and is not at
/// location 1; a texture at location 2 has no OpenGL name.
/// Thread-safety: GUI thread only, with the OpenGL context current for every operation that
/// touches OpenGL.
class KalvexTexture : public Texture
{
    KALVEX_DECLARE_CLASS(KalvexTexture)

public:
    /// Live, location 0, format 8 (none), 4 channels; filtering and float conversion as the
    /// preferences say now.
    KalvexTexture();
    /// Not copied: a copy would share the OpenGL texture, render target and image that each
    /// texture owns and frees.
    KalvexTexture(const KalvexTexture &) = delete;
    KalvexTexture &operator=(const KalvexTexture &) = delete;
    ~KalvexTexture() override;

    using Texture::Create;
    using Texture::CopyTo;
    /// A live texture gets OpenGL storage of the (size-rule) size; one that is not live an
    /// image of any format. A live texture larger than the hardware's texture size limit
    /// raises an error naming both, and one of format 2 or above 7 "Unknown image format",
    /// before anything changes.
    void Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat) override;
    void Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat,
                const Color &cColor) override;
    /// Loads an image file: into the OpenGL texture of a live texture, into a tiled in-memory
    /// image of four channels (three-channel files are widened) at location 2 otherwise. A file
    /// larger than the card's texture limit is warned about and loaded all the same. False,
    /// and nothing thrown, when the file cannot be loaded.
    bool CreateFromFile(const QString &sFileName) override;
    const Image *AsImage() override;
    /// Reads the texture (or the rectangle of it) into the target. A target that already has
    /// the layout the read-back would give it keeps its memory and versions; pixels outside
    /// the rectangle stay as they were.
    void CopyTo(Image *pTarget, bool bTiled, const ImgTile *pArea, PixelDescriptor::MemoryChannelOrder eOrder) override;
    unsigned Width() const override { return m_iWidth; }
    unsigned Height() const override { return m_iHeight; }
    unsigned BitDepth() const override;
    enum Image::Format Format() override { return m_eFormat; }
    bool Activate() const override;
    bool Deactivate() const override { return true; }
    unsigned OpenGLName() const override { return m_iOpenGLName; }
    /// Raises "Unknown image format" for format 2 and values above 7, before a render target
    /// is made.
    bool SetAsRenderTarget() override;
    bool RestoreRenderTarget() override;
    void CopyFrom(Image *pSource) override;
    void ReplaceWith(Image *pSource) override;
    void SetLocation(unsigned iLocation) override;
    unsigned Location() const override { return m_iLocation; }
    /// Width × height × bit depth × 4 / 8: four channels whatever the channel count.
    long long GPUMemoryUsageInBytes() const override;
    void SetLive(bool bLive) override { m_bLive = bLive; }
    bool IsLive() const override { return m_bLive; }
    void SetFiltered(bool bFiltered) override { m_bFiltered = bFiltered; }
    void SetConvert32To16bitFloat(bool bConvert) override { m_bConvert = bConvert; }
    void setProxyLevel(unsigned char iLevel) override;
    unsigned char getProxyLevel() const override;
    bool IsDirty() const override;
    void SetDirty(bool bDirty) override;
    void AddToDirtyTile(const ImgTile &cTile) override;
    void AddToDirtyTile(int iX, int iY) override;

    /// Versions for undo live in the in-memory image. A new version of a texture on the card
    /// without image first reads the whole texture into a new tiled image; an untiled image,
    /// which holds no versions, is replaced that way.
    bool NewVersion() override;
    /// Step through the versions, marking the image dirty; a texture on the card uploads the
    /// image afterwards. False without image.
    bool PrevVersion() override;
    bool NextVersion() override;
    /// 1 without image.
    int NumVersions() override;
    bool MergeOldestVersions() override;
    bool PurgeNewerVersions() override;
    bool PurgeAllButCurrentVersion() override;
    /// Drops the redo versions, empties the dirty rectangle and takes a new version. False
    /// when one is open already (it stays open), and false with none open when no version
    /// could be taken.
    bool BeginUndoableOperation() override;
    /// Reads the dirty rectangle of a texture on the card back into the image and closes the
    /// operation; false when none is open.
    bool EndUndoableOperation() override;

    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    /// The shared filtering preference (not the virtual of `Texture`, which stays the base's).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    AttributeInstance<bool> *getFilteringPref() const { return s_pTextureFiltering; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    unsigned RequestedWidth() const { return m_iRequestedWidth; }
    unsigned RequestedHeight() const { return m_iRequestedHeight; }
    unsigned ChannelCount() const { return m_iChannels; }

    /// The problem `CheckValidity` reports for the state, null when it holds the invariants.
    static const char *ValidityProblem(bool bLive, unsigned iOpenGLName, unsigned iLocation);
    /// Registers the plug-in's three preferences; the plug-in record's initialisation.
    static void InitializePlugin();
    /// Translation in the context "KalvexTexture".
    static QString tr(const char *pText, const char *pComment = nullptr);
    static QString tr(const char *pText, const char *pComment, int iCount);
    static QString trUtf8(const char *pText, const char *pComment = nullptr);
    static QString trUtf8(const char *pText, const char *pComment, int iCount);

    static AttributeInstance<bool> *s_pUsePot;
    static AttributeInstance<bool> *s_pConvertFloat32ToFloat16;
    static AttributeInstance<bool> *s_pTextureFiltering;

protected:
    /// Reports the change from the bytes reported before to these to the kernel.
    void Allocate(long long iBytes);
    /// Deletes the render target and the OpenGL texture and reports their memory free;
    /// location and image stay as they are.
    void Free();
    /// Stores the requested size and sets the allocated size (powers of two when the
    /// hardware or the preference asks for them); true when the two differ.
    bool SetSize(unsigned iWidth, unsigned iHeight);

private:
    void ReadBack(Image *pTarget, bool bTiled, const ImgTile *pArea);
    bool StepVersion(bool bForward);

    unsigned m_iOpenGLName = 0;
    unsigned m_iWidth = 0;
    unsigned m_iHeight = 0;
    unsigned m_iChannels = 4;
    enum Image::Format m_eFormat = static_cast<enum Image::Format>(8);
    unsigned m_iRequestedWidth = 0;
    unsigned m_iRequestedHeight = 0;
    bool m_bLive = true;
    RenderTarget *m_pRenderTarget = nullptr; ///< owned
    long long m_iReportedBytes = 0;
    bool m_bGPUModified = true;
    bool m_bReload = false;
    Image *m_pImage = nullptr; ///< owned
    unsigned m_iLocation = 0;
    bool m_bInUndoableOperation = false; ///< an undoable change is open
    bool m_bFiltered = true;
    bool m_bConvert = true;
};

} // namespace kalvex
