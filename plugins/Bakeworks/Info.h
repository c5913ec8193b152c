#pragma once
// The settings half of an extraction operation: the target and source lists, the smoothing
// switches, the tangent generator, the locator and the layout.

#include "Bakeworks.h"
#include "LevelList.h"

#include "AttributeEnumeration.h"
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "AttributeVoid.h"
#include "EventGate.h"
#include "Layout.h"
#include "Locator.h"
#include "TangentGenerator.h"

#include <QtCore/QString>

namespace kalvex {

/// Implements the target list and the target mode; every other operation of the interface
/// answers with the interface's error. A new operation is named "My Extraction Operation %1"
/// with the smallest number no extraction operation bears. Both lists own their entries; a
/// level that is destroyed loses its entry, later entries moving down. The operation owns
/// its tangent generator.
/// Thread-safety: GUI thread only.
class Info : public Bakeworks
{
    KALVEX_DECLARE_CLASS(Info)

public:
    Info();
    ~Info() override;

    void SetTargetCount(int iCount) override;
    void SetTarget(int iIndex, SubdivisionLevel *pLevel) override;
    void SetTargetMode(TargetMode eMode) override;

    /// Raises "No target models were specified." when the target list is empty.
    void Init();
    /// Removes the entry of a level that is being destroyed.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

    /// The name the next new operation gets.
    static QString NextFreeName();

    EventGate m_eStart{this, QStringLiteral("Start")};
    EventGate m_eCancel{this, QStringLiteral("Cancel")};
    LevelList m_aTargets{this, "Target Meshes"};
    AttributeEnumeration m_iTargetMode{this, QStringLiteral("Target Mode")};
    AttributeInstance<bool> m_bLowLimitSurface{this, QStringLiteral("lowlimitsurface"), false};
    AttributeInstance<bool> m_bSmoothUVs{this, QStringLiteral("Smooth UVs"), false};
    LevelList m_aSources{this, ""};
    AttributeInstance<bool> m_bHighLimitSurface{this, QStringLiteral("highlimitsurface"), false};
    AttributeEnumeration m_iLocateMethod{this, QStringLiteral("locatemethod")};
    AttributeVoid m_cTangentHeading{this, QStringLiteral("Tangent&Binormal Settings")};
    AttributePointer<TangentGenerator> m_pTangentGenerator{this, QString()};
    bool m_bInteractive = true;
    QString m_sReserved; ///< kept in files, never read
    AttributePointer<Locator> m_pLocator{this, QString()};
    AttributePointer<kalvex::Layout> m_pLayout{this, QString()};
};

} // namespace kalvex
