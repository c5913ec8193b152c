#pragma once
/// \file ColorCorrector.h
/// Colour correction of one paint layer on the graphics card, previewed live and undoable.

#include "AttributeCurvePointer.h"
#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "Material.h"
#include "Operation.h"
#include "TexturePool.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <array>
#include <memory>
#include <vector>

namespace kalvex {

class CgProgram;
class Image;
class NURBSCurve;
class Texture;

/// Changes the colours of one paint layer (the target pool) in place: a hue shift, a
/// saturation and a value change, then six tone curves (RGB, red, green, blue, value,
/// saturation), all applied by a fragment program that redraws every tile from the copy of
/// its pixels taken before the first change, so repeated redraws never accumulate.
///
/// While the settings change, `Update`(true) previews the result on the tiles resident on
/// the graphics card, 50 ms after the last change. `Kernel::DoOperation` executes it once
/// (`ExecuteAndInvert` from state 0: every tile redrawn inside one undoable texture
/// operation); undo and redo re-create it by class name from its record (state and pool)
/// and step the tiles' texture versions back or forward.
///
/// The tile copies are taken when first needed (the first update or execution), so a
/// corrector re-created for undo copies nothing. Curve lookups reach the program as 512 × 2
/// half-float textures whose entry i holds the curve's y at x = i / 511, clamped to 0 … 1.
/// Thread-safety: GUI thread only, with the application's OpenGL context current for every
/// call that draws.
class ColorCorrector : public QObject, public Operation
{
    Q_OBJECT
    KALVEX_DECLARE_CLASS(ColorCorrector)

public:
    /// The number of curve slots and lookup entries.
    static constexpr unsigned s_iCurveCount = 6;
    static constexpr unsigned s_iLookupSize = 512;
    /// Milliseconds between the last change and the preview.
    static constexpr int s_iPreviewDelay = 50;

    ColorCorrector();
    ~ColorCorrector() override;
    ColorCorrector(const ColorCorrector &) = delete;
    ColorCorrector &operator=(const ColorCorrector &) = delete;

    /// Chooses the target from the active geometry's material (`FindTarget`).
    void Initialize() override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The execution state (4 bytes) and the target pool (a node reference).
    void Serialize(Stream &cStream) override;
    /// False without a target. State 0: redraws every tile inside one undoable operation
    /// of each tile; state 1 steps every tile a version back, state 2 forward.
    bool ExecuteAndInvert() override;

    /// Makes the layer the target, in place of the one `FindTarget` chose (the dialog hands
    /// in the layer it was opened for). Silent; a layer with copies taken keeps them only
    /// when it stays the target.
    void SetTarget(TexturePool *pLayer, Material *pMaterial);
    TexturePool *Target() const { return m_pTarget.Value(); }
    Material *TargetMaterial() const { return m_pMaterial.Value(); }

    /// Puts the saved pixels back into every tile of the target and marks them dirty;
    /// nothing without a target or before any tile was changed.
    void RestoreTiles();

    /// The curve of a slot (0 RGB, 1 red, 2 green, 3 blue, 4 value, 5 saturation).
    NURBSCurve *Curve(unsigned iSlot) const;
    AttributeCurvePointer &CurveSlot(unsigned iSlot) { return *m_aCurveSlots[iSlot]; }
    /// Lookup entry i of a slot as last filled.
    float LookupValue(unsigned iSlot, unsigned i) const { return m_aLookups[iSlot][i]; }
    /// The tile copies taken so far.
    unsigned BackupCount() const { return unsigned(m_aBackups.size()); }
    int32_t ExecutionState() const { return m_iState; }
    bool IsBusy() const { return m_bBusy; }
    bool IsTimerActive() const { return m_cTimer.isActive(); }

    /// The curve's y at x = i / 511 for i = 0 … 511: x is found by bisection on the curve's
    /// parameter (the editor keeps x rising), y clamped to 0 … 1, and a NaN or a curve
    /// without points gives i / 511.
    static std::array<float, s_iLookupSize> CurveLookup(const NURBSCurve *pCurve);
    /// A new identity curve: degree 3 through (0, 0), (1/3, 1/3), (2/3, 2/3), (1, 1).
    static NURBSCurve *IdentityCurve();

    AttributeFloatRange m_fHue;
    AttributeFloatRange m_fSaturation;
    AttributeFloatRange m_fValue;
    AttributeEnumeration m_eChannel;
    AttributeCurvePointer m_pCurveRGB;
    AttributeCurvePointer m_pCurveR;
    AttributeCurvePointer m_pCurveG;
    AttributeCurvePointer m_pCurveB;
    AttributeCurvePointer m_pCurveV;
    AttributeCurvePointer m_pCurveS;
    AttributeInstance<bool> m_bPreview;
    AttributePointer<TexturePool> m_pTarget;
    AttributePointer<Material> m_pMaterial;

signals:
    void CurveModeChange(int iChannel);

public slots:
    /// Redraws the target's tiles from their copies with the current settings: only the
    /// tiles on the graphics card when bLiveTilesOnly, otherwise every tile (those in main
    /// memory are brought to the card for it and sent back). With "Preview" off the saved
    /// pixels are put back instead.
    void Update(bool bLiveTilesOnly);
    void Update();
    /// Refreshes the lookup of the channel being edited and restarts the preview delay.
    void CurveValueChanged();
    /// Gives the channel being edited a new identity curve.
    void ResetCurrentCurve();

private:
    void FindTarget();
    /// Fills the lookup of the slot; its texture is refreshed at the next draw.
    void FillCurveTexture(unsigned iSlot);
    /// Writes the slot's lookup into both rows of the staging image.
    void StageLookup(unsigned iSlot);
    /// Copies every tile of the target, unless done.
    void EnsureBackups();
    /// Programs and lookup textures on the graphics card; false when the programs are unusable.
    bool PrepareDrawing();
    void RenderTile(Texture &cTile);
    void MarkTileDirty(unsigned iIndex, Texture &cTile, bool bTextureToo);
    void RestartTimer();
    unsigned CurrentChannel() const;

    std::vector<std::unique_ptr<AttributeCurvePointer>> m_aCurveSlots;
    std::array<std::array<float, s_iLookupSize>, s_iCurveCount> m_aLookups{};
    std::array<bool, s_iCurveCount> m_aLookupOnCard{};
    std::array<Texture *, s_iCurveCount> m_aCurveTextures{};
    Image *m_pStaging = nullptr;
    Texture *m_pSource = nullptr;
    std::vector<Image *> m_aBackups;
    /// The node identifier of the pool the copies were taken from (-1 for none); copies of
    /// another pool are dropped.
    int m_iBackedUp = -1;
    std::unique_ptr<CgProgram> m_pVertexProgram;
    std::unique_ptr<CgProgram> m_pFragmentProgram;
    QTimer m_cTimer;
    bool m_bBusy = false;
    int32_t m_iState = 0;
};

} // namespace kalvex
