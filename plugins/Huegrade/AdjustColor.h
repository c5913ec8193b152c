#pragma once
/// \file AdjustColor.h
/// One open colour correction of a paint layer, and the command that opens it.

#include "TreeNode.h"

#include <QtCore/QList>

namespace kalvex {

class HuegradeDialog;
class TexturePool;

/// Stands for the correction dialog of one paint layer while it is open; it hangs under the
/// layer's material and goes away (deferred) when its dialog closes, so no saved scene holds
/// one. Destroying it while its dialog is open cancels the dialog.
/// Thread-safety: GUI thread only.
class AdjustColor : public TreeNode
{
public:
    /// The paint layers (`Node::ID`) whose dialog is open.
    static QList<int32_t> s_aOpenLayers;

    explicit AdjustColor(TexturePool *pLayer);
    ~AdjustColor() override;

    /// Makes the dialog the first time (marking the layer open) and shows it.
    HuegradeDialog *ShowDialog();
    /// Called by the dialog as it closes: forgets it and the layer, and deletes this node
    /// from the event loop.
    void DialogClosed();

    HuegradeDialog *Dialog() const { return m_pDialog; }
    TexturePool *Layer() const { return m_pLayer; }
    int32_t LayerID() const { return m_iLayerID; }

private:
    HuegradeDialog *m_pDialog = nullptr;
    TexturePool *m_pLayer;
    int32_t m_iLayerID;
};

/// The paint layer a correction is for: the scene's active texture, or the layer of an
/// active mask; null without one.
TexturePool *AdjustColorLayer();
/// Whether the corrector may change the layer: not the bottom layer of its stack.
bool IsCorrectable(const TexturePool *pLayer);

/// Opens the correction dialog of the layer `AdjustColorLayer` gives, unless one is open for
/// it; the node hangs under the layer's material.
void OpenAdjustColor();

} // namespace kalvex
