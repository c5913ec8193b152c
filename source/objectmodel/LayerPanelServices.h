#pragma once
// The layer panels' services that the mesh code calls: every layer list rebuilds its rows,
// and the combined layer dialog refreshes its panels. One narrow interface, so that the mesh
// code is built and tested before the panels exist: the code calls
// `LayerPanelServices::Current()`, the panels install their implementation once they exist,
// and tests install a recording one. Until then there is no panel to refresh.
// Declared here, below every folder that calls it; the built-in services are the panels'
// (gui/layers/LayerPanelServices.cpp).
// Thread-safety: GUI thread only.

namespace kalvex::detail {

class LayerPanelServices
{
public:
    virtual ~LayerPanelServices();

    /// Every open layer list clears and rebuilds its rows.
    virtual void RebuildLayerLists();
    /// Every open layer list refreshes; with bFlag a list also refreshes what its rows show
    /// of the active geometry. The built-in services rebuild the lists with the flag.
    virtual void RefreshLayerLists(bool bFlag);
    /// Whether any layer list exists.
    virtual bool HasLayerLists() const;
    /// Refreshes every open panel of the combined layer dialog (mode as the dialog takes it:
    /// 0 the sculpt pages, 1 the paint pages).
    virtual void RefreshCombinedLayerDialog(int iMode);
    /// The combined layer dialog, when it exists, freezes from the active sculpt layer's
    /// offsets (midpoint and contrast, 0 to 1) or from the active paint layer: in the
    /// built-in services the first open panel does; nothing happens while none is open.
    virtual void FreezeFromSculptLayer(float fMidpoint, float fContrast);
    virtual void FreezeFromPaintLayer();

    /// The installed services, or the built-in ones.
    static LayerPanelServices &Current();
    /// Makes the object current (null: the built-in services again) and returns the
    /// previously installed one. The object must outlive its installation.
    static LayerPanelServices *Install(LayerPanelServices *pServices);
};

} // namespace kalvex::detail
