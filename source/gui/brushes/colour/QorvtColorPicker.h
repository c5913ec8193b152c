#pragma once
// The application's colour picker: a tool window assembling the colour library (history strip,
// colour wheel pages, numeric pages, palettes) that edits one colour attribute of a node. A
// client names the target by class, node and attribute, gives the colour to start from and
// shows the dialog; every settled colour is written to the target as text, as a script would.
// The dialog is also the node "ColorChooser": tools drive its eye-dropper button and colour by
// its attributes, and the start of a paint stroke commits the colour to the history.
// Thread-safety: GUI thread only.

#include "AttributeInstance.h"
#include "Color.h"
#include "EventGate.h"
#include "Node.h"
#include "gui/brushes/colour/QorvtColorPickerBase.h"

#include <QtCore/QPoint>
#include <QtCore/QString>

class QTabWidget;
class QorvtColorHistoryWidget;
class QorvtFrameLayout;

Q_DECLARE_INTERFACE(kalvex::Node, "Node")

class QorvtColorPicker : public QorvtColorPickerBase, public virtual kalvex::Node
{
    Q_OBJECT
    Q_INTERFACES(kalvex::Node)
    KALVEX_DECLARE_CLASS(QorvtColorPicker)

public:
    /// A hidden tool window over the main window, without widgets until `setupPicker`. The
    /// mode is kept for the caller; nothing depends on it.
    explicit QorvtColorPicker(int iMode = 1);
    ~QorvtColorPicker() override;

    int mode() const { return m_iMode; }
    /// Commits the colour given to the previous target when it changed (not for a
    /// "Pigmentstroke" target), then takes the new names.
    void SetTarget(QString sAttribute, QString sNode, QString sClass);
    void GetTarget(QString &sAttribute, QString &sNode, QString &sClass) const;
    /// Stores the colour to start from for the current target and announces it.
    void setInitialColor(const QorvtColor &cColor) override;

    QorvtColorHistoryWidget *historyWidget() const { return m_pHistory; }
    QTabWidget *colorWheelTabs() const { return m_pWheelTabs; }
    QTabWidget *numericTabs() const { return m_pNumericTabs; }
    QorvtFrameLayout *colorWheelFrame() const { return m_pWheelFrame; }
    QorvtFrameLayout *numericFrame() const { return m_pNumericFrame; }
    QorvtFrameLayout *paletteFrame() const { return m_pPaletteFrame; }

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

public slots:
    /// Writes the colour to every node of the target's class and name.
    void SetColor(const QorvtColor &cColor);
    /// Puts the opening colour back, hides and reverts the target to it.
    void revertAndClose();

signals:
    void eyeDropperBtnReleased();
    void eyeDropperBtnPressed();
    void switchQueueUpdate(bool bUpdate);

protected:
    void createWidgets() override;
    void showEvent(QShowEvent *pEvent) override;
    void hideEvent(QHideEvent *pEvent) override;

private:
    /// Makes the colour wheel, numeric and palette sections and their pages.
    void createSections();
    void connectPages();
    /// Commits the colour when the current tool paints with a shown "paintcolor".
    void strokeBegins();

    QString m_sTargetNode;
    QString m_sTargetAttribute;
    QString m_sTargetClass;
    // The target the initial colour was given for: Revert puts that colour back there only.
    QString m_sInitialNode;
    QString m_sInitialAttribute;
    QString m_sInitialClass;
    int m_iMode;
    QPoint m_cSavedPosition;
    QorvtColorHistoryWidget *m_pHistory = nullptr;
    QTabWidget *m_pWheelTabs = nullptr;
    QTabWidget *m_pNumericTabs = nullptr;
    QorvtFrameLayout *m_pWheelFrame = nullptr;
    QorvtFrameLayout *m_pNumericFrame = nullptr;
    QorvtFrameLayout *m_pPaletteFrame = nullptr;

    kalvex::AttributeInstance<kalvex::Color> m_cCurrentColor;   ///< "CurrentColor"
    kalvex::AttributeInstance<kalvex::Color> m_cColorFromBrush; ///< "ColorFromBrush"
    kalvex::AttributeInstance<bool> m_bColorButtonPressed;      ///< "ColorButtonPressed"
    kalvex::EventGate m_eStrokeBeginEvent;                      ///< "StrokeBeginEvent"
};
