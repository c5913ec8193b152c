/*
 * Turns the values that a run's workers deliver for a UV tile into an image file. The section
 * start event creates a working image filled with the component's default value; `StoreData` then
 * writes a texel's first sample straight into it and gathers further samples in separate sums. The
 * section end event averages those in, saves the image as it stands or scaled into 0 to 1, and
 * hands the path to the optional preview layer and to the layout. Phase events do nothing until
 * both a layout and a component are set. Choosing a file filter sets pixel format and alpha, and
 * the file mask gives the pattern for the names.
 */
#include "ImageUtilizer.h"

#include "Component.h"
#include "ImageLayout.h"
#include "Mapper.h"

#include "AttributeWidget.h"
#include "Color.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "PixelConversion.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "TargetLocation.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

namespace kalvex {

namespace {

/// The locks of the extra samples, one per run of 64 texels (shared by every utilizer): an
/// extra sample reads, adds and counts, and workers adding to texels far apart do not wait
/// for each other.
std::mutex &ExtraSampleLock(size_t iTexel)
{
    // The alignment puts each lock on its own 64-byte boundary, so threads taking neighbouring
    // locks do not contend for one cache line.
    struct alignas(64) Stripe
    {
        std::mutex m_cLock;
    };
    static Stripe s_aStripes[1024];
    // Texels 0 to 63 use stripe 0 and 64 to 127 stripe 1. The mask wraps, so texel 65536 is back
    // at stripe 0; sharing a stripe costs waiting, never correctness.
    return s_aStripes[(iTexel >> 6) & 1023].m_cLock;
}

/// Whether `ConvertPixelRun` writes this layout from floats.
bool DirectlyWritable(const PixelDescriptor &cPixel)
{
    // The range test relies on the order of the enumerators between `eUChar` and `eFloat`. The
    // channel limit also matters to `WriteTexel`, which has four floats to copy from.
    return cPixel.type >= PixelDescriptor::eUChar && cPixel.type <= PixelDescriptor::eFloat &&
           (cPixel.channels == 1 || cPixel.channels == 3 || cPixel.channels == 4);
}

// The caller owns the result. An instance of another class is deleted here and null returned, so
// callers have to expect null.
Image *NewImage()
{
    Node *pNode = Kernel()->CreateClassInstance(Image::StaticClass());
    auto *pImage = dynamic_cast<Image *>(pNode);
    if (!pImage)
        delete pNode;
    return pImage;
}

// The table is indexed by pixel format number, so its order has to follow `Image::Format`; a
// number outside 0 to 4 gives an empty text.
const char *FormatName(int iFormat)
{
    static const char *const aNames[] = {"8-Bit", "16-Bit", "32-Bit", "16-Bit FP", "32-Bit FP"};
    return iFormat >= 0 && iFormat < 5 ? aNames[iFormat] : "";
}

} // namespace

ImageUtilizer::ImageUtilizer()
{
    m_bPreview.SetValue(true, Attribute::tfSilent);
    m_bGainToFileName.SetValue(true, Attribute::tfSilent);
    m_bGainToFileName.SetVisible(false);
    m_pImage = NewImage();
    LoadTemplate(QString(), false);
    // Comes after `LoadTemplate`, because a filter set by the template would go through
    // `OnNodeEvent` and could switch alpha on; a new utilizer starts without it.
    m_bWriteAlpha = false;
}

ImageUtilizer::~ImageUtilizer()
{
    delete m_pImage;
}

// Matches words in the filter text, depth first: "[32 bit Floating Point, RGBA]" gives `e32float`,
// "[16 bit, RGB]" gives `e16integer`. The 8-bit test needs no second word. The result −1 tells
// `OnNodeEvent` to keep the current format.
int ImageUtilizer::FilterFormat(const QString &sFilter)
{
    const bool bInteger = sFilter.contains(QLatin1String("Integer"));
    const bool bFloating = sFilter.contains(QLatin1String("Floating"));
    if (sFilter.contains(QLatin1String("8 bit")))
        return Image::e8integer;
    // A depth without either word is the integer one: the offered "[16 bit, RGB]" entries
    // name neither.
    if (sFilter.contains(QLatin1String("16 bit")))
        return bFloating && !bInteger ? Image::e16float : Image::e16integer;
    if (sFilter.contains(QLatin1String("32 bit")))
        return bFloating && !bInteger ? Image::e32float : Image::e32integer;
    return -1;
}

void ImageUtilizer::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_sSelectedFilter && eType == etValueChanged)
    {
        const QString sFilter = m_sSelectedFilter.Value();
        if (const int iFormat = FilterFormat(sFilter); iFormat >= 0)
        {
            m_iPixelFormat = iFormat;
            m_sFileFormat.SetValue(QString::fromLatin1(FormatName(iFormat)), 0);
        }
        // Updated even when the text named no known depth, so alpha follows the latest filter
        // while the format may stay as it was.
        m_bWriteAlpha = sFilter.contains(QLatin1String("RGBA"));
    }
    if (&cAttribute == &m_sFileMask && eType == etValueChanged && m_bMaskFromPanel)
        ConfirmVectorMapMask();
    Utilizer::OnNodeEvent(cAttribute, eType);
}

