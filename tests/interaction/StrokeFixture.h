#pragma once
// What the brush selection and stroke tests share: a scripted view and camera behind the
// controller's stroke seam, recording plug-in brush classes, a built-in stroke operation that
// records its calls, and a controller whose undo recording is watched.

#include "BrushOperation.h"
#include "ClassDesc.h"
#include "InterfaceFixture.h"
#include "PickerLS.h"
#include "brush/Brush.h"
#include "brush/Operations/BrushOperation.h"
#include "brush/Stamp.h"
#include "objectmodel/InterfaceServices.h"
#include "interaction/StrokeEnvironment.h"
#include "scene/SceneTestSupport.h"

#include "foundation/StartupOptions.h"

#include <QtCore/QStringList>

#include <ostream>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kalvex {
inline void PrintTo(const Vector &v, std::ostream *pStream)
{
    *pStream << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace kalvex

namespace kalvex::test {

/// Vectors equal within the tolerance (positions pass through the transformations).
inline testing::AssertionResult Near(const Vector &a, const Vector &b, float fTolerance = 1e-5f)
{
    if ((a - b).Length() <= fTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

/// A view of 800 × 600 pixels whose picks the test scripts, and an orthographic camera that
/// maps world (x, y) to the screen as x / 10, y / 10.
class ScriptedStrokeEnvironment : public GUI::StrokeEnvironment
{
public:
    bool ViewRectangle(QRect &outRectangle) const override
    {
        outRectangle = QRect(0, 0, 800, 600);
        return true;
    }
    void PickInView(PickerLS &outHits, float fX, float fY) override
    {
        m_aPicks.emplace_back(fX, fY);
        if (m_fPick)
            m_fPick(outHits, fX, fY);
    }
    void RefreshCursorHits(PickerLS &, float, float) override {}
    bool Project(const Vector &cWorld, bool bMirrorCamera, Vector &outScreen) const override
    {
        outScreen = bMirrorCamera && m_bMirrorOffScreen ? Vector(2.0f, 0.0f, 0.0f)
                                                        : Vector(cWorld.x / 10.0f, cWorld.y / 10.0f, 0.0f);
        m_aProjected.emplace_back(cWorld, bMirrorCamera);
        return true;
    }
    Vector CameraRight() const override { return Vector(1.0f, 0.0f, 0.0f); }
    Vector CameraUp() const override { return m_cUp; }
    bool CameraPick(bool bMirrorCamera, float fX, float fY, PickHit &outHit) override
    {
        m_aCameraPicks.push_back({bMirrorCamera, fX, fY});
        if (!m_bCameraPickFinds)
            return false;
        outHit = m_cCameraHit;
        return true;
    }
    void RedrawBox(const AxisAlignedBoundingBox &cBox) override { m_aRedraws.push_back(cBox); }
    void RedrawActiveCamera() override { ++m_iCameraRedraws; }
    bool StencilVisible() const override { return m_bStencilVisible; }
    bool StencilHidesWhenSculpting() const override { return m_bHidesWhenSculpting; }
    void SetStencilForTool(bool bOn) override { m_aCalls << QStringLiteral("stencil tool %1").arg(bOn); }
    void SetStencilMatrix(const Transformation *) override {}
    void HideStencil() override { m_aCalls << QStringLiteral("hide stencil"); }
    void LoadStencil(const QString &sFile) override { m_aCalls << QStringLiteral("load stencil ") + sFile; }
    void UpdateStencil() override { m_aCalls << QStringLiteral("update stencil"); }
    void SetStencilStroke(bool bOn) override { m_bStencilStroke = bOn; }
    void SetStampDrag(bool bOn) override { m_bStampDrag = bOn; }
    void StencilRemoved() override { m_aCalls << QStringLiteral("stencil removed"); }
    void SetCursors(const QString &sNormal, const QString &sCtrl) override { m_aCursors.emplace_back(sNormal, sCtrl); }
    bool ShowBrushPage(Node *pBrush) override
    {
        m_aBrushPages.push_back(pBrush);
        return true;
    }
    void SelectTrayItem(const QString &sTray, const QString &sItem) override { m_aTrays.emplace_back(sTray, sItem); }
    void SetBrushDialogColor(::Brush *) override { m_aCalls << QStringLiteral("colour"); }
    void CreateTextureCoordinates(Mesh &) override { m_aCalls << QStringLiteral("create tc"); }
    void ProcessPendingEvents() override
    {
        if (m_fOnEvents)
            m_fOnEvents();
    }

    struct CameraPickCall
    {
        bool m_bMirror;
        float m_fX, m_fY;
    };
    std::function<void(PickerLS &, float, float)> m_fPick;
    std::function<void()> m_fOnEvents;
    Vector m_cUp{0.0f, 1.0f, 0.0f};
    bool m_bCameraPickFinds = false;
    PickHit m_cCameraHit;
    bool m_bMirrorOffScreen = false; ///< the mirror camera projects every point off screen
    bool m_bStencilVisible = false;
    bool m_bHidesWhenSculpting = false;
    bool m_bStencilStroke = false;
    bool m_bStampDrag = false;
    int m_iCameraRedraws = 0;
    std::vector<std::pair<float, float>> m_aPicks;
    mutable std::vector<std::pair<Vector, bool>> m_aProjected;
    std::vector<CameraPickCall> m_aCameraPicks;
    std::vector<AxisAlignedBoundingBox> m_aRedraws;
    std::vector<std::pair<QString, QString>> m_aCursors;
    std::vector<Node *> m_aBrushPages;
    std::vector<std::pair<QString, QString>> m_aTrays;
    QStringList m_aCalls;
};

/// A plug-in brush class that records the stroke and configuration calls it receives.
class RecordingBrushOperation : public BrushOperation
{
    KALVEX_DECLARE_CLASS(RecordingBrushOperation)

public:
    RecordingBrushOperation();
    ~RecordingBrushOperation() override;

    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    void EndStroke() override;
    void MouseMove(float fX, float fY, float fDX, float fDY, AxisAlignedBoundingBox &cDirty) override;
    void AddPatch(const SurfacePoint *, const Vector &cPosition, float fSize, float, float, AxisAlignedBoundingBox &cDirty) override;
    void Flood(Mesh *pMesh, float fStrength, bool bFacing) override;
    void SetActiveConfiguration(const QString &sName) override;
    BrushConfiguration *ActiveConfiguration() const override { return nullptr; }
    bool IsConfigurationInited(BrushConfiguration *) const override { return s_bInited; }
    void StoreConfiguration(BrushConfiguration *) override { Events() << QStringLiteral("store"); }
    void SetFalloff(const NURBSCurve *pCurve) override;
    void SetBrushSize(float fSize) override;
    enum StampSizingMode StampSizingMode() override { return static_cast<enum StampSizingMode>(s_iSizingMode); }
    void OnMaskChanged(MaskType eType) override { Events() << QStringLiteral("mask %1").arg(int(eType)); }

    /// Everything any instance received, in order.
    static QStringList &Events();
    /// The patches added: position and size.
    static std::vector<std::pair<Vector, float>> &Patches();
    static bool s_bInited;
    static int s_iSizingMode;
};

/// A second plug-in brush class.
class OtherBrushOperation : public RecordingBrushOperation
{
    KALVEX_DECLARE_CLASS(OtherBrushOperation)
};

/// The stroke operation of a built-in brush kind: records each dab and flood.
class RecordingStrokeOperation : public Operations::BrushOperation
{
public:
    /// One dab, with the overlay stamp as it stood then.
    struct Dab
    {
        const XMesh *m_pMesh = nullptr;
        float m_fSize = 0.0f;
        float m_fStrength = 0.0f;
        Vector m_cOffset;
        int m_iSide = 0;
        int m_iModifier = 0;
        bool m_bStamp = false;      ///< the overlay stamp existed
        Vector m_cCentre, m_cNormal, m_cDirection;
        float m_fWidth = 0.0f, m_fHeight = 0.0f;
        bool m_bFlipX = false, m_bFlipY = false;
        bool m_bWaiting = false;
        float m_fStrengthFactor = 0.0f;
    };
    bool ProcessPoint(const PickHit &cPoint, float fSize, float fStrength, const Vector &cOffset, int iSide) override
    {
        Dab cDab;
        cDab.m_pMesh = cPoint.m_pMesh;
        cDab.m_fSize = fSize;
        cDab.m_fStrength = fStrength;
        cDab.m_cOffset = cOffset;
        cDab.m_iSide = iSide;
        cDab.m_iModifier = m_iStrokeModifier;
        if (const ::Stamp *pStamp = detail::InterfaceServices::Current().StampEntry())
        {
            cDab.m_bStamp = true;
            cDab.m_cCentre = pStamp->m_cCentre;
            cDab.m_cNormal = pStamp->m_cNormal;
            cDab.m_cDirection = pStamp->m_cDirection;
            cDab.m_fWidth = pStamp->m_fSizeX;
            cDab.m_fHeight = pStamp->m_fSizeY;
            cDab.m_bFlipX = pStamp->m_bFlipX;
            cDab.m_bFlipY = pStamp->m_bFlipY;
            cDab.m_bWaiting = pStamp->m_bPerPoint;
            cDab.m_fStrengthFactor = pStamp->m_fStrengthFactor;
        }
        s_aDabs.push_back(cDab);
        m_cDirtyBox = AxisAlignedBoundingBox();
        m_cDirtyBox.Extend(cPoint.m_cPosition);
        return cPoint.m_pMesh != nullptr;
    }
    void Flood(Mesh *pMesh, bool) override
    {
        s_aFloods.push_back(pMesh);
        s_aFloodModifiers.push_back(m_iStrokeModifier);
    }
    int TypeCode() const override { return 40; }
    bool ExecuteAndInvert() override { return true; }

    static std::vector<Dab> s_aDabs;
    static std::vector<Mesh *> s_aFloods;
    static std::vector<int> s_aFloodModifiers;
};

/// The controller with the recording stroke operation for every built-in kind that has one
/// (all but kind 0), and its undo records watched instead of written.
class StrokeInterface : public GUI::Interface
{
public:
    Operations::BrushOperation *CreateStrokeOperation(int iKind) override
    {
        return iKind == 0 ? nullptr : new RecordingStrokeOperation();
    }
    bool StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bGroup, bool bExecute) override
    {
        m_aStored.push_back({pOperation->TypeCode(), bClearOther, bGroup, bExecute});
        return true;
    }
    struct Stored
    {
        int m_iTypeCode;
        bool m_bClearOther, m_bGroup, m_bExecute;
    };
    std::vector<Stored> m_aStored;
};

/// A scene, the scripted environment and the controller; built-in and plug-in brushes.
class StrokeFixture : public ControllerEnvironment
{
protected:
    StrokeFixture();
    ~StrokeFixture() override;

    StrokeInterface &I() { return *m_pStroke; }
    XGeometry *Add(const PlainMesh &cMesh) { return m_cScene.AddGeometry(cMesh, 1); }
    /// A hit on the face of the geometry's lowest level at the local position, normal +z.
    static void AddHit(PickerLS &cHits, XGeometry &cGeometry, const Vector &cPosition, int iPass = 0);
    /// Every pick in the view finds these hits.
    void PickAlways(XGeometry &cGeometry, const Vector &cPosition, bool bMirrored = false);
    /// The status texts shown, in order.
    QStringList Status() const;

    SceneFixture m_cScene;
    ScriptedStrokeEnvironment m_cEnvironment;
    StrokeInterface *m_pStroke = nullptr;
    /// Selects the brush and mirrors across x: one plane with the normal (1, 0, 0).
    void MirrorX(::Brush &cBrush);
    /// Test mode on for the object's lifetime.
    struct TestMode
    {
        TestMode();
        ~TestMode();
        detail::StartupOptions m_cPrevious;
    };

    ::Brush m_cBuiltIn{QStringLiteral("Clay"), QStringLiteral("Clay brush"), 14, QStringLiteral("sculpting")};
    ::Brush m_cPlugin{QStringLiteral("Plugged"), QStringLiteral("Plugged brush"), ::Brush::s_iClassBrushType,
                      QStringLiteral("sculpting")};

private:
    GUI::StrokeEnvironment *m_pPreviousEnvironment = nullptr;
};

} // namespace kalvex::test
