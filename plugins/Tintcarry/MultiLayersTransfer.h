#pragma once
/// \file MultiLayersTransfer.h
/// The map component that copies the paint layers and masks of the source models onto the
/// target models' own UV layouts, one nested extraction run per layer.

#include "Bakeworks/Component.h"

#include "AttributeEnumeration.h"
#include "AttributeInstance.h"
#include "EventGate.h"

#include <QtCore/QStringList>

namespace kalvex {

class LayerContainer;
class Material;
class TexturePool;

/// `Prepare` does the whole transfer and answers −1, so that the outer run has no texel pass
/// of its own for it. Every layer and mask to be transferred is first written by a nested run
/// (its only enabled component a `Tintcarry`) into "extractlayerpath"; only when all of them
/// were written are the targets changed: in replace mode their layers above the bottom one
/// removed, then the images loaded as new layers and masks. The images are deleted at the
/// first repaint after the run while "baketotargetmodel" is true.
/// Thread-safety: GUI thread only.
class MultiLayersTransfer : public Component
{
    KALVEX_DECLARE_CLASS(MultiLayersTransfer)

public:
    MultiLayersTransfer();
    ~MultiLayersTransfer() override;

    /// The repaint gate deletes the images of the latest run.
    void OnEvent(const EventGate &cGate) override;
    /// Runs `Transfer`; always −1.
    int Prepare() override;
    ::ComponentUI *UserInterface() override;
    /// A target container and a source; no output file is needed.
    bool IsValid() const override;

    /// The transfer run; errors of a nested run pass on to the caller.
    void Transfer();
    /// Deletes the images of the latest run from "extractlayerpath"; the list stays when a
    /// deletion failed, so that the next repaint tries again.
    void RemoveTransferredFiles();
    /// The image size for a source layer of the width.
    unsigned MapSize(unsigned iSourceWidth) const;

    /// Writes one layer (mask −1) or mask of the source channel through a nested run; false
    /// when no run was made or the run wrote nothing. sFileName gets the image name (with its
    /// "%s" for the target names).
    bool TransferLayer(Material *pSourceMaterial, TexturePool *pSourceChannel, unsigned iLayer, int iMask,
                       unsigned iWidth, QString &sFileName);
    /// Loads the images of one layer (mask −1) or mask into the targets' channels of the
    /// source channel's name. For a layer aTargetLayers gets, per target, the name of its new
    /// layer (empty where none was made); for a mask it names the layers to hang it under.
    void ImportLayer(TexturePool *pSourceChannel, unsigned iLayer, int iMask, const QString &sFileName,
                     QStringList &aTargetLayers);

    /// Whether the latest `Transfer` ran to its end (a stop by the user or a check counts as not).
    bool Succeeded() const { return m_bSucceeded; }

    AttributeEnumeration m_iMapResolution{this, QStringLiteral("mapresolution")};
    AttributeEnumeration m_iAntialiasing{this, QStringLiteral("antialiasing")};
    AttributeEnumeration m_iTransferSourceLayers{this, QStringLiteral("transfersourcelayers")};
    AttributeEnumeration m_iTargetLayers{this, QStringLiteral("targetlayers")};
    AttributeInstance<QString> m_sExtractLayerPath{this, QStringLiteral("extractlayerpath")};
    QStringList m_aTransferredFiles;
    EventGate m_cRepaint{this, QString()};
    AttributeInstance<bool> m_bBakeToTargetModel{this, QStringLiteral("baketotargetmodel"), true};
    AttributeInstance<bool> m_bLayoutSizeFromUI{this, QStringLiteral("islayoutsizefromui"), true};
    AttributeInstance<int> m_iLayoutSizeFromInside{this, QStringLiteral("layoutsizefrominside"), 0};

private:
    /// Whether the enumeration's current item reads as the text (translated in this class's context).
    static bool IsItem(const AttributeEnumeration &cChoice, const char *pText);
    bool ReplaceMode() const;

    bool m_bSucceeded = false;
};

/// Deletes the layers above the bottom one of every layer stack of the material with their masks.
void RemovePaintLayers(Material *pMaterial);

/// "Paint Layer %1", numbered from the channel's layer count − 1 upwards past the names in use.
QString FreePaintLayerName(const LayerContainer &cChannel);
/// "Mask %1", numbered after the layer's masks.
QString NextMaskName(const Layer &cLayer);

} // namespace kalvex