void ImageUtilizer::EditFileMask(const QString &sMask)
{
    // The flag is up only while the value is being set, which is how `OnNodeEvent` tells a typed
    // mask from one set by a file or script. It must also drop when a handler throws, or later
    // scripted masks would raise the question.
    m_bMaskFromPanel = true;
    try
    {
        m_sFileMask.SetValue(sMask, 0);
    }
    catch (...)
    {
        m_bMaskFromPanel = false;
        throw;
    }
    m_bMaskFromPanel = false;
}

void ImageUtilizer::ConfirmVectorMapMask()
{
    const QString sMask = m_sFileMask.Value();
    if (sMask == m_sConfirmedMask || !m_pComponent)
        return;
    if (m_pComponent->DataInfo().m_sTypeWord != QLatin1String("vector displacement") || sMask.contains(QLatin1String("_vdm")))
        return;
    // Remembered before the question is put, so that a "No" counts too and the same mask is not
    // asked about again.
    m_sConfirmedMask = sMask;
    const qsizetype iDot = sMask.lastIndexOf(QLatin1Char('.'));
    // The addition goes before the extension, and a dot inside a folder name does not count as
    // one: "out/head.tif" becomes "out/head_vdm.tif", while "v1.2/head" becomes "v1.2/head_vdm".
    const qsizetype iInsert = iDot < 0 || sMask.lastIndexOf(QLatin1Char('/')) > iDot ? sMask.size() : iDot;
    const int iAnswer = Kernel()->OneTimeMessageBox(
        Kernel::mtWarning, QCoreApplication::translate("ImageUtilizer", "Warning"),
        QCoreApplication::translate("ImageUtilizer", "If you are planning to use this Vector Displacement Map in Kalvex as a "
                                                     "stamp or a stencil, then the file name must contain \"_vdm\".\n\nAdd "
                                                     "\"_vdm\" to the file name?\n"),
        QMessageBox::Yes | QMessageBox::No);
    if (iAnswer != QMessageBox::Yes)
        return;
    QString sConfirmed = sMask;
    sConfirmed.insert(iInsert, QLatin1String("_vdm"));
    // Setting the value can bring `OnNodeEvent` back here with the panel flag still up; the mask
    // now contains "_vdm", so that inner call returns without asking.
    m_sFileMask.SetValue(sConfirmed, 0);
}

void ImageUtilizer::Serialize(Stream &cStream)
{
    // Storing and loading run through the same sequence, so this order is the file layout: moving
    // or inserting a line makes existing files unreadable.
    cStream == m_bPreview;
    cStream == m_sFileFormat;
    cStream == m_iPixelFormat;
    if (cStream.IsStoring())
        cStream.WritePointer(m_pLayout);
    else
        m_pLayout = dynamic_cast<ImageLayout *>(cStream.ReadPointer());
    Utilizer::Serialize(cStream);
}

