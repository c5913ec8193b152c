#pragma once
/// \file Image.h
/// The interface through which every part of the system holds pixel images.

#include "Color.h"
#include "ImageDescriptor.h"
#include "ImgPageIterator.h"
#include "ImgTile.h"
#include "Node.h"
#include "PixelDescriptor.h"

#include <QtCore/QString>

#include <atomic>
#include <cstdint>

class QImage;

namespace kalvex {

class Material;

/// A pixel image: rendered pictures, paint-layer textures, stamps, stencils, extracted maps,
/// image-browser pictures. The framework implements the descriptor, the proxy (reduced
/// copy) bookkeeping, the page iterators, the transfers and sampling built on the storage
/// and the conversion to a `QImage`. Everything that knows how pixels are stored (creation,
/// files, raw rows, versions for undo, layered PSD files, the dirty flag, proxies) belongs
/// to a concrete class registered by a plug-in: images are made with
/// `Kernel()->CreateClassInstance(Image::StaticClass())`. In this base those operations raise
/// "Pure virtual function %1 is not overriden in derived class %2" and change nothing.
/// Images are handled by pointer and never copied; the proxy image has one owner.
/// Thread-safety: one thread at a time per image, except where the concrete image allows
/// page iterators over disjoint regions on several threads. The count of constructed images
/// is atomic (pictures are made on the image browser's worker thread).
class Image : public virtual Node
{
public:
    /// The storage format of the channels. Each keeps a channel type in the descriptor:
    /// `eUChar`, `eUShort`, reserved type 6 (4 bytes), `eHalf`, `eFloat`, and for the paint
    /// textures' depth formats reserved types 5, 5 and 7 (2, 2 and 4 bytes).
    enum Format : int32_t
    {
        e8integer = 0,
        e16integer = 1,
        e32integer = 2,
        e16float = 3,
        e32float = 4,
        eDepth5 = 5,
        eDepth6 = 6,
        eDepth7 = 7
    };

    /// How pixels are reached. `eRowAccess` tells that every row is reachable through `Data`,
    /// which the framework's page iterators need.
    enum ImageType : int32_t
    {
        eUnknownType = 0,
        eRowAccess = 1
    };

    ~Image() override; // slot 0

    static kalvex::ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override; // slot 15
    /// The class factory: one plain image for a count of 0 or 1, else an array of that many
    /// (released as an array); each is initialised.
    static Node *CreateInstances(unsigned iCount);

    // Storage and layout, supplied by the concrete image.
    /// The name `Format` is both the enumeration and this operation; elsewhere the type is
    /// spelled `enum Image::Format`.
    virtual enum Format Format();                                         // slot 16
protected:
    /// Makes the proxy for the current proxy level, stores it and clears the dirty flag.
    virtual void regenerateProxy();                                       // slot 17
public:
    /// Fills the target with this image reduced by 2^level in each direction.
    virtual void GenerateProxy(Image *pTarget, int iLevel);               // slot 18
    virtual bool isAllocated() const;                                     // slot 19

    // Transfers between the image and a caller's buffer or another image.
    /// Copies region ∩ bounds ∩ buffer tile into the buffer, converted to its layout (null:
    /// the image's own).
    virtual void getSubTile(const ImgTile &cRegion, void *pBuffer, const ImgTile &cBufferTile,
                            const PixelDescriptor *pFormat);              // slot 20
    /// Copies region ∩ bounds ∩ buffer tile from the buffer; marks the image dirty first.
    virtual void setSubTile(const ImgTile &cRegion, const void *pBuffer, const ImgTile &cBufferTile,
                            const PixelDescriptor *pFormat);              // slot 21
    /// Copies region ∩ bounds from the source at the same coordinates; the integers are unused.
    virtual void copyTile(const ImgTile &cRegion, Image &cSource, int, int); // slot 22
    /// Zero bytes everywhere, through the virtual fillTile.
    virtual void Clear();                                                 // slot 23
    /// Sets every pixel of the region (clipped to the bounds) to the one pixel given in the
    /// descriptor's layout (null: the image's own).
    virtual void fillTile(const ImgTile &cRegion, const void *pValue, const PixelDescriptor *pFormat); // slot 24
    virtual void getPageSize(int &outWidth, int &outHeight);              // slot 25
    /// A new iterator over the pages meeting region ∩ bounds, or null when that is empty.
    virtual ImgPageIterator *getPageIterator(const ImgTile &cRegion);     // slot 26
    /// The same with an access mode; every mode other than 0 reaches the pages for writing.
    virtual ImgLockPageIterator *lockPageSet(const ImgTile &cRegion, ImgLockPageIterator::AccessMode eMode); // slot 27

