#pragma once
// The brush page of the properties window: every setting of the current brush tool.

#include "gui/dialogs/PropertyList.h"

#include <QtCore/QFileInfo>

class Brush;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QSlider;
class QToolButton;

namespace GUI {

class PropertiesDialog;

/// One page showing the controller's current brush and stamp, the snapping of the
/// controller and the brush preferences. Every control is found by its object name, by the
/// page itself and by the window's help texts, so the names are part of the interface.
/// `Refresh` copies the model into the controls (setting `m_bRefreshing`, so that the
/// signals this raises write nothing back, the stamp switch included) and `Update` copies the controls back. Without a
/// current brush the page shows nothing new and changes nothing.
/// Thread-safety: GUI thread only.
class BrushProperties : public PropertyList
{
    Q_OBJECT

public:
    /// Opens the brush colour window for the brush, and closes it: the brush colour dialog's
    /// `Open` and `Close`, replaceable so that a test can watch the calls.
    static void (*s_pOpenColorDialog)(BrushProperties *pPage, ::Brush *pBrush);
    static void (*s_pCloseColorDialog)();

    /// pOwner: the properties window holding the page.
    explicit BrushProperties(QWidget *pOwner);
    ~BrushProperties() override;

    void Refresh() override;

public slots:
    void OnBrowse();
    void OnActive();
    void OnSizeReset();
    void OnStrengthReset();
    void Update();
    void OnFlood();
    void OnFloodFromCamera();
    void ResetFalloff();
    void KeepFalloff();
    void UpdateMirror(int iValue);
    void ShowMirrorAxis(int iValue);
    void UpdateSelection(int iValue);
    void UpdateDir(int iValue);
    void UpdateOperation(int iValue);
    void OnImport();
    void OnStore();
    void SetTopology();
    void MakeSymmetrical();
    void DeleteCP();
    void SetBrushSize(float fValue);
    void SetBrushStrength(float fValue);
    void BrushChangeStart();
    void BrushChangeEnd();
    void OnStampRotate();
    void OnStampFlipX();
    void OnStampFlipY();

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    void BuildForm();
    void Connect();
    /// The rules deciding which controls the brush shows and which it lets the user change.
    void ApplyRules(const ::Brush &cBrush, bool bSmooth);
    void RefreshStampPreview(const ::Brush &cBrush);
    PropertiesDialog *OwnerDialog() const;

    bool m_bRefreshing = false;
    /// In the order scale, rotate, position, vertical position, strength.
    QSlider *m_pScaleJitter = nullptr;
    QSlider *m_pRotateJitter = nullptr;
    QSlider *m_pPositionJitter = nullptr;
    QSlider *m_pDummyJitter = nullptr;
    QSlider *m_pStrengthJitter = nullptr;
    QPushButton *m_pStampStore = nullptr;
    QPushButton *m_pFalloffStore = nullptr;
    QCheckBox *m_pFlipRandomizeX = nullptr;
    QCheckBox *m_pFlipRandomizeY = nullptr;
    QCheckBox *m_pStampDrag = nullptr;
    QCheckBox *m_pStretchStamp = nullptr;
    QToolButton *m_pOrientToStroke = nullptr;
    QCheckBox *m_pInvertFunction = nullptr;
    QGroupBox *m_pUseStamp = nullptr;
    /// The stamp file last drawn into the preview; empty while none is.
    QFileInfo m_oPreviewFile;
};

} // namespace GUI
