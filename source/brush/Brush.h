#pragma once
// A tool entry of the tool trays and of the brush properties panel: a node naming one tool
// (string id, display name, help, icon, kind and category) with the per-tool settings that
// strokes and the properties panel read. An entry of operation type 26 stands for a class
// derived from `kalvex::BrushOperation` and names that class; the interaction code handles
// every other type itself.
//
// The members keep the order of the settings record. The entries live in one process-wide
// ordered list, beside the two global sizes that entries with a shared size use and the
// shared falloff presets.
// Thread-safety: GUI thread only.

#include "AttributeInstance.h"
#include "Color.h"
#include "Node.h"
#include "StampConfiguration.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <memory>

namespace kalvex {
class ClassDesc;
class NURBSCurve;
class Stream;
} // namespace kalvex

class Brush : public virtual kalvex::Node
{
public:
    /// The operation type of an entry that stands for a brush class.
    static constexpr int s_iClassBrushType = 26;
    /// The number of falloff presets and the preset a new entry copies.
    static constexpr int s_iFalloffPresetCount = 8;
    static constexpr int s_iDefaultFalloffPreset = 2;

    Brush(const QString &sStringID = QString(), const QString &sDisplayName = QString(), int iOperationType = 0,
          const QString &sKind = QString(), const QString &sDisplayCategory = QString(), int iDirection = 0,
          const QString &sHelp = QString());
    ~Brush() override;

    /// Makes an entry with the settings given (size and strength in world and screen space,
    /// not-all-layers the opposite of bAffectsAllLayers) and inserts it at the index, or
    /// appends it for −1. When an entry of that string id exists, nothing is inserted, the new
    /// entry is deleted and null returned, as after running out of memory.
    static Brush *Create(int iIndex, const QString &sStringID, const QString &sDisplayName, const QString &sHelp,
                         int iOperationType, const QString &sKind, const QString &sDisplayCategory, int iDirection,
                         float fSize, float fStrength, bool bFlag, bool bStrengthEnabled, bool bAffectsAllLayers,
                         bool bPatchesAtRelease);
    /// The first entry with the string id, or null.
    static Brush *ByName(const QString &sStringID);
    /// The first entry of the operation type that type look-ups do not skip, or null.
    static Brush *ByType(int iOperationType);
    /// One type-26 entry per registered brush configuration, at the configuration's index.
    static void CreateDefaults();
    /// Appends the eight falloff presets to the shared list, then the `softbrush` entries.
    static void CreateFalloffPresets();
    /// With the `softbrush` switch: the entries "Soft", "Soft B" and "Scratch" at the front,
    /// each unless its string id exists.
    static void CreateLegacyEntries();
    /// The ordered entry list.
    static QList<Brush *> &List();
    /// Deletes every entry and empties the list.
    static void DeleteAll();
    /// A new curve of the falloff preset (0 to 7) as the table gives it.
    static std::unique_ptr<kalvex::NURBSCurve> MakeFalloffPreset(int iPreset);

    /// Copies the stored settings of the other entry; operation type, texts, colour, channels,
    /// mode, update plane, whole stroke, smoothing flags, stamp configuration and brush class
    /// stay.
    void CopyFrom(const Brush &cOther);
    /// The record of the settings file and of scene files, through every stream version.
    void Serialize(kalvex::Stream &cStream) override;

    /// The size in effect: the global one while the size is shared, of screen space or world
    /// space as the entry works.
    float Size() const;
    void SetSize(float fSize);
    float Strength() const;
    void SetStrength(float fStrength);
    /// Clamps to 1..100; in mode 6 sets a radius that differs by more than 0.25 and records
    /// "setblurradius" with it. Other modes change nothing.
    void SetBlurRadius(float fRadius);
    /// The icon file, or "Icons/tool_<kind>.png" when it is empty.
    QString IconFile() const;
    /// Sets the stamp configuration's use flag and, when the name is not empty, its image,
    /// with the attribute's change event.
    void SetStampImage(bool bUse, const QString &sFileName);

