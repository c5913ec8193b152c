#pragma once
/// \file Texture.h
/// One texture: pixels on the graphics card, in memory, or both.

#include "Image.h"
#include "ImgTile.h"
#include "Node.h"
#include "PixelDescriptor.h"

#include <QtCore/QString>

namespace kalvex {

class Color;

/// The interface of one two-dimensional texture that lives as an OpenGL texture, as an
/// in-memory `Image`, or as both, with undo versions, a reduced-resolution (proxy) level and
/// a dirty rectangle. Textures are made through the class registry
/// (`Kernel()->CreateClassInstance(Texture::StaticClass())`), which yields the texture
/// plug-in's class. The base implements the dirty rectangle and the texture-to-texture copy;
/// every other operation raises "Pure virtual function %1 is not overriden in derived class
/// %2" (code 4). Location codes: 0 no storage yet, 1 in an OpenGL texture, 2 only in memory.
/// Thread-safety: GUI thread only, with the OpenGL context current for every operation that
/// touches OpenGL.
class Texture : public virtual Node
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: bare textures, one for a count below 2, else an array; each
    /// initialised.
    static Node *CreateInstances(unsigned iCount);

    /// Copies the dirty tile; the copy is a node of its own.
    Texture(const Texture &cOther);
    /// Copies the dirty tile.
    Texture &operator=(const Texture &cOther);
    ~Texture() override;

    /// Allocates the texture: 1 to 4 channels of the format; contents undefined.
    virtual void Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat);      // 1
    /// The same, filled with the colour.
    virtual void Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat,
                        const Color &cColor);                                                                   // 2
    /// Loads the texture from an image file; false when it cannot.
    virtual bool CreateFromFile(const QString &sFileName);                                                      // 3
    /// The pixels as an image in memory, brought there first when needed.
    virtual const Image *AsImage();                                                                             // 4
    /// Copies the pixels (or those of the area; null for all) into the image; the flag and
    /// the channel order are used when the image is created for the copy.
    virtual void CopyTo(Image *pTarget, bool bTiled, const ImgTile *pArea,
                        PixelDescriptor::MemoryChannelOrder eOrder);                                            // 5
    /// Draws this texture over the whole of the target texture through the target's
    /// render-target binding. Raises "kalvex::Texture::CopyTo: target texture cant be rendered
    /// to" before any OpenGL call when the target cannot be drawn into, and "…: render target
    /// cant be restored" when drawing cannot be directed back. Depth test, blending, culling
    /// and lighting stay switched off and the texture stays bound afterwards.
    virtual void CopyTo(Texture &cTarget) const;                                                                // 6
    virtual unsigned Width() const;                                                                             // 7
    virtual unsigned Height() const;                                                                            // 8
    /// Bits per channel of the pixel format.
    virtual unsigned BitDepth() const;                                                                          // 9
    virtual enum Image::Format Format();                                                                        // 10
    /// Binds the texture to GL_TEXTURE_2D; false when it has no OpenGL texture.
    virtual bool Activate() const;                                                                              // 11
    virtual bool Deactivate() const;                                                                            // 12
    /// The OpenGL texture name, 0 when there is none.
    virtual unsigned OpenGLName() const;                                                                        // 13
    /// Directs all following drawing into this texture, the viewport set to its size.
    virtual bool SetAsRenderTarget();                                                                           // 14
    /// Directs drawing back to where it went before `SetAsRenderTarget`.
    virtual bool RestoreRenderTarget();                                                                         // 15
    /// The shared preference that switches texture filtering.
    virtual AttributeInstance<bool> *getFilteringPref();                                                        // 16
    /// Loads the pixels from the image.
    virtual void CopyFrom(Image *pSource);                                                                      // 17
    /// Replaces contents, size and format by those of the image.
    virtual void ReplaceWith(Image *pSource);                                                                   // 18
    /// Moves the pixels to graphics memory (1) or main memory (2).
    virtual void SetLocation(unsigned iLocation);                                                               // 19
    virtual unsigned Location() const;                                                                          // 20
    virtual long long TotalMemoryUsage() const;                                                                 // 21
    virtual long long GPUMemoryUsageInBytes() const;                                                            // 22
    /// Whether the texture may hold graphics-memory storage; set before `Create` or a load.
    virtual void SetLive(bool bLive);                                                                           // 23
    virtual bool IsLive() const;                                                                                // 24
    virtual bool NewVersion();                                                                                  // 25
    virtual bool PrevVersion();                                                                                 // 26
    virtual bool NextVersion();                                                                                 // 27
    virtual int NumVersions();                                                                                  // 28
    virtual bool MergeOldestVersions();                                                                         // 29
    virtual bool PurgeNewerVersions();                                                                          // 30
    virtual bool PurgeAllButCurrentVersion();                                                                   // 31
    virtual bool BeginUndoableOperation();                                                                      // 32
    virtual bool EndUndoableOperation();                                                                        // 33
    /// Linear (true) or nearest (false) filtering.
    virtual void SetFiltered(bool bFiltered);                                                                   // 34
    /// Store 32-bit float pixel data as 16-bit floats in graphics memory.
    virtual void SetConvert32To16bitFloat(bool bConvert);                                                       // 35
    /// Uses the reduced-resolution level (0 is full resolution).
    virtual void setProxyLevel(unsigned char iLevel);                                                           // 36
    virtual unsigned char getProxyLevel() const;                                                                // 37
    /// Whether the pixels have changes not yet saved.
    virtual bool IsDirty() const;                                                                               // 38
    virtual void SetDirty(bool bDirty);                                                                         // 39
    /// Grows the dirty tile to the pixel (x, y) and then to the pixel (x + width, y + height),
    /// the first pixel past the tile: the dirty tile reaches one column and one row beyond
    /// it, and readers clip it to the texture.
    virtual void AddToDirtyTile(const ImgTile &cTile);                                                          // 40
    /// Grows the dirty tile to include the pixel; an empty one becomes (x, y, 1, 1).
    virtual void AddToDirtyTile(int iX, int iY);                                                                // 41

    /// Empties the dirty tile: (0, 0, 0, 0).
    void ResetDirtyTile() { m_cDirtyTile.setEmpty(); }
    const ImgTile &DirtyTile() const { return m_cDirtyTile; }

    /// Translation in the context "Texture".
    static QString tr(const char *pText, const char *pComment = nullptr);
    static QString tr(const char *pText, const char *pComment, int iCount);
    static QString trUtf8(const char *pText, const char *pComment = nullptr);
    static QString trUtf8(const char *pText, const char *pComment, int iCount);

protected:
    Texture();

private:
    ImgTile m_cDirtyTile;
};

} // namespace kalvex
