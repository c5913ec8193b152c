#pragma once
// Recording doubles of the services that mesh, preference and subdivision code calls in
// subsystems built later (application core, interaction, scene, layer panels, dialogs), and
// one RAII fixture that installs all five for a test. Each double records what it was asked
// and answers as the test set it up; calls that the real service would show to a user end
// in the kernel's non-interactive message box or nowhere, so nothing ever blocks.

#include "Kernel.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <vector>

namespace kalvex {
class OperationBuffer;
}

namespace kalvex::test {

/// Message boxes, status, progress, log, modes and language lists.
class RecordingApplication : public detail::ApplicationServices
{
public:
    struct MessageBoxCall
    {
        Kernel::MessageBoxType m_eType;
        QString m_sTitle;
        QString m_sText;
        bool m_bOneTime;
        QString m_sDetails;
    };
    struct StatusCall
    {
        QString m_sText;
        int m_iType;
    };

    /// Records the box, then shows it through the kernel (a log line in non-interactive runs).
    int MessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons = 0,
                   int iDefaultButton = 0) override;
    /// Records the box with its details, then shows it through the message route.
    int DetailedMessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText,
                           const QString &sDetails) override;
    void OneTimeMessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText) override;
    void SetStatus(const QString &sText, int iType) override;
    /// The text of the last status recorded.
    QString StatusText() const override { return m_aStatus.empty() ? QString() : m_aStatus.back().m_sText; }
    void ProgressStart(const QString &sText, int64_t iTotal, int64_t iStep) override;
    void ProgressAdd() override;
    void ProgressSet(int64_t iValue) override;
    void ProgressEnd() override;
    /// Counts the calls.
    void WaitCursorEnd() override { ++m_iWaitCursorEnds; }
    /// Records the text, then logs it.
    void Log(const QString &sText) override;
    bool IsModeOn(detail::RunMode eMode) const override;
    /// The list set for the kind, else the built-in one.
    QMap<QString, QString> LanguageList(int iKind, bool bAutomatic) const override;

    /// Records the language code.
    void SetInterfaceLanguage(const QString &sCode) override { m_aInterfaceLanguages << sCode; }
    /// Records the topic and answers the address the test set.
    QString HelpUrl(const QString &sTopic) override
    {
        m_aHelpTopics << sTopic;
        return m_sHelpUrl;
    }

    void SetModeOn(detail::RunMode eMode, bool bOn) { m_aModes[int(eMode)] = bOn; }
    void SetLanguageList(int iKind, const QMap<QString, QString> &aList) { m_aLanguageLists.insert(iKind, aList); }

    std::vector<MessageBoxCall> m_aMessageBoxes;
    std::vector<StatusCall> m_aStatus;
    QStringList m_aLog;
    QString m_sProgressText;
    int64_t m_iProgressTotal = 0;
    int64_t m_iProgressStep = 0;
    int64_t m_iProgressValue = 0;
    int m_iProgressStarts = 0;
    /// Every progress stage started: "<text> <total> <step>".
    QStringList m_aProgressStages;
    int m_iProgressEnds = 0;
    int m_iWaitCursorEnds = 0;
    QStringList m_aProgressTitles; ///< every title started, in order
    QStringList m_aInterfaceLanguages;
    QStringList m_aHelpTopics;
    QString m_sHelpUrl;

private:
    bool m_aModes[int(detail::RunMode::Capture3DView) + 1] = {};
    QHash<int, QMap<QString, QString>> m_aLanguageLists;
};

/// Undo steps (as the bytes the undo history would hold), selection, active geometry,
/// heads-up messages and the two flags.
class RecordingInterface : public detail::InterfaceServices
{
public:
    struct StoreCall
    {
        QByteArray m_aRecord; ///< [tag][type][operation][length]; empty when nothing was stored
        bool m_bClearOther;
        bool m_bChained;
        bool m_bExecute;
        bool m_bStored;
    };
    struct SelectCall
    {
        Geometry *m_pGeometry;
        bool m_bSelect;
        bool m_bMakeActive;
    };
    struct HUDCall
    {
        int m_iKind;
        QString m_aTexts[3];
    };

    RecordingInterface();
    ~RecordingInterface() override;

