#pragma once
/// \file Interface.h
/// The user interface's services that plug-ins reach through `Kernel::Interface`.

namespace kalvex {

class Node;

/// The user interface as plug-ins see it. Each call goes to the interaction controller once
/// it exists; before that (and in tests without one) it does nothing.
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

    Interface() = default;
    Interface(const Interface &) = delete;
    Interface &operator=(const Interface &) = delete;
    virtual ~Interface();

    /// Switches the layer panel to sculpt layers (0) or paint layers (1).
    virtual void ActivateLayerSystem(int iLayerSystem);
    /// Shows the node's attributes in the property panel; with bFloating in a panel of its
    /// own. The caller keeps the node.
    virtual void ShowProperties(Node *pNode, bool bFloating);
};

} // namespace kalvex
