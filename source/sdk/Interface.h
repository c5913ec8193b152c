#pragma once
/// \file Interface.h
/// The user interface's services that plug-ins reach through `Kernel::Interface`.

#include "Scene.h"

#include <QtCore/QString>

namespace kalvex {

class Node;

/// The user interface as plug-ins see it: a stateless object whose calls go to the
/// interaction controller and its panels once they exist; before that (and in tests without
/// them) they do nothing.
/// Thread-safety: GUI thread only.
class Interface
{
public:
    /// The layer systems of the layer panel.
    enum LayerSystem : int
    {
        lsSculpt = 0,
        lsPaint = 1
    };
    using LayerUIType = LayerSystem;

    Interface() = default;
    Interface(const Interface &) = delete;
    Interface &operator=(const Interface &) = delete;
    virtual ~Interface();

    /// bFloating: a floating properties panel on the node, parented to the main window;
    /// otherwise the properties panel shows the node when it exists.
    virtual void ShowProperties(Node *pNode, bool bFloating);
    /// Opens the new paint layer dialog of the layer panel.
    virtual void ShowNewPaintLayerDialog();
    /// Switches the layer panel to sculpt layers (0) or paint layers (1) unless it shows them.
    virtual void ActivateLayerSystem(int iLayerSystem);
    /// Selects the brush that was current before the current one; false when there is none.
    virtual bool RestorePreviousBrush();
    /// Runs the new-scene command; false without an interaction controller.
    virtual bool CreateNewScene();
    /// Opens the scene or mesh file with the load data (merged or as a new scene).
    virtual void Load(const QString &sFileName, const Scene::LoadData &cData);
};

} // namespace kalvex
