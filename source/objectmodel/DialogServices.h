#pragma once
// The dialogs' services that the mesh and preference code calls: detaching properties dialogs
// from a node, refreshing the scene information dialog, showing the bad-geometry dialog and the
// set-up dialog of a first start. One narrow interface, so that the mesh code is built and
// tested before the dialogs exist: the code calls `DialogServices::Current()`, the dialogs
// install their implementation once they exist, and tests install a recording one. Until
// then there is no dialog to update.
// Declared here, below every folder that calls it; the built-in services are the dialogs'
// (gui/dialogs/DialogServices.cpp).
// Thread-safety: GUI thread only.

#include <QtCore/QString>

class QWidget;

namespace kalvex {
class Node;
class Preferences;
} // namespace kalvex

namespace kalvex::detail {

class DialogServices
{
public:
    virtual ~DialogServices();

    /// Every open properties dialog whose target is the node lets go of it, and so does every
    /// curve editor bound to it; with null (a scene's end), every open properties dialog lets
    /// go of its target but the preferences, which outlive every scene.
    virtual void RemovePropertiesTarget(Node *pNode);
    /// The scene information dialog, when open, rebuilds its figures.
    virtual void RefreshSceneInfo();
    /// A node of a tree was added, taken out (bStructure) or renamed: the open object lists
    /// show it once the event loop comes round again, rebuilt or only repainted. Many changes
    /// in one step give one rebuild.
    virtual void SceneTreeChanged(bool bStructure);
    /// The properties panel, when it exists, shows the given kind of node ("Brush").
    virtual void ShowPropertiesType(const QString &sType);
    /// The one bad-geometry dialog gets the window title and the rich text and is shown.
    virtual void ShowBadGeometry(const QString &sTitle, const QString &sText);
    /// Every open properties dialog shows the kind ("Stencil", "ImagePlane") of the node again.
    virtual void ShowType(const QString &sType, Node *pNode);

    /// Asks for the options of a stroke along a curve: the dab count and whether dabs are
    /// spaced by chord length (equally along the curve). False when the dialog was cancelled;
    /// the built-in services ask through `GUI::DrawOnCurveOptions`, which starts from its own
    /// values (12, not equally spaced), when widgets exist, else answer false.
    virtual bool DrawOnCurveOptions(int &ioCount, bool &ioChordSpacing);

    /// Asks for a text with a modal dialog over the main window: caption, label, preset text,
    /// help topic and help button label. False when cancelled or when there is no window.
    virtual bool AskText(const QString &sCaption, const QString &sLabel, const QString &sPreset, const QString &sHelpTopic,
                         const QString &sHelpButton, QString &outText);
    /// Asks a question without a parent window: the buttons "OK" and "Cancel", Cancel the
    /// default, no escape button. True for OK; false without widgets.
    virtual bool AskOkCancel(const QString &sTitle, const QString &sText);
    /// The scene information dialog, when open, clears the selection of its object list.
    virtual void ClearSceneInfoSelection();
    /// Shows the subdivision options dialog over the main window, when there is one.
    virtual void ShowSubdivisionOptions();
    /// Shows the set-up dialog of a first start (the data folder and the languages) for the
    /// preferences being built: modal, without parent, hidden again once closed.
    virtual void ShowPathPreferences(Preferences &cPreferences);

    /// A new floating properties window of the node, parented to the widget and not modal;
    /// null without widgets.
    virtual QWidget *CreatePropertiesWindow(Node *pNode, QWidget *pParent);

    /// The installed services, or the built-in ones.
    static DialogServices &Current();
    /// Makes the object current (null: the built-in services again) and returns the
    /// previously installed one. The object must outlive its installation.
    static DialogServices *Install(DialogServices *pServices);
};

} // namespace kalvex::detail
