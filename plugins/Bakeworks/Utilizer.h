#pragma once
// The part of an extraction that receives the values of one component and stores them.

#include "Data.h"
#include "PhaseEventType.h"

#include "AttributeInstance.h"
#include "Node.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

namespace kalvex {

class Component;
class Layout;
class TargetLocation;

/// "filemask" is the output file name with its folder as the user chose it, "selectedfilter"
/// the file-type filter chosen with it. A utilizer is active in a run when its component
/// takes part (set by the run, not stored).
/// Thread-safety: GUI thread only, except `StoreData`, which the run calls from worker
/// threads.
class Utilizer : public virtual Node
{
    KALVEX_DECLARE_CLASS(Utilizer)

public:
    Utilizer();
    /// Copies the owner, both texts and the active flag.
    Utilizer(const Utilizer &cOther);
    Utilizer &operator=(const Utilizer &cOther);
    ~Utilizer() override;

    /// Writes or reads "filemask", "selectedfilter", the owning component as a node
    /// reference, then the node's attributes.
    void Serialize(Stream &cStream) override;

    virtual void OnPhaseEvent(PhaseEventType ePhase);
    /// Completes "filemask" at the start of a run: a relative mask that does not begin with
    /// the test-folder placeholder "%b" is placed in the data folder.
    virtual void Initialize(Layout *pLayout, Component *pComponent);
    using Node::Initialize;
    /// Stores a value for a location; `bLocated` false means the value is the component's
    /// default. Nothing here.
    virtual void StoreData(const Data &cValue, const TargetLocation &cLocation, bool bLocated);
    /// A parentless panel with the editors of the visible attributes other than the node's
    /// self-reference, "filemask" and "selectedfilter"; the caller owns it.
    virtual QWidget *UserInterface();
    /// The layout this utilizer works with, which the extraction then owns; null here.
    virtual Layout *CreateLayout();
    /// The file-type filters this utilizer can write for the component; none here.
    virtual QStringList SupportedExtensions(Component *pComponent) const;

    Component *m_pComponent = nullptr;
    AttributeInstance<QString> m_sFileMask{this, QStringLiteral("filemask")};
    AttributeInstance<QString> m_sSelectedFilter{this, QStringLiteral("selectedfilter")};
    bool m_bActive = true;
};

} // namespace kalvex
