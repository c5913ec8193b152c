#pragma once
/// \file MultiLayersTransferUI.h
/// The option panel of the paint layer transfer in the extraction dialog.

#include "Bakeworks/ComponentUI.h"

class QBoxLayout;

namespace kalvex {

struct Attribute;
class MultiLayersTransfer;

/// Targets, sources and the locate method of the common map panel, then the image size and
/// anti-aliasing and the choice of source layers and what becomes of the target layers. The
/// images go to the transfer folder, so there is no layout or output section.
/// Thread-safety: GUI thread only.
class MultiLayersTransferUI : public ::ComponentUI
{
public:
    explicit MultiLayersTransferUI(MultiLayersTransfer *pComponent);
    ~MultiLayersTransferUI() override;

    /// Builds the root widget.
    void Initialize() override;
    QWidget *RootWidget() override { return m_pRoot; }

    /// The width of the panel's attribute editors.
    static constexpr int s_iEditorWidth = 280;

private:
    static void AddAttributeEditor(Attribute &cAttribute, QBoxLayout *pLayout);

    QWidget *m_pRoot = nullptr;
    MultiLayersTransfer *m_pTransfer = nullptr;
};

} // namespace kalvex