    /// Stores the operation into an undo history of its own, exactly as the controller
    /// would, and records the record's bytes.
    bool StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute) override;
    /// The same for exported operations.
    bool DoOperation(kalvex::Operation *pOperation, bool bJoined) override;
    void SelectGeometry(Geometry *pGeometry, bool bSelect, bool bMakeActive) override;
    void SetActiveGeometry(Geometry *pGeometry) override;
    Geometry *ActiveGeometry() const override { return m_pActiveGeometry; }
    void ShowHUDMessage(int iKind, const QString &sText1, const QString &sText2, const QString &sText3) override;
    void HideHUDMessage(int iKind) override { m_aHiddenHUDKinds.push_back(iKind); }
    /// The normals the test set.
    bool MirrorPlaneNormals(QList<Vector> &outNormals, QList<Vector> &outPositions) const override
    {
        outNormals = m_aMirrorPlaneNormals;
        outPositions.clear();
        return false;
    }
    void SelectStencil(const QString &sName) override { m_aSelectedStencils << sName; }
    void SelectStamp(const QString &sName) override { m_aSelectedStamps << sName; }
    void ExecuteFunction(const QString &sName) override { m_aExecutedFunctions << sName; }
    /// Sets the state of a tool action the test named in m_aToolActions; false for others.
    bool SetToolActionEnabled(const QString &sName, bool bEnabled) override
    {
        if (!m_aToolActions.contains(sName))
            return false;
        m_aToolActions[sName] = bEnabled;
        return true;
    }
    /// Records "<name> <0|1>" for every named function set.
    void SetNamedFunctionEnabled(const QString &sName, bool bEnabled) override
    {
        m_aNamedFunctionStates << QStringLiteral("%1 %2").arg(sName).arg(int(bEnabled));
    }
    void ShowProperties(Node *pNode) override { m_aShownProperties.push_back(pNode); }
    /// The list the test set.
    QList<Geometry *> SelectedGeometries() const override { return m_aSelectedGeometries; }
    void ChangeActiveCamera(Camera *pCamera) override { m_aCameraChanges.push_back(pCamera); }
    void SetActivePaintLayer(Layer *pLayer) override { m_pActivePaintLayer = pLayer; }
    Layer *ActivePaintLayer() const override { return m_pActivePaintLayer; }
    /// Counts the call and empties the list.
    void ClearCursorHits() override
    {
        ++m_iCursorHitClears;
        InterfaceServices::ClearCursorHits();
    }
    /// Counts the call and empties both histories.
    void ClearUndoHistory() override;
    /// Records the size.
    void SetCurrentToolSize(float fSize) override { m_aToolSizes.push_back(fSize); }
    /// Records the layer system.
    void ActivateLayerSystem(int iLayerSystem) override { m_aLayerSystems.push_back(iLayerSystem); }
    /// Records the transformation.
    void UpdateManipulator(const Transformation *pTarget) override { m_aManipulatorUpdates.push_back(pTarget); }

    std::vector<StoreCall> m_aStores;
    std::vector<Node *> m_aShownProperties;
    std::vector<SelectCall> m_aSelects;
    std::vector<Geometry *> m_aActiveGeometries;
    std::vector<HUDCall> m_aHUDMessages;
    std::vector<int> m_aHiddenHUDKinds;
    QList<Vector> m_aMirrorPlaneNormals;
    QStringList m_aSelectedStencils;
    QStringList m_aSelectedStamps;
    QStringList m_aExecutedFunctions;
    /// Tool actions by node name, with their enabled state.
    QMap<QString, bool> m_aToolActions;
    QStringList m_aNamedFunctionStates;
    QList<Geometry *> m_aSelectedGeometries;
    std::vector<Camera *> m_aCameraChanges;
    Layer *m_pActivePaintLayer = nullptr;
    int m_iCursorHitClears = 0;
    int m_iUndoHistoryClears = 0;
    std::vector<float> m_aToolSizes;
    std::vector<int> m_aLayerSystems;
    std::vector<const Transformation *> m_aManipulatorUpdates;

    /// The histories the stored operations went to.
    OperationBuffer &Undo() { return *m_pUndo; }
    OperationBuffer &Redo() { return *m_pRedo; }
    /// The same histories, for the base's plug-in operations and flushing.
    OperationBuffer *UndoBuffer() override { return m_pUndo.get(); }
    OperationBuffer *RedoBuffer() override { return m_pRedo.get(); }

private:
    QTemporaryDir m_cDir;
    std::unique_ptr<OperationBuffer> m_pUndo;
    std::unique_ptr<OperationBuffer> m_pRedo;
    Geometry *m_pActiveGeometry = nullptr;
};

/// Geometries, materials, levels, curves and view sizes as the test registers them; exports,
/// selection-set removals and redraws recorded. The curves stay the test's own.
class RecordingScene : public detail::SceneServices
{
public:
    struct ExportCall
    {
        QString m_sFileName;
        int m_iArgument1;
        int m_iArgument2;
        bool m_bFlag;
        QList<SubdivisionLevel *> m_aLevels;
    };