    kalvex::NURBSCurve &Falloff() { return *m_pFalloff; }
    const kalvex::NURBSCurve &Falloff() const { return *m_pFalloff; }

    /// The size and screen size of every entry with a shared size; 25 at load.
    static float s_fGlobalSize;
    static float s_fGlobalScreenSize;

    float m_fBlurRadius = 6.0f;
    int32_t m_iOperationType = 0;
    QString m_sDisplayCategory;
    QString m_sKind;
    QString m_sHelp;
    QString m_sIconFile;
    int32_t m_iSizeBias = 25;     ///< percent of the size kept at zero pressure
    int32_t m_iStrengthBias = 0;  ///< percent of the strength kept at zero pressure
    bool m_bTypeLookupExcluded = false;
    bool m_bFlag = false;         ///< set by `Create`; read by the properties panel
    bool m_bStrengthEnabled = true;
    bool m_bInverted = false;
    float m_fSize = 25.0f;
    float m_fStrength = 15.0f;
    float m_fScreenSize = 25.0f;
    float m_fScreenStrength = 15.0f;
    bool m_bJoinDabs = true;
    bool m_bScreenSpace = false;
    bool m_bCurvedStroke = false;
    bool m_bOrientToSurface = false;
    bool m_bProjectThrough = false;
    bool m_bPressureControlsStrength = true;
    bool m_bPressureControlsSize = true;
    float m_fFirstValue = 0.1f;
    float m_fSecondValue = 0.1f;
    float m_fMaxSize = 100.0f;
    float m_fMaxStrength = 100.0f;
    int32_t m_iDirection = 0;
    bool m_bNotAllLayers = false;
    bool m_bSharedSize = true;
    bool m_bPatchesAtRelease = false;
    bool m_bStampOption = false;
    bool m_bPreventOverlap = false;
    QString m_sFirstText;
    QString m_sSecondText;
    int32_t m_iIndex = -1;
    int32_t m_iRadiusPercentage = 40;
    kalvex::Color m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    QString m_sThirdText;
    bool m_aChannels[4] = {true, true, true, true}; ///< red, green, blue, alpha
    bool m_bSculptEntry = false;
    int32_t m_iMode = 0;
    bool m_bUpdatePlane = true;
    bool m_bWholeStroke = false;
    float m_fFlattenOffset = 0.0f;
    bool m_bSmoothValues = false;
    bool m_bSmoothAndPaint = true;
    bool m_bSecondFlag = true;
    float m_fStrokeQuality = 0.0625f;
    bool m_bLazyMouse = false;
    float m_fLazyMouseDistance = 0.02f;
    bool m_bFastBuildUp = true;
    float m_fFastBuildUpRate = 0.4f;
    std::unique_ptr<kalvex::NURBSCurve> m_pFalloff; ///< owned; never null
    int32_t m_iNumber = 2;
    const kalvex::ClassDesc *m_pBrushClass = nullptr; ///< the brush class of a type-26 entry
    QString m_sConfigurationName;
    kalvex::AttributeInstance<kalvex::StampConfiguration> m_aStampConfiguration;

    // Run-time state of the entry, not part of the stored record.
    int32_t m_iFalloffIndex = s_iDefaultFalloffPreset; ///< the preset the falloff was copied from
    int32_t m_iCursorMode = 0;     ///< 5: the source-picker cursor while Ctrl is held
    bool m_bStampAllowed = true;   ///< the tool takes stamp images
    bool m_bUsesStencil = false;   ///< the camera's stencil is switched on for the tool
    /// Choices applied at the entry's next selection: a stamp file and a stencil file (empty:
    /// none) and a falloff preset (−1: none).
    QString m_sPendingStamp;
    QString m_sPendingStencil;
    int32_t m_iPendingFalloff = -1;
    /// Made by the user (a tray item under a new name), not by the program or a plug-in.
    bool m_bCustom = false;

private:
    void SerializeLegacyFalloff(kalvex::Stream &cStream);
};
