// The paint layer that shows a written map on its targets.
#include "ImageUtilizer.h"

#include "Component.h"
#include "ImageLayout.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "LayerFileNames.h"
#include "Material.h"
#include "SubdivisionLevel.h"
#include "TexturePool.h"
#include "ViewPort.h"

namespace kalvex {

QString ImageUtilizer::PreviewLayerName(const QString &sFile)
{
    // The gain is written with 'g' and 6 digits: "_g1", "_g2.5" and "_g1e+06" all name the
    // same map.
    return LayerNameFromFileName(sFile, TileGainForm::eShortest);
}

// Runs inside `FinishTile`, while the working image still has the size of the file just written;
// that size is what the limit is checked against.
void ImageUtilizer::ApplyPreviewLayer(const QString &sPath)
{
    if (!m_pImage || !m_pLayout || !m_pComponent || m_pImage->Width() > s_iLargestPreview ||
        m_pImage->Height() > s_iLargestPreview)
        return;
    const QString sLayerName = PreviewLayerName(sPath);
    // A bare "disp.tif" becomes "./disp.tif", so the layer's file name always has a folder part.
    const QString sFileName = sPath.contains(QLatin1Char('/')) || sPath.contains(QLatin1Char('\\'))
                                  ? sPath
                                  : QStringLiteral("./") + sPath;
    for (SubdivisionLevel *pTarget : m_pLayout->Targets())
    {
        // Targets without a geometry or material are passed over and the rest still get their
        // layer.
        const Geometry *pGeometry = pTarget ? pTarget->Geometry() : nullptr;
        Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
        if (!pMaterial)
            continue;
        for (unsigned t = 0; t < pMaterial->TextureCount(); ++t)
        {
            TexturePool *pTexture = pMaterial->Texture(t);
            auto *pContainer = dynamic_cast<LayerContainer *>(pTexture);
            // The texture must be able to hold layers and bear exactly the map's name, the same
            // one shown in the preview editor.
            if (!pContainer || pTexture->Name() != m_sMapName)
                continue;
            // A later run of the same map reuses its layer.
            Layer *pLayer = nullptr;
            // Counts down from the last layer and stops at the first match. Testing before the
            // decrement keeps the unsigned index from wrapping: three layers visit 2, 1, 0, and
            // none skips the loop.
            for (unsigned i = pContainer->LayerCount(); i-- > 0 && !pLayer;)
                if (Layer *pCandidate = pContainer->Layer(i); pCandidate && pCandidate->Node::Name() == sLayerName)
                    pLayer = pCandidate;
            if (!pLayer)
                pLayer = pContainer->CreateLayer();
            if (auto *pPool = dynamic_cast<TexturePool *>(pLayer))
            {
                pPool->SetDirty(true);
                pPool->SetFileName(sFileName);
                // This name is what the search above compares, so a later run finds the layer
                // instead of creating another.
                pPool->SetName(sLayerName);
                pTexture->SetRenderMode(1);
                m_pComponent->SetupPaintLayer(pPool);
                // There may be no view port; the layer is set up all the same.
                if (ViewPort *pView = Kernel()->ViewPort())
                    pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 1.0f, 1.0f);
            }
            if (pLayer)
                pContainer->SetActiveLayer(pLayer);
        }
    }
}

} // namespace kalvex