void ImageUtilizer::Initialize(kalvex::Layout *pLayout, Component *pComponent)
{
    // The cast result is kept before the check, so after the error `m_pLayout` is null rather than
    // a layout from an earlier call.
    m_pLayout = dynamic_cast<ImageLayout *>(pLayout);
    if (!m_pLayout)
        throw new Error(QStringLiteral("Invalid map extraction module"), Error::ecGeneral, "ImageUtilizer::Initialize",
                        "plugins/Bakeworks/ImageUtilizer", __LINE__);
    // Also when no panel was ever built: a scene loaded and run by a script names its maps.
    if (pComponent)
        m_sMapName = pComponent->DataInfo().m_sDisplayName;
    Utilizer::Initialize(pLayout, pComponent);
}

kalvex::Layout *ImageUtilizer::CreateLayout()
{
    return new ImageLayout();
}

QWidget *ImageUtilizer::UserInterface()
{
    if (m_pComponent)
    {
        // The word `struct` is required: `Component` has a function of the same name, which hides
        // the type.
        const struct Component::DataInfo cInfo = m_pComponent->DataInfo();
        m_sMapName = cInfo.m_sDisplayName;
        m_bPreview.SetName(QCoreApplication::translate("ImageUtilizer", "Preview as %1").arg(m_sMapName));
        m_bPreview.SetToolTip(
            QCoreApplication::translate("ImageUtilizer",
                                        "<body>After generating the %1(s), apply them as a paint layer on the mesh.</body>")
                .arg(m_sMapName));
        if (cInfo.m_iDataKind == 2)
        {
            m_iPixelFormat = Image::e32float;
            m_sFileFormat.SetValue(QCoreApplication::translate("ImageUtilizer", "32-Bit"), 0);
        }
    }
    auto *pPanel = new QWidget();
    auto *pGrid = new QGridLayout(pPanel);
    pGrid->setContentsMargins(0, 0, 0, 0);
    if (QWidget *pFormat = m_sFileFormat.CreateEditorWidget(nullptr, 200))
        pGrid->addWidget(pFormat, 0, 0);
    // The map name can also come from an earlier `Initialize`, so the preview editor may appear
    // without a component.
    if (!m_sMapName.isEmpty())
        if (QWidget *pPreview = m_bPreview.CreateEditorWidget(nullptr, 200))
            pGrid->addWidget(pPreview, 1, 0);
    return pPanel;
}

void ImageUtilizer::OnPhaseEvent(PhaseEventType ePhase)
{
    // `StartTile` and `FinishTile` use both pointers unchecked and rely on this test.
    if (!m_pLayout || !m_pComponent)
        return;
    if (ePhase == PhaseSectionStart)
        StartTile();
    else if (ePhase == PhaseSectionEnd)
        FinishTile();
}

void ImageUtilizer::StartTile()
{
    if (!m_pImage)
        m_pImage = NewImage();
    const struct Component::DataInfo cInfo = m_pComponent->DataInfo();
    // A map that needs a range is gathered as 32-bit floats whatever format was chosen, because
    // its minimum and maximum are known only when the tile is complete. `FinishTile` converts it
    // to the chosen format.
    const auto eFormat = static_cast<enum Image::Format>(cInfo.m_iRangeKind != 0 ? int(Image::e32float) : m_iPixelFormat);
    const unsigned W = unsigned(m_pLayout->Width()), H = unsigned(m_pLayout->Height());
    m_pImage->Create(W, H, unsigned(cInfo.m_iChannelCount), eFormat, false, PixelDescriptor::MemoryChannelOrder(1));
    m_cPixel = m_pImage->getDescriptor().pixel;
    m_iPixelBytes = m_cPixel.PixelSize();
    m_aRows.clear();
    if (DirectlyWritable(m_cPixel))
        for (unsigned y = 0; y < H; ++y)
        {
            auto *pRow = static_cast<unsigned char *>(m_pImage->Data(int(y), false));
            if (!pRow)
            {
                // One missing row drops them all: `WriteTexel` looks only at whether the list is
                // empty, so a partial list would be indexed past its end.
                m_aRows.clear();
                break;
            }
            m_aRows.push_back(pRow);
        }
    m_pImage->setDirty();
    const Data cDefault = m_pComponent->DefaultData();
    if (m_aRows.empty())
    {
        const Color cColor(cDefault.r, cDefault.g, cDefault.b, cDefault.a);
        for (unsigned y = 0; y < H; ++y)
            for (unsigned x = 0; x < W; ++x)
                m_pImage->SetColorAt(x, y, cColor);
    }
    else if (W > 0)
    {
        // Only the first row is converted texel by texel; the others are byte copies of it.
        for (unsigned x = 0; x < W; ++x)
            WriteTexel(x, 0, cDefault);
        for (unsigned y = 1; y < H; ++y)
            std::memcpy(m_aRows[y], m_aRows[0], size_t(W) * size_t(m_iPixelBytes));
    }
    // Sums left from a tile that never reached its end must not leak into this one. The relaxed
    // store adds no ordering of its own, so no worker may be storing data while a tile starts.
    m_aExtraSums.clear();
    m_aExtraCounts.clear();
    m_bExtraSums.store(false, std::memory_order_relaxed);
}

