#pragma once
// The concrete image of the system: pixel storage, Qt image files, versions for undo and
// proxies behind the image interface. Every image made through the class registry from
// Image::StaticClass() is one of these.

#include "Image.h"

#include <memory>
#include <vector>

namespace kalvex::imagestore {
class ImagePages;
}

namespace kalvex {

/// Pixels in pages of 128 rows (see ImagePages): a tiled image allocates each page apart
/// and keeps versions that share unchanged pages; an untiled one holds one block. Rows are
/// reached through `Data` (type 1), so the framework's page iterators and transfers work on
/// it directly. Files go through Qt's image readers and writers, chosen by suffix; the
/// file's last scan line is row 0. Proxies are untiled `e8integer` images of box averages.
/// Thread-safety: as the interface says; `Data` of disjoint regions may run on several
/// threads at once, also when that unshares pages.
class ImageStore : public Image
{
    KALVEX_DECLARE_CLASS(ImageStore)

public:
    ImageStore();
    ~ImageStore() override;

    using Image::ColorAt;
    using Image::fillTile;
    using Image::ValueAt;

    enum Format Format() override;
    void GenerateProxy(Image *pTarget, int iLevel) override;
    bool isAllocated() const override;
    void fillTile(const ImgTile &cRegion, const void *pValue, const PixelDescriptor *pFormat) override;
    void getPageSize(int &outWidth, int &outHeight) override;
    /// With the third flag, the formats Save writes as "Name [depth, channels] *.ext"
    /// entries; otherwise the patterns ("*.png", "*.tif", ...) Load reads.
    QString SupportedExtensions(bool, bool, bool bDescribed, bool, QString sSeparator) override;
    /// Width or height 0 leaves an empty, unallocated image. Channels outside 1 to 4 or a
    /// format outside 0 to 7 raise "Unsupported image layout: %1 channels, format %2"; a byte
    /// size beyond 32 bits or a refused allocation raises the shared out-of-memory error.
    /// Either way the image stays as it was.
    void Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat, bool bTiled,
                PixelDescriptor::MemoryChannelOrder eOrder) override;
    /// Grey files load with 1 channel, colour with 3, with alpha 4; 16-bit files as
    /// `e16integer`. TIFF files of 8-, 16- and 32-bit unsigned or 16- and 32-bit float
    /// samples (1 to 4, grey or RGB, in strips) keep their samples and format exactly; other
    /// TIFF layouts load as 8-bit RGBA. A layered document (".psd") loads its merged image as 3
    /// `e8integer` channels; a damaged one raises "Corrupt PSD file %1 at %2" (the offset), one
    /// not of depth 8 "Unsupported PSD file %1 (depth %2)". Otherwise raises "Unable to load
    /// image file %1", the image unchanged.
    void Load(const QString &sFileName, int) override;
    /// Raises "Unable to save image file %1" when the layout or the file cannot be written;
    /// the file is replaced only by a complete one. TIFF files keep every integer and float
    /// format but the depth formats, Deflate-compressed, an extra channel as unassociated alpha.
    /// ".psd" writes a one-layer document with the layer as its merged image; ".exr" an OpenEXR
    /// file of half floats for 16-bit float images, else of full floats.
    void Save(const QString &sFileName, bool, Material *pMaterial, float, float, bool) override;
    /// A 1-channel `e8integer` mask of this size, 255 on every block (of the first integer's
    /// size) in which any byte differs; the flag tells whether any block does. Null when the
    /// other image's size or layout differs. The caller owns the mask.
    Image *ComputeDifferenceMask(Image *pOther, int iBlockSize, int, bool &outDiffers) override;
    unsigned Width() const override;
    unsigned Height() const override;
    unsigned ChannelCount() const override;
    unsigned BytesPerPixel() const override;
    unsigned TotalBytes() const override;
    void SetValueAt(unsigned iX, unsigned iY, unsigned iChannel, float fValue) override;
    float ValueAt(unsigned iX, unsigned iY, unsigned iChannel) const override;
    /// Takes a 32-bit ARGB QImage (premultiplied or not) byte for byte: each pixel's red,
    /// green, blue and alpha into 4 `e8integer` channels, rows reversed. Other formats are
    /// converted to ARGB32 first.
    void ConvertFromQImage(QImage &cImage) override;
    bool Fragmented() const override;
    bool Tiled() const override;
    bool NewVersion() override;
    bool PrevVersion() override;
    bool NextVersion() override;
    int NumVersions() override;
    bool MergeOldestVersions() override;
    bool PurgeNewerVersions() override;
    bool PurgeAllButCurrentVersion() override;
    /// Null for a row outside the image (other than −1). The const form never copies; the
    /// other unshares the row's page first.
    const void *Data(int iRow, bool) const override;
    void *Data(int iRow, bool) override;
    /// Resamples the source rectangle (left, top, right, bottom, in pixels) bilinearly onto
    /// a width × height grid of 4 × 8-bit pixels (red first in memory) whose rows lie the
    /// stride (in pixels) apart. Sample points are the target pixels' centres, neighbours are
    /// clamped to the image, channels missing from the image read as grey (1 channel) or
    /// 0 (blue of 2 channels) with opaque alpha. The fourth integer and the two trailing
    /// floats are accepted and not used.
    void scaleTileBilinear_4Chan_uchar(float fLeft, float fTop, float fRight, float fBottom, unsigned *pTarget,
                                       int iWidth, int iHeight, int iStride, int, float, float) const override;
    /// Makes the target this image enlarged 2^level times, each pixel repeated.
    void GenerateUpscaled(Image *pTarget, int iLevel) override;
    bool isDirty() const override;
    /// Sets the modification flag and drops the proxy.
    void setDirty() override;
    void setClean() override;
    void VerticalFlip() override;
    /// Draws the UV edges of the lowest level of every scene geometry drawn with the material,
    /// for the unit tile whose minimum corner is (u, v), as one-pixel opaque white lines; the
    /// other pixels stay as they are. Only 4-channel 8-bit images are drawn into.
    void DrawUVs(Material *pMaterial, float fU, float fV, bool) override;

