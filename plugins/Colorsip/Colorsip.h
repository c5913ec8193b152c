#pragma once
// The eye-dropper tool: while the stroke is held it picks the colour under the cursor, the
// unshaded paint over a painted mesh and the view's own pixel elsewhere, and at the end of the
// stroke hands it to the colour chooser and gives the previous tool back.

#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "BrushOperation.h"
#include "Camera.h"
#include "Color.h"
#include "Scene.h"
#include "SipPick.h"
#include "SubdivisionLevel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

namespace kalvex {

/// The brush of the "Eyedropper" tool.
/// Thread-safety: GUI thread only.
class Colorsip : public BrushOperation
{
    Q_DECLARE_TR_FUNCTIONS(Colorsip)
    KALVEX_DECLARE_CLASS(Colorsip)

public:
    Colorsip();
    ~Colorsip() override;
    Colorsip(const Colorsip &) = delete;

    /// Adds the "Eyedropper" tool.
    static void RegisterTools();
    /// Sets the first attribute of that name on the colour chooser node ("ColorChooser") from
    /// the text, then tells it; nothing when there is no chooser or no such attribute.
    static void SetColorPickerAttribute(const QString &sName, const QString &sText);

    bool HasCustomCursor() override { return true; }
    /// Shows the dropper cursor, takes the view's snapshot and picks at the cursor.
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    /// Records the stroke, gives the previous tool back and hands the colour to the chooser.
    void EndStroke() override;
    /// Picks at the cursor; nothing else.
    void MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty) override;
    void SetActiveConfiguration(BrushConfiguration *pConfiguration) override;
    using BrushOperation::SetActiveConfiguration;
    QString OverlayIcon() override { return QStringLiteral("Icons/dropper_cursor.png"); }
    BrushOperation &operator=(const BrushOperation &cOther) override;

    /// Picks the colour at the view fractions (x, y) from the top left into "paintcolor".
    void PickColor(float x, float y);
    /// The view's pixels the pick reads off a mesh; taken at stroke start.
    void SetSnapshot(const QImage &cSnapshot) { m_cSnapshot = cSnapshot; }
    const colorsip::SipTileCopy &TileCopy() const { return m_cTileCopy; }

    AttributePointer<Camera> m_pActiveCamera; ///< "activecamera"
    AttributeInstance<Color> m_cPaintColor;   ///< "paintcolor"
    AttributePointer<Scene> m_pScene;         ///< "scene"
    AttributePointer<SubdivisionLevel> m_pMesh; ///< "mesh"

private:
    Color m_cPicked{1.f, 1.f, 1.f, 1.f};
    QImage m_cSnapshot;
    colorsip::SipTileCopy m_cTileCopy;
};

} // namespace kalvex
