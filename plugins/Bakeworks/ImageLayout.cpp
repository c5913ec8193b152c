/*
 * Keeps the image layout's settings and answers questions about its run: loading and saving, the
 * estimate of texels to compute, the settings panel, the count of edge-bleeding passes and the
 * naming of tiles. Prepare opens the results window that ReportMapFile later writes to, and sizes
 * the run from the targets' texture coordinates. The tile queries are plain arithmetic on the
 * range that CheckTargets finds and the tile that ProcessTile opens, so their answers mean
 * something only after both have run.
 */
#include "ImageLayout.h"

#include "ImageLayoutProgressDlg.h"
#include "Mapper.h"
#include "PostProcessor.h"

#include "AttributeWidget.h"
#include "AxisAlignedBoundingBox.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Stream.h"
#include "SubdivisionLevel.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kalvex {

namespace {

/// The side of the square map of "resolution" item i.
int ResolutionSize(int i)
{
    return 256 << i;
}

} // namespace

ImageLayout::ImageLayout()
{
    LoadTemplate(QString(), false);
}

ImageLayout::~ImageLayout() = default;

void ImageLayout::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // Items 0 to 5 give sides of 256 to 8192; any other value leaves "width" and "height" as they
    // are.
    if (&cAttribute == &m_iResolution && eType == etValueChanged)
        if (const int i = m_iResolution.Value(); i >= 0 && i < 6)
        {
            m_iHeight.SetValue(ResolutionSize(i), 0);
            m_iWidth.SetValue(ResolutionSize(i), 0);
        }
    Layout::OnNodeEvent(cAttribute, eType);
}

// The order of these statements is the layout of the record, so an added attribute needs a class
// version test as "edgebleed" has; a version 0 record leaves that attribute at the value it had.
void ImageLayout::Serialize(Stream &cStream)
{
    cStream == m_iAntialiasing;
    cStream == m_bFillMaps;
    cStream == m_iFirst;
    cStream == m_bSelectedFacesOnly;
    cStream == m_iResolution;
    cStream == m_iWidth;
    cStream == m_iHeight;
    if (cStream.ClassVersion(ImageLayout::StaticClass()) > 0)
        cStream == m_iEdgeBleed;
    // A side no map can have is a damaged record, not a setting.
    if (!cStream.IsStoring() && (Width() < 1 || Width() > s_iLargestSide || Height() < 1 || Height() > s_iLargestSide))
        cStream.ReportCorruption();
    Layout::Serialize(cStream);
}

unsigned ImageLayout::Prepare()
{
    // Only where widgets can exist: headless runs get no window.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
    {
        m_pResults = new ImageLayoutProgressDlg(Kernel()->MainWindow());
        if (m_bShowProgressDlg.Value() && m_pOwner && !m_pOwner->SilentMode())
            m_pResults->show();
    }
    float fCount = 0.0f;
    double dArea = 0.0;
    if (!m_pOwner)
        return 0;
    for (int c = 0; c < m_pOwner->TargetContainerCount(); ++c)
        for (int e = 0; e < m_pOwner->TargetMeshCountInContainer(c); ++e)
        {
            SubdivisionLevel *pTarget = m_pOwner->TargetMesh(c, e);
            if (!pTarget)
                continue;
            const Geometry *pGeometry = pTarget->Geometry();
            // Bounds and area are measured on the lowest subdivision level where the geometry has
            // one, else on the target itself.
            const Mesh *pLowest = pGeometry && pGeometry->LowestLevel() ? pGeometry->LowestLevel() : pTarget;
            AxisAlignedBoundingBox cBox;
            for (unsigned t = 0; t < pLowest->TCCount(); ++t)
                cBox.Extend(Vector(pLowest->VertexTC(t).u, pLowest->VertexTC(t).v, 0.0f));
            // Whole tiles touched by the bounds: u from 0.1 to 1.9 and v from 0.2 to 0.8 add (1 -
            // 0) * (2 - 0) = 2.
            fCount = std::trunc(fCount + (std::ceil(cBox.high.y) - std::floor(cBox.low.y)) *
                                             (std::ceil(cBox.high.x) - std::floor(cBox.low.x)));
            dArea += UVArea(*pLowest);
        }
    // The texels the faces cover, as far as their UV area tells (overlapping faces share
    // texels, so no more than the tiles hold); 0.7 of the tiles for targets without it.
    const double dTiles = double(fCount) * double(Width()) * double(Height());
    // At 2048 x 2048, a UV area of 0.5 gives 2097152 texels; one tile without any area gives 0.7 *
    // 4194304, about 2.9 million.
    const double dEstimate = dArea > 0.0 ? std::min(dArea * double(Width()) * double(Height()), dTiles) : 0.7 * dTiles;
    // The cap lies just below 2^32, so the conversion to unsigned stays in range.
    return dEstimate > 0.0 ? unsigned(std::min(dEstimate, 4294967040.0)) : 0u;
}