    /// The handle of the layered-document library; null only when the path cannot be opened.
    /// A document to be written goes to a temporary sibling that replaces the file only when
    /// `ClosePSDFile` finds it complete and on the device.
    void *OpenPSDFile(const QString &sFileName, bool bWrite) override;
    /// Starts the document: width, height, channels (3 or 4), bits (8), layer count and the
    /// target layer. False for other layouts or a failed write.
    bool SetPSDFileInfo(void *pFile, int iWidth, int iHeight, int iChannels, int iDepth, int iLayers,
                        int iTargetLayer) override;
    /// Writes the record of a document-sized layer: name, opacity, visible, locked and the
    /// paint mixer's blend index (−1 and unknown indices as normal).
    bool SavePSDLayerMeta(void *pFile, int iLayer, const QString &sName, float fOpacity, bool bVisible, bool bLocked,
                          int, int, int iBlendMode) override;
    /// Writes this image, of the document's size, as the layer's pixels (index −1: the merged
    /// image), in the image's row order; visible layers are also composited for a document
    /// closed without a merged image.
    bool SavePSDLayer(void *pFile, int iLayer, const QString &sName, float fOpacity, bool bVisible, bool bLocked, bool,
                      int, int) override;
    /// Width, height, channels, depth, layer count and target layer (0 without); any pointer
    /// may be null. False for a handle without a readable document.
    bool GetPSDFileInfo(void *pFile, int *outWidth, int *outHeight, int *outChannels, int *outDepth, int *outLayers,
                        int *outTargetLayer) override;
    /// Name, the paint mixer's index of the blend key (−1 for a key it has not), opacity,
    /// visible, locked, transparency protected. False for a layer index out of range.
    bool GetPSDLayerMeta(void *pFile, int iLayer, QString &outName, int &outBlendMode, float &outOpacity,
                         bool &outVisible, bool &outLocked, bool &outTransparencyProtected) override;
    /// Makes the image the document's size with 4 channels (`e16integer` for 16-bit
    /// documents, else `e8integer`): the layer's colour and alpha inside its rectangle
    /// (opaque where it has no alpha), transparent black outside. False, the image
    /// unchanged, when the layer cannot be read.
    bool LoadPSDLayer(void *pFile, int iLayer, bool, bool) override;
    /// Ends the handle. A document being written gets a merged image composited from its
    /// visible layers when it has none, and replaces its file; false, the file as it was, when
    /// anything written to it, or its flush to the device, failed.
    bool ClosePSDFile(void *pFile) override;

protected:
    void regenerateProxy() override;

private:
    static bool IsTiffFile(const QString &sFileName);
    void LoadTiff(const QString &sFileName);
    void SaveTiff(const QString &sFileName);
    /// Writes the image as an OpenEXR file; raises "Unable to save image file %1" when it cannot.
    void SaveExr(const QString &sFileName);
    void LoadMergedPSD(const QString &sFileName);
    void SaveLayeredPSD(const QString &sFileName);
    /// The image's pixels as red, green, blue and alpha 8-bit planes, the document's first row
    /// first; false for a layout the conversions do not handle.
    bool PSDPlanes(std::vector<uint8_t> &outPlanes) const;
    /// Replaces the storage and the descriptor in one step.
    void Adopt(std::unique_ptr<imagestore::ImagePages> pPages, unsigned iWidth, unsigned iHeight, unsigned iChannels,
               enum Image::Format eFormat, PixelDescriptor::MemoryChannelOrder eOrder);

    std::unique_ptr<imagestore::ImagePages> m_pPages; ///< null while unallocated
    enum Image::Format m_eFormat = e8integer;
    bool m_bTiled = false;
    bool m_bDirty = false;
};

} // namespace kalvex