    bool HasScene() const override { return m_bHasScene; }
    Geometry *GeometryByID(int iID) const override { return m_aGeometries.value(iID); }
    kalvex::Material *Material(int iIndex) const override { return m_aMaterials.value(iIndex); }
    int MaterialIndex(const kalvex::Material *pMaterial) const override
    {
        for (auto it = m_aMaterials.constBegin(); it != m_aMaterials.constEnd(); ++it)
            if (pMaterial && it.value() == pMaterial)
                return it.key();
        return -1;
    }
    /// Positions in m_aGeometryList.
    int GeometryIndex(const Geometry *pGeometry) const override
    {
        return pGeometry ? int(m_aGeometryList.indexOf(const_cast<Geometry *>(pGeometry))) : -1;
    }
    Geometry *GeometryAt(int iIndex) const override { return m_aGeometryList.value(iIndex); }
    int LevelID(const SubdivisionLevel *pLevel) const override;
    SubdivisionLevel *LevelByID(int iID) const override;
    void ExportLevels(const QString &sFileName, int iArgument1, int iArgument2, bool bFlag,
                      const QList<SubdivisionLevel *> &aLevels) override;
    void RemoveFromSelectionSets(Node *pNode) override { m_aRemovedFromSelectionSets.push_back(pNode); }
    void RedrawActiveCamera(int iMode) override { m_aRedrawModes.push_back(iMode); }
    NURBSCurve *Curve(int iIndex) const override
    {
        return iIndex >= 0 && size_t(iIndex) < m_aCurves.size() ? m_aCurves[size_t(iIndex)] : nullptr;
    }
    int CurveCount() const override { return int(m_aCurves.size()); }
    NURBSCurve *AddCurve(NURBSCurve *pCurve, Transformation *) override;
    void RemoveCurve(NURBSCurve *pCurve) override;
    QSize ActiveViewSize() const override { return m_cActiveViewSize; }
    QSize CameraViewportSize() const override { return m_cCameraViewportSize; }

    /// Registers a level under an identifier (both directions).
    void AddLevel(SubdivisionLevel *pLevel, int iID) { m_aLevels.insert(iID, pLevel); }

    bool m_bHasScene = true;
    QHash<int, Geometry *> m_aGeometries;
    QHash<int, kalvex::Material *> m_aMaterials;
    QList<Geometry *> m_aGeometryList;
    std::vector<ExportCall> m_aExports;
    std::vector<Node *> m_aRemovedFromSelectionSets;
    std::vector<int> m_aRedrawModes;
    std::vector<NURBSCurve *> m_aCurves;
    QSize m_cActiveViewSize;
    QSize m_cCameraViewportSize;

private:
    QHash<int, SubdivisionLevel *> m_aLevels;
};

/// Counts layer-list rebuilds and records the combined dialog's refresh modes.
class RecordingLayerPanels : public detail::LayerPanelServices
{
public:
    void RebuildLayerLists() override { ++m_iRebuilds; }
    /// Records the flag, then rebuilds as the built-in services do.
    void RefreshLayerLists(bool bFlag) override
    {
        m_aRefreshFlags.push_back(bFlag);
        RebuildLayerLists();
    }
    bool HasLayerLists() const override { return m_bHasLayerLists; }
    void RefreshCombinedLayerDialog(int iMode) override { m_aRefreshModes.push_back(iMode); }

    int m_iRebuilds = 0;
    std::vector<bool> m_aRefreshFlags;
    std::vector<int> m_aRefreshModes;
    bool m_bHasLayerLists = false;
};

/// Records detached properties targets, scene-info refreshes and the bad-geometry dialog.
class RecordingDialogs : public detail::DialogServices
{
public:
    void RemovePropertiesTarget(Node *pNode) override { m_aRemovedTargets.push_back(pNode); }
    void RefreshSceneInfo() override { ++m_iSceneInfoRefreshes; }
    void ShowPropertiesType(const QString &sType) override { m_aShownPropertiesTypes << sType; }
    void ShowBadGeometry(const QString &sTitle, const QString &sText) override
    {
        m_sBadGeometryTitle = sTitle;
        m_sBadGeometryText = sText;
        ++m_iBadGeometryShows;
    }

    /// Records "<kind>" for every kind shown again.
    void ShowType(const QString &sType, Node *) override { m_aShownTypes << sType; }

    std::vector<Node *> m_aRemovedTargets;
    int m_iSceneInfoRefreshes = 0;
    QStringList m_aShownTypes;
    QStringList m_aShownPropertiesTypes;
    QString m_sBadGeometryTitle;
    QString m_sBadGeometryText;
    int m_iBadGeometryShows = 0;
};

/// Installs the five doubles for its lifetime and puts back what was installed before; the
/// user's documents folder is a temporary folder meanwhile (unless the test chose one), so
/// preferences built in a test never touch the real one.
class ServiceFixture
{
public:
    ServiceFixture();
    ~ServiceFixture();
    ServiceFixture(const ServiceFixture &) = delete;
    ServiceFixture &operator=(const ServiceFixture &) = delete;

    RecordingApplication m_cApplication;
    RecordingInterface m_cInterface;
    RecordingScene m_cScene;
    RecordingLayerPanels m_cLayerPanels;
    RecordingDialogs m_cDialogs;
    QTemporaryDir m_cDocuments;

private:
    detail::ApplicationServices *m_pPreviousApplication;
    detail::InterfaceServices *m_pPreviousInterface;
    detail::SceneServices *m_pPreviousScene;
    detail::LayerPanelServices *m_pPreviousLayerPanels;
    detail::DialogServices *m_pPreviousDialogs;
    QString m_sPreviousDocuments;
};

} // namespace kalvex::test
