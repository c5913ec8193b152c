#pragma once
// The utilizer that writes a component's values into image files, one per UV tile.

#include "Utilizer.h"

#include "AttributeInstance.h"
#include "Image.h"

#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <vector>

namespace kalvex {

class ImageLayout;

/// For every tile the image layout opens, a working image of the tile's size starts at the
/// component's default value, takes every located value (extra anti-aliasing samples are
/// averaged with the first when the tile ends) and is written to a file named after the
/// tile when the tile ends: as stored when its format is the chosen one, otherwise scaled
/// into grey with the gain in the name.
/// Thread-safety: GUI thread only, except `StoreData`, which the run's workers call.
class ImageUtilizer : public Utilizer
{
    KALVEX_DECLARE_CLASS(ImageUtilizer)

public:
    ImageUtilizer();
    ~ImageUtilizer() override;

    /// Choosing a file-type filter picks the pixel format and "fileformat" and whether alpha
    /// is written.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// "preview", "fileformat", the pixel format, the layout reference, then the `Utilizer` part.
    void Serialize(Stream &cStream) override;
    /// The section start makes the working image, the section end writes it.
    void OnPhaseEvent(PhaseEventType ePhase) override;
    /// Takes the layout, which must be an `ImageLayout` ("Invalid map extraction module"),
    /// and the component's map name, then completes "filemask".
    void Initialize(kalvex::Layout *pLayout, Component *pComponent) override;
    using Node::Initialize;
    void StoreData(const Data &cValue, const TargetLocation &cLocation, bool bLocated) override;
    /// The file-type filters for the component, "Name [depth, channels] (*.ext)": a vector
    /// map only the 32-bit ones; a one-channel map a "Black & White" entry before each
    /// 16-bit and 32-bit float one; 32-bit integer and 16-bit float entries are not offered.
    QStringList SupportedExtensions(Component *pComponent) const override;
    /// A new `ImageLayout`, which the caller owns.
    kalvex::Layout *CreateLayout() override;
    /// The option panel (owned by the caller): the "fileformat" editor and, for a named map,
    /// the "preview" editor, named after the map; a vector map is set to "32-Bit FP".
    QWidget *UserInterface() override;

    /// The file of a tile: "%b" becomes the kernel's test folder, "%s" the names of the
    /// current container's target geometries; the file tile indices "_u%1_v%2" (unless both
    /// are 0) and the suffix go before the extension (".tif" is added when there is none or
    /// it is ".VDM").
    QString MapFileName(const QString &sMask, int a, int b, const QString &sSuffix) const;
    /// Sets "filemask" as the user typed it in a panel: for a vector displacement map whose
    /// new mask lacks "_vdm" the user is asked once per mask whether to add it, so that the
    /// map can later serve as a stamp or a stencil. Masks set any other way (files, plug-ins,
    /// scripts) never ask.
    void EditFileMask(const QString &sMask);
    /// Shows the written file on every target whose material has a layered texture named
    /// after the map: its last layer of the file's map name (made when there is none) takes
    /// the file and becomes the active layer. Maps larger than 4096 texels a side get none.
    void ApplyPreviewLayer(const QString &sPath);
    /// The layer name of a map file: its name without folder, tile indices, gain and
    /// extension ("disp_u1_v1_g2.5.tif" → "disp").
    static QString PreviewLayerName(const QString &sFile);
    static constexpr unsigned s_iLargestPreview = 4096;
    /// The pixel format a filter text picks (−1: none of its words), and whether it asks for alpha.
    static int FilterFormat(const QString &sFilter);

    int32_t m_iPixelFormat = 0;
    AttributeInstance<bool> m_bPreview{this, QStringLiteral("preview"), true};
    AttributeInstance<QString> m_sFileFormat{this, QStringLiteral("fileformat")};
    QString m_sMapName;
    QString m_sConfirmedMask;
    AttributeInstance<bool> m_bGainToFileName{this, QStringLiteral("gaintofilename"), true};
    bool m_bWriteAlpha = false;
    bool m_bMaskFromPanel = false; ///< while `EditFileMask` sets the mask
    Image *m_pImage = nullptr; ///< owned; the current tile's
    ImageLayout *m_pLayout = nullptr;

private:
    /// Asks for "_vdm" on the mask just edited and sets the answer as the mask.
    void ConfirmVectorMapMask();
    void StartTile();
    void FinishTile();
    /// Averages the extra samples of every texel that has some into the working image.
    void MergeExtraSamples();

    /// Writes the four channels of a texel into the working image.
    void WriteTexel(unsigned x, unsigned y, const Data &cValue);
    /// The extra-sample sums, made by the first extra sample of the tile.
    void MakeExtraSums();

    /// The working image's rows and pixel layout, taken when the tile starts, so that the
    /// workers write texels without calls into the image; empty when the image's layout
    /// has no direct conversion (then `SetColorAt` writes).
    std::vector<unsigned char *> m_aRows;
    PixelDescriptor m_cPixel;
    int m_iPixelBytes = 0;

    std::vector<float> m_aExtraSums;      ///< 4 per texel, made at the first extra sample
    std::vector<uint16_t> m_aExtraCounts; ///< 1 per texel
    std::atomic<bool> m_bExtraSums{false};
};

} // namespace kalvex