    // Files.
    /// The file-name patterns the class handles, joined by the separator; empty here.
    virtual QString SupportedExtensions(bool, bool, bool, bool, QString sSeparator); // slot 28
    virtual void Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Format eFormat, bool bTiled,
                        PixelDescriptor::MemoryChannelOrder eOrder);      // slot 29
    virtual void Load(const QString &sFileName, int);                     // slot 30
    virtual void LoadChannel(const QString &sFileName, unsigned iChannel, int); // slot 31
    virtual bool GetPSDLayerMeta(void *pFile, int iLayer, QString &outName, int &, float &, bool &, bool &,
                                 bool &);                                 // slot 32
    virtual bool LoadPSDLayer(void *pFile, int iLayer, bool, bool);       // slot 33
    virtual Image *ComputeDifferenceMask(Image *pOther, int, int, bool &); // slot 34
    virtual bool SavePSDLayerMeta(void *pFile, int iLayer, const QString &sName, float, bool, bool, int, int,
                                  int);                                   // slot 35
    virtual bool SavePSDLayer(void *pFile, int iLayer, const QString &sName, float, bool, bool, bool, int,
                              int);                                       // slot 36
    virtual void *OpenPSDFile(const QString &sFileName, bool bWrite);     // slot 37
    virtual bool GetPSDFileInfo(void *pFile, int *, int *, int *, int *, int *, int *); // slot 38
    virtual bool SetPSDFileInfo(void *pFile, int, int, int, int, int, int); // slot 39
    virtual bool ClosePSDFile(void *pFile);                               // slot 40
    virtual void Save(const QString &sFileName, bool, Material *pMaterial, float, float, bool); // slot 41

    // Size and single pixels.
    virtual unsigned Width() const;                                       // slot 42
    virtual unsigned Height() const;                                      // slot 43
    virtual unsigned ChannelCount() const;                                // slot 44
    virtual unsigned BytesPerPixel() const;                               // slot 45
    virtual unsigned TotalBytes() const;                                  // slot 46
    /// Stores one channel of one pixel; integer channels take values from 0 to 1.
    virtual void SetValueAt(unsigned iX, unsigned iY, unsigned iChannel, float fValue); // slot 47
    /// Bilinear sample of one channel at the normalised coordinate (0 and 1 are the outer edges).
    virtual float ValueAt(float fU, float fV, unsigned iChannel) const;   // slot 48
    /// One channel of one pixel; integer channels read as values from 0 to 1.
    virtual float ValueAt(unsigned iX, unsigned iY, unsigned iChannel) const; // slot 49
    virtual void SetColorAt(unsigned iX, unsigned iY, const Color &cColor); // slot 50
    virtual Color ColorAt(float fU, float fV);                            // slot 51
    virtual Color ColorAt(unsigned iX, unsigned iY);                      // slot 52
    /// A new QImage owned by the caller; null for a 0 × 0 image.
    virtual QImage *ConvertToQImage();                                    // slot 53
    virtual void ConvertFromQImage(QImage &cImage);                       // slot 54
    virtual bool Fragmented() const;                                      // slot 55
    virtual bool Tiled() const;                                           // slot 56

    // Versions for undo.
    virtual bool NewVersion();                                            // slot 57
    virtual bool PrevVersion();                                           // slot 58
    virtual bool NextVersion();                                           // slot 59
    virtual int NumVersions();                                            // slot 60
    virtual bool MergeOldestVersions();                                   // slot 61
    virtual bool PurgeNewerVersions();                                    // slot 62
    virtual bool PurgeAllButCurrentVersion();                             // slot 63

    /// Row −1: the whole pixel block of an untiled image, null for a tiled one. Otherwise the
    /// row's first pixel; the rows of one page lie Width × bytes per pixel apart.
    virtual const void *Data(int iRow, bool) const;                       // slot 64
    virtual void *Data(int iRow, bool);                                   // slot 65
    virtual void DrawUVs(Material *pMaterial, float, float, bool);        // slot 66
    virtual void scaleTileBilinear_4Chan_uchar(float, float, float, float, unsigned *pTarget, int, int, int, int, float,
                                               float) const;              // slot 67
    /// Fills the target with this image enlarged by 2^level in each direction.
    virtual void GenerateUpscaled(Image *pTarget, int iLevel);            // slot 68
    virtual bool isDirty() const;                                         // slot 69
    virtual void setDirty();                                              // slot 70
    virtual void setClean();                                              // slot 71
    /// Reverses the order of the rows in place.
    virtual void VerticalFlip();                                          // slot 72

    // Descriptor access.
    const ImageDescriptor &getDescriptor() const { return m_cDescriptor; }
    const ImgTile &getBounds() const { return m_cDescriptor.bounds; }
    ImageType getType() const { return m_eType; }
    int xSize() const { return m_cDescriptor.bounds.width; }
    int ySize() const { return m_cDescriptor.bounds.height; }
    int cSize() const { return m_cDescriptor.pixel.channels; }
    PixelDescriptor::MemoryChannelOrder channelOrder() const { return m_cDescriptor.pixel.order; }
    /// The channel order the paint textures give the images they copy themselves into.
    static PixelDescriptor::MemoryChannelOrder optimizedChannelOrder() { return PixelDescriptor::eBGRA; }

