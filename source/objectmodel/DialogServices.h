#pragma once
// The dialogs' services that the mesh code calls: detaching properties dialogs from a node,
// refreshing the scene information dialog and showing the bad-geometry dialog. One narrow
// interface, so that the mesh code is built and tested before the dialogs exist: the code
// calls `DialogServices::Current()`, the dialogs install their implementation once they
// exist, and tests install a recording one. Until then there is no dialog to update.
// Declared here, below every folder that calls it; the built-in services are the dialogs'
// (gui/dialogs/DialogServices.cpp).
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex {
class Node;
}

namespace kalvex::detail {

class DialogServices
{
public:
    virtual ~DialogServices();

    /// Every open properties dialog whose target is the node lets go of it; with null, every
    /// open properties dialog lets go of its target.
    virtual void RemovePropertiesTarget(Node *pNode);
    /// The scene information dialog, when open, rebuilds its figures.
    virtual void RefreshSceneInfo();
    /// The one bad-geometry dialog gets the window title and the rich text and is shown.
    virtual void ShowBadGeometry(const QString &sTitle, const QString &sText);
    /// Every open properties dialog shows the kind ("Stencil", "ImagePlane") of the node again.
    virtual void ShowType(const QString &sType, Node *pNode);

    /// The installed services, or the built-in ones.
    static DialogServices &Current();
    /// Makes the object current (null: the built-in services again) and returns the
    /// previously installed one. The object must outlive its installation.
    static DialogServices *Install(DialogServices *pServices);
};

} // namespace kalvex::detail
