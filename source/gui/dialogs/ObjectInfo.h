#pragma once
// A read-out of one geometry: its active and highest level, its visible faces and the memory
// its levels use, with a field that makes another level active.

#include "AttributePointer.h"
#include "Node.h"
#include "gui/dialogs/PropertyList.h"
#include "mesh/XGeometry.h"

class QLabel;
class QLineEdit;

namespace GUI {

/// Two rows of caption and value pairs: "Active Level" and "Face Count" (the faces of all
/// levels that are not hidden) above "Highest Level" and "Memory Used". The active level is
/// a field taking integers (it looks like the other values); finishing an edit makes that
/// level active. The panel hears the shown geometry's destruction and shows no geometry then.
/// Thread-safety: GUI thread only.
class ObjectInfo : public PropertyList, public virtual kalvex::Node
{
    Q_OBJECT

public:
    /// Owner and name are not used: whoever makes the panel puts it into a layout. With
    /// bFramed the panel gets a raised frame.
    ObjectInfo(QWidget *pOwner, const QString &sName, bool bFramed);
    ~ObjectInfo() override;

    QSize sizeHint() const override;
    /// Shows the current geometry again.
    void Refresh() override;
    /// Shows the geometry (null: none). Without one the values read "-", "-", "0", "0" and
    /// the active level and its caption are disabled.
    void SetGeometry(kalvex::XGeometry *pGeometry);
    kalvex::XGeometry *Geometry() const;

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

public slots:
    /// Asks the first layer list to refresh and shows the geometry as "Geometry" in an open
    /// properties window (both only with a geometry), and redraws the 3D view; nothing while
    /// `SetGeometry` runs.
    void Update();
    /// Makes the level whose index the "ActiveLevel" field holds active. Only a change that
    /// succeeded empties the redo and undo histories; after any attempt the 3D view redraws
    /// and the first layer list and object list refresh. Nothing without a geometry, for text
    /// that is no integer, for the level already active or for an index the geometry lacks.
    void OnSetActiveLevel();
    /// Does nothing.
    void OnEnter();

private:
    QLabel *AddCaption(const QString &sText, const QString &sName, int iRow, int iColumn);
    QLabel *AddValue(const QString &sText, const QString &sName, int iRow, int iColumn);

    kalvex::AttributePointer<kalvex::XGeometry> m_cGeometry{this, QString()};
    QLabel *m_pActiveLevelLabel;
    QLineEdit *m_pActiveLevel;
    QLabel *m_pFaceCount;
    QLabel *m_pHighestLevel;
    QLabel *m_pMemoryUsage;
    bool m_bUpdating = false;
};

} // namespace GUI
