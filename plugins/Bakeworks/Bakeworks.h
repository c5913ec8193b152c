#pragma once
// The programming interface of a texture-map extraction, as other plug-ins drive it.

#include "TreeNode.h"

#include <QtCore/QString>

namespace kalvex {

class Component;
class SubdivisionLevel;
class TangentGenerator;

/// Targets are the meshes whose texture layout receives the maps, sources the meshes that
/// are sampled. The interface implements nothing: each operation raises "Pure virtual
/// function %1 is not overriden in derived class %2" naming itself and the object's class.
/// Thread-safety: GUI thread only.
class Bakeworks : public virtual TreeNode
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// Creates the concrete extraction: one for a count below 2, else an array; each
    /// initialised. The caller deletes it as a Node.
    static Node *CreateInstances(unsigned iCount);

    Bakeworks();
    ~Bakeworks() override;

    virtual void SetTargetCount(int iCount);
    virtual void SetTarget(int iIndex, SubdivisionLevel *pLevel);
    virtual void SetSourceCount(unsigned iCount);
    virtual void SetSource(unsigned iIndex, SubdivisionLevel *pLevel);
    /// The first component whose node name equals the name exactly; null when none.
    virtual Component *ComponentByName(const QString &sName) const;
    /// Whether target and source meshes are sampled on their smoothed surfaces.
    virtual void SetSmoothing(bool bTargets, bool bSources);
    virtual void SetMapWidth(int iWidth);
    virtual void SetMapHeight(int iHeight);
    /// The frames vectors are expressed in; the extraction takes ownership.
    virtual void SetTangentGenerator(TangentGenerator *pGenerator);
    /// Runs every enabled component; with bInteractive false nothing is shown to the user.
    virtual bool Execute(bool bInteractive);

protected:
    [[noreturn]] void ThrowMissing(const char *pFunction, uint32_t iLine) const;
};

} // namespace kalvex