void ImageUtilizer::WriteTexel(unsigned x, unsigned y, const Data &cValue)
{
    if (m_aRows.empty())
    {
        m_pImage->SetColorAt(x, y, Color(cValue.r, cValue.g, cValue.b, cValue.a));
        return;
    }
    const float aValue[4] = {cValue.r, cValue.g, cValue.b, cValue.a};
    unsigned char *pTexel = m_aRows[y] + size_t(x) * size_t(m_iPixelBytes);
    // A float image takes the bytes as they are: with one channel just `r` is copied, with four
    // the whole array. Other types go through `ConvertPixelRun`, told that the source has the same
    // number of channels in floats.
    if (m_cPixel.type == PixelDescriptor::eFloat)
        std::memcpy(pTexel, aValue, size_t(m_iPixelBytes));
    else
    {
        const PixelDescriptor cSource(m_cPixel.channels, PixelDescriptor::eFloat);
        ConvertPixelRun(pTexel, aValue, 1, m_cPixel, &cSource);
    }
}

// Several workers can arrive at once with a tile's first extra sample. The flag is tested again
// under the lock, so the first one allocates and the rest return; a second `assign` would wipe
// sums already added.
void ImageUtilizer::MakeExtraSums()
{
    static std::mutex s_cMaking;
    std::lock_guard cLock(s_cMaking);
    if (m_bExtraSums.load(std::memory_order_relaxed))
        return;
    const size_t n = size_t(m_pLayout->Width()) * size_t(m_pLayout->Height());
    m_aExtraSums.assign(n * 4, 0.0f);
    m_aExtraCounts.assign(n, 0);
    // Set last, with release order: a worker that reads true with acquire order in `StoreData`
    // also sees both arrays at full size.
    m_bExtraSums.store(true, std::memory_order_release);
}

void ImageUtilizer::StoreData(const Data &cValue, const TargetLocation &cLocation, bool bLocated)
{
    if (!bLocated || !m_pLayout || !m_pImage)
        return;
    // Word 0 packs the texel, x in the low 16 bits and y in the high 16: 0x00020005 is x 5, y 2.
    // Word 1 is the sample number within the texel.
    const unsigned x = cLocation.m_aLayoutWords[0] & 0xFFFFu, y = cLocation.m_aLayoutWords[0] >> 16;
    const unsigned iSample = cLocation.m_aLayoutWords[1];
    const unsigned W = unsigned(m_pLayout->Width()), H = unsigned(m_pLayout->Height());
    // Locations beyond the tile are dropped, which keeps the row and sum indices below within
    // bounds.
    if (x >= W || y >= H)
        return;
    if (iSample == 0)
    {
        // A texel's first sample arrives once, so no two threads write it.
        WriteTexel(x, y, cValue);
        return;
    }
    // Extra samples are summed and averaged when the tile ends, in whatever order they came.
    if (!m_bExtraSums.load(std::memory_order_acquire))
        MakeExtraSums();
    const size_t i = size_t(y) * W + x;
    // Covers the four sums and the count together, since two workers may bring samples of the same
    // texel.
    std::lock_guard cLock(ExtraSampleLock(i));
    m_aExtraSums[4 * i] += cValue.r;
    m_aExtraSums[4 * i + 1] += cValue.g;
    m_aExtraSums[4 * i + 2] += cValue.b;
    m_aExtraSums[4 * i + 3] += cValue.a;
    if (m_aExtraCounts[i] < 0xFFFF)
        ++m_aExtraCounts[i];
}