double ImageLayout::UVArea(const Mesh &cMesh)
{
    const unsigned iTCs = cMesh.TCCount();
    if (iTCs == 0)
        return 0.0;
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    double dArea = 0.0;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        // Twice the signed area by the shoelace sum over the edges: corners (0,0), (1,0), (0,1)
        // give 0 + 1 + 0 = 1, an area of 0.5. A bad index ends the loop and drops the whole face.
        double dTwice = 0.0;
        bool bGood = true;
        for (unsigned k = 0; k < iCorners && bGood; ++k)
        {
            const unsigned a = bQuads ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k);
            const unsigned b = bQuads ? cMesh.QuadTCI(f, (k + 1) % 4) : cMesh.TriangleTCI(f, (k + 1) % 3);
            bGood = a < iTCs && b < iTCs;
            if (bGood)
                dTwice += double(cMesh.VertexTC(a).u) * double(cMesh.VertexTC(b).v) -
                          double(cMesh.VertexTC(b).u) * double(cMesh.VertexTC(a).v);
        }
        // The absolute value lets mirrored faces add area instead of cancelling others, and the
        // finite test keeps one broken coordinate from spoiling the sum.
        if (bGood && std::isfinite(dTwice))
            dArea += std::fabs(dTwice) * 0.5;
    }
    return dArea;
}

QWidget *ImageLayout::UserInterface()
{
    auto *pPanel = new QWidget();
    auto *pGrid = new QGridLayout(pPanel);
    auto *pHeading = new QLabel(QCoreApplication::translate("ImageLayout", "Image properties"), pPanel);
    QFont cFont = pHeading->font();
    cFont.setBold(true);
    pHeading->setFont(cFont);
    pGrid->addWidget(pHeading, 0, 0);
    int iRow = 1;
    std::vector<Attribute *> aEditors = {&m_iResolution, &m_iAntialiasing};
    if (Kernel()->IsTestModeOn())
        aEditors.push_back(&m_iEdgeBleed);
    // The row advances only when an editor was made, so a missing one leaves no gap; the grid
    // hands each editor to the panel as its parent.
    for (Attribute *pAttribute : aEditors)
        if (QWidget *pEditor = pAttribute->CreateEditorWidget(nullptr, 50))
            pGrid->addWidget(pEditor, iRow++, 0);
    return pPanel;
}

unsigned ImageLayout::BleedPasses(int iEdgeBleed, int iWidth, float fDistance, bool bSelectedFacesOnly)
{
    if (bSelectedFacesOnly)
        return 0;
    // An explicit count is used without the width limit below; negative values other than -1 mean
    // no passes.
    if (iEdgeBleed != -1)
        return iEdgeBleed > 0 ? unsigned(iEdgeBleed) : 0u;
    // Width 2048 and distance 2 give trunc(4.5) = 4 passes, under the limit of 40; distance 100
    // would give 200 and is cut to 40. Maps narrower than 50 texels have a limit of 0.
    const float fPasses = std::trunc(float(iWidth) * fDistance * (1.0f / 1024.0f) + 0.5f);
    const unsigned iLimit = unsigned(iWidth / 50);
    // A negative count, taken as unsigned, exceeds the limit.
    const auto iPasses = uint32_t(int32_t(std::clamp(fPasses, -2147483648.0f, 2147483520.0f)));
    return iPasses <= iLimit ? iPasses : iLimit;
}

void ImageLayout::BleedEdges(unsigned iPasses)
{
    EdgeBleeder(this, iPasses).Process(unsigned(Width()), unsigned(Height()));
}

void ImageLayout::AntiAlias(unsigned iSamples, float fThreshold)
{
    AntiAliaser(this, iSamples, fThreshold).Process(unsigned(Width()), unsigned(Height()));
}

int ImageLayout::TileNumber() const
{
    // With "first" 1 and two tiles per row from (0, 0), tile (1, 1) gets 1 + 1 * 2 + 1 = 4.
    return m_iFirst.Value() + (m_iTileV - m_iLowestRow) * m_iTilesPerRow + (m_iTileU - m_iLowestColumn);
}

bool ImageLayout::IsSingleTile() const
{
    return m_iEndColumn == m_iLowestColumn + 1 && m_iEndRow == m_iLowestRow + 1;
}

int ImageLayout::FileTileU() const
{
    // Tiles from 0 up are counted from 1 and negative ones keep their number (-1, 0, 1 become -1,
    // 1, 2), so 0 is left to mean a run of a single tile.
    return IsSingleTile() ? 0 : (m_iTileU >= 0 ? m_iTileU + 1 : m_iTileU);
}

int ImageLayout::FileTileV() const
{
    return IsSingleTile() ? 0 : (m_iTileV >= 0 ? m_iTileV + 1 : m_iTileV);
}

void ImageLayout::ReportMapFile(const QString &sComponent, const QString &sFile)
{
    // The guarded pointer turns null when the window is destroyed, and stays null in headless
    // runs.
    if (m_pResults)
        m_pResults->SetMapFile(sComponent, sFile);
}

} // namespace kalvex