    // Proxy: a reduced copy (1 byte per channel) for levels 1 to 3; level 0 means none.
    uint8_t getProxyLevel() const { return m_iProxyLevel; }
    /// False, changing nothing, when the level would shrink the bounds to nothing; levels
    /// above 3 count as 3. A changed level drops the proxy, which the next getProxyImage rebuilds.
    bool setProxyLevel(uint8_t iLevel);
    /// The image itself at level 0, else the proxy (regenerated when missing or dirty).
    Image *getProxyImage();
    int curWidth() const;
    int curHeight() const;
    /// One byte per channel in a proxy, else BytesPerPixel.
    unsigned curBytesPerPixel() const;
    unsigned curTotalBytes() const;
    /// Only tiled images keep versions.
    bool Versioned() const { return Tiled(); }

    // Convenience forms, each calling its virtual form.
    void getTile(const ImgTile &cTile, void *pBuffer, const PixelDescriptor *pFormat);
    void getTile(int iX, int iY, int iWidth, int iHeight, void *pBuffer, const PixelDescriptor *pFormat);
    void setTile(const ImgTile &cTile, const void *pBuffer, const PixelDescriptor *pFormat);
    void setTile(int iX, int iY, int iWidth, int iHeight, const void *pBuffer, const PixelDescriptor *pFormat);
    void getSubTile(int iX, int iY, int iWidth, int iHeight, void *pBuffer, int iBufferX, int iBufferY, int iBufferWidth,
                    int iBufferHeight, const PixelDescriptor *pFormat);
    void setSubTile(int iX, int iY, int iWidth, int iHeight, const void *pBuffer, int iBufferX, int iBufferY,
                    int iBufferWidth, int iBufferHeight, const PixelDescriptor *pFormat);
    void copyTile(int iX, int iY, int iWidth, int iHeight, Image &cSource, int iArgument1, int iArgument2);
    ImgPageIterator *getPageIterator(int iX, int iY, int iWidth, int iHeight);
    ImgLockPageIterator *lockPageSet(int iX, int iY, int iWidth, int iHeight, ImgLockPageIterator::AccessMode eMode);
    /// Fills region ∩ bounds except the part inside the left-out tile (null: none), in up to
    /// four calls of the virtual fillTile.
    void fillTile(const ImgTile &cRegion, const void *pValue, const PixelDescriptor *pFormat, const ImgTile *pLeaveOut);
    void fillTile(int iX, int iY, int iWidth, int iHeight, const void *pValue, const PixelDescriptor *pFormat,
                  const ImgTile *pLeaveOut = nullptr);

    /// Converts iCount packed pixels from the source layout (null: already the destination's)
    /// into the destination layout; layouts no conversion handles write nothing.
    static void ConvertPixels(void *pDestination, const void *pSource, int iCount, const PixelDescriptor &cDestination,
                              const PixelDescriptor *pSourceDescriptor);

    /// Premultiplies the first three bytes of each 4-byte pixel by its fourth: alpha 255
    /// keeps the pixel, 0 clears it, otherwise (byte × alpha) >> 8.
    static void MultiplyRGBByAlpha_uc4(unsigned char *pPixels, int iCount);
    /// Logs one line per pixel layout images are made with (twelve in all), each after
    /// reseeding the C library's generator; the first image runs it when KALVEX_IMAGE_TEST is set.
    static void UnitTest(int iIterations);

    /// Fills this image, an `e8integer` image of 4 channels with the source's size and pages,
    /// with the source's grey value in all four channels; any other destination is only
    /// marked dirty. Raises "Unsupported pixel type" for a source format other than 8- and
    /// 16-bit integers and half and float, before writing anything.
    void CopyLuminance(const Image &cSource);
    /// The same with the complement of the grey value.
    void CopyInverseLuminance(const Image &cSource);
    /// The fill colour in the descriptor's layout (null: the image's own).
    void getFillColor(void *pDestination, const PixelDescriptor *pFormat) const;
    /// Marks the image dirty and keeps the pixel, given in the descriptor's layout (null:
    /// the image's own), as the fill colour in the image's layout.
    void setFillColor(const void *pSource, const PixelDescriptor *pFormat);

    /// The patterns of every registered image class (this one included), concatenated in
    /// registry order; each class is asked through a temporary instance.
    static QString AllSupportedExtensions(bool b1, bool b2, bool b3, bool b4, const QString &sSeparator);
    /// How many images the process has constructed.
    static uint32_t ConstructedCount() { return s_iConstructed.load(std::memory_order_relaxed); }

protected:
    Image();

    bool isProxyDirty() const { return m_bProxyDirty; }
    /// Drops an existing proxy and marks it dirty; without a proxy changes nothing.
    void markProxyDirty();

    // In this order.
    unsigned char m_aFillColor[16] = {}; ///< one pixel in the image's own layout
    ImageDescriptor m_cDescriptor;
    ImageType m_eType = eUnknownType;
    bool m_bProxyDirty = false;
    uint8_t m_iProxyLevel = 0;          ///< 0 to 3
    Image *m_pProxyImage = nullptr;     ///< owned

private:
    static constinit std::atomic<uint32_t> s_iConstructed;
};

/// An image-pointer attribute is edited with the image widget.
template <>
AttributeWidget *AttributePointer<Image>::CreateEditorWidget(QWidget *pParent, int iWidth);
extern template class AttributePointer<Image>;

} // namespace kalvex