// Takes no stripe lock, so the workers must be done with the tile. The image holds the first
// sample and therefore counts as one more: 0.2 in the image with extras 0.4 and 0.6 gives (0.2 +
// 1.0) / 3 = 0.4.
void ImageUtilizer::MergeExtraSamples()
{
    if (!m_bExtraSums.load(std::memory_order_acquire))
        return;
    const unsigned W = unsigned(m_pLayout->Width()), H = unsigned(m_pLayout->Height());
    for (unsigned y = 0; y < H; ++y)
        for (unsigned x = 0; x < W; ++x)
        {
            const size_t i = size_t(y) * W + x;
            if (const float n = float(m_aExtraCounts[i]); n > 0.0f)
            {
                const Color c = m_pImage->ColorAt(x, y);
                const float *s = &m_aExtraSums[4 * i];
                m_pImage->SetColorAt(x, y, Color((c.r + s[0]) / (1.0f + n), (c.g + s[1]) / (1.0f + n),
                                                 (c.b + s[2]) / (1.0f + n), (c.a + s[3]) / (1.0f + n)));
            }
        }
    m_aExtraSums.clear();
    m_aExtraCounts.clear();
    m_bExtraSums.store(false, std::memory_order_relaxed);
}

void ImageUtilizer::FinishTile()
{
    if (!m_pImage)
        return;
    // Has to precede the range scan and the save, as averaging changes texel values and may change
    // the extremes.
    MergeExtraSamples();
    const struct Component::DataInfo cInfo = m_pComponent->DataInfo();
    const QString sMask = m_sFileMask.Value();
    const int a = m_pLayout->FileTileU(), b = m_pLayout->FileTileV();
    // A vector map keeps its three signed channels: it is always written as floats.
    const bool bAsStored = int(m_pImage->Format()) == m_iPixelFormat || cInfo.m_iDataKind == 2;
    QString sPath;
    if (bAsStored)
    {
        sPath = MapFileName(sMask, a, b, QString());
        m_pImage->VerticalFlip();
        m_pImage->Save(sPath, true, nullptr, 0.0f, 0.0f, m_bWriteAlpha);
        // Flipped back because the working image outlives the save; the scaled copy further down
        // is discarded and needs no second flip.
        m_pImage->VerticalFlip();
    }
    else
    {
        const unsigned W = m_pImage->Width(), H = m_pImage->Height();
        const unsigned iChannels = std::min(m_pImage->ChannelCount(), 3u);
        // Starting from the opposite extremes lets the first value replace both. An image without
        // texels leaves `hi` below `lo` and ends up as constant.
        float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
        for (unsigned y = 0; y < H; ++y)
            for (unsigned x = 0; x < W; ++x)
                for (unsigned k = 0; k < iChannels; ++k)
                {
                    const float v = m_pImage->ValueAt(x, y, k);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
        switch (cInfo.m_iRangeKind)
        {
        case 0:
            lo = 0.0f;
            hi = 1.0f;
            break;
        // The range is made symmetric so that zero lands on mid-grey: values from −0.5 to 1.25
        // give −1.25 to 1.25, where 0 maps to 0.5 and −0.5 to 0.3.
        case 2:
        {
            const float m = std::max(hi, -lo);
            lo = -m;
            hi = m;
            break;
        }
        case 3:
            lo = cInfo.m_fMinimum;
            hi = cInfo.m_fMaximum;
            break;
        // Other kinds keep the measured minimum and maximum of this tile, so two tiles of one map
        // can be scaled differently.
        default:
            break;
        }
        // The smart pointer frees the copy even if creating or saving it throws.
        std::unique_ptr<Image> pScaled(NewImage());
        if (!pScaled)
            throw &Error::s_cBadAlloc;
        pScaled->Create(W, H, 4, static_cast<enum Image::Format>(m_iPixelFormat), false, PixelDescriptor::MemoryChannelOrder(1));
        // A constant map has no range: mid-grey for a signed one, black otherwise.
        const bool bConstant = !(hi > lo);
        const float fScale = bConstant ? 0.0f : 1.0f / (hi - lo);
        const float fConstant = cInfo.m_iRangeKind == 2 ? 0.5f : 0.0f;
        for (unsigned y = 0; y < H; ++y)
            for (unsigned x = 0; x < W; ++x)
            {
                float n[3] = {fConstant, fConstant, fConstant};
                // A one-channel map repeats its value in all three colours, which makes it grey.
                // Clamping matters where the range was not measured, as values can then lie
                // outside it.
                for (unsigned k = 0; k < 3; ++k)
                    if (!bConstant)
                        n[k] = std::clamp((m_pImage->ValueAt(x, y, iChannels == 1 ? 0 : k) - lo) * fScale, 0.0f, 1.0f);
                pScaled->SetColorAt(x, y, Color(n[0], n[1], n[2], 1.0f));
            }
        // The gain is twice the largest magnitude, which for a symmetric range is its full width:
        // −1.25 to 1.25 gives "_g2.5".
        const QString sSuffix = m_bGainToFileName.Value()
                                    ? QStringLiteral("_g%1").arg(double(2.0f * std::max(hi, -lo)), 0, 'g', 6)
                                    : QString();
        sPath = MapFileName(sMask, a, b, sSuffix);
        pScaled->VerticalFlip();
        pScaled->Save(sPath, true, nullptr, 0.0f, 0.0f, m_bWriteAlpha);
    }
    // Follows the save, since the layer is given the path of the written file.
    if (m_bPreview.Value())
        ApplyPreviewLayer(sPath);
    m_pLayout->ReportMapFile(m_pComponent->Name(), sPath);
}

QString ImageUtilizer::MapFileName(const QString &sMask, int a, int b, const QString &sSuffix) const
{
    QString sPath = sMask;
    if (const Attribute *pFolder = Kernel()->AttributeByID(QStringLiteral("testfolder")))
        sPath.replace(QLatin1String("%b"), pFolder->AsString());
    if (sPath.contains(QLatin1String("%s")))
    {
        QString sNames;
        if (const Bakeworks *pExtraction = m_pComponent ? m_pComponent->m_pExtraction : nullptr)
        {
            const int c = pExtraction->CurrentContainer();
            for (int i = 0; i < pExtraction->TargetMeshCountInContainer(c); ++i)
                if (const SubdivisionLevel *pTarget = pExtraction->TargetMesh(c, i))
                    if (const Geometry *pGeometry = pTarget->Geometry())
                        sNames += pGeometry->Name();
        }
        // Names of several targets are joined without a separator; without an extraction operation
        // "%s" is replaced by nothing.
        sPath.replace(QLatin1String("%s"), sNames);
    }
    qsizetype iExtension = -1;
    // Searches backwards and stops at the first separator, so the dot in "out.v2/disp" is not
    // taken for an extension. Index 0 is left out: a name that merely starts with a dot has none.
    for (qsizetype i = sPath.size() - 1; i >= 1; --i)
    {
        const QChar c = sPath[i];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            break;
        if (c == QLatin1Char('.'))
        {
            iExtension = i;
            break;
        }
    }
    qsizetype iInsert = 0;
    if (iExtension < 0 || sPath.endsWith(QLatin1String(".VDM")))
    {
        iInsert = sPath.size();
        sPath += QLatin1String(".tif");
    }
    else
        iInsert = iExtension;
    // Tile indices and gain go before ".VDM" as well: "face.VDM" first becomes "face.VDM.tif",
    // then "face_u1_v0.VDM.tif" for tile 1, 0.
    if (iInsert >= 5 && sPath.mid(iInsert - 4, 4) == QLatin1String(".VDM"))
        iInsert -= 4;
    QString sInsert;
    if (a != 0 || b != 0)
        sInsert = QStringLiteral("_u%1_v%2").arg(a).arg(b);
    sInsert += sSuffix;
    sPath.insert(iInsert, sInsert);
    return sPath;
}

} // namespace kalvex
