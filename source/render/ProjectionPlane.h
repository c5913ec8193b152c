#pragma once
// A screen layer that is also a stencil: a picture over the view in the camera's layer stack.

#include "render/Layer2D.h"
#include "render/Stencil.h"

namespace kalvex {

/// One layer of a camera's stack of screen layers whose picture lies over the view like a
/// stencil. The layer's transparency is the stencil's "Visibility"; hiding keeps the textures
/// (unlike a plain stencil). The screen-layer panel creates planes blank or from a file and
/// saves their pictures.
/// Thread-safety: GUI thread only.
class ProjectionPlane : public Layer2D, public virtual Stencil
{
    Q_DECLARE_TR_FUNCTIONS(ProjectionPlane)
    KALVEX_DECLARE_CLASS(ProjectionPlane)

public:
    explicit ProjectionPlane(const QString &sFile = QString());
    ~ProjectionPlane() override;

    /// "Visibility".
    float Transparency() const override;
    /// Sets "Visibility" quietly, updates the matrix and repaints the view at once.
    void SetTransparency(float fTransparency) override;
    /// "State".
    bool Visible() const override;
    /// Sets "State" quietly and repaints the view at once; the textures are kept.
    void SetVisible(bool bVisible) override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The stencil record, then the layer record.
    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    /// Loads the file unless the same file and visibility already fill the image; the
    /// display texture copies the image (an empty one gives aspect 0). The inversion is not
    /// used.
    void SetImageFile(const QString &sFile, float fVisibility, bool bInvert, bool bShow) override;
    /// A white, opaque square picture of side × side pixels, shown at visibility 1 and scaled
    /// down to the view's height when it is taller.
    void CreateBlank(unsigned iSide);
    /// Saves the display texture to the file; an empty name means "File".
    void SaveTexture(const QString &sFile);
};

} // namespace kalvex
