#pragma once
// The programming interface of a texture-map extraction, as the plug-in's own parts and
// other plug-ins drive it.

#include "TreeNode.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

class ClassDesc;
class Component;
class Layout;
class Locator;
class SubdivisionLevel;
class SurfacePoint;
class TangentGenerator;
class TargetLocation;

/// Targets are the meshes whose texture layout receives the maps, sources the meshes that
/// are sampled; a target container is a group of targets whose texels go into one set of
/// maps. The interface holds no data and implements nothing: each of its operations raises
/// "Pure virtual function %1 is not overriden in derived class %2" (code 4) naming itself
/// and the object's class, and leaves the object as it was.
/// Thread-safety: GUI thread only, except `AddProgress`, `TargetLocation` and
/// `SourceLocation`, which an implementation makes callable from worker threads.
class Bakeworks : public virtual TreeNode
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// Creates the concrete extraction (`Mapper`): one for a count below 2, else an array;
    /// each initialised. The caller deletes it as a Node.
    static Node *CreateInstances(unsigned iCount);

    /// How target meshes are grouped into containers; the value is the dialog's item index.
    enum TargetMode : int32_t
    {
        OneMapForAllTargets = 0, ///< all targets form one container
        MapPerTarget = 1         ///< every target is a container of its own
    };

    Bakeworks();
    Bakeworks(const Bakeworks &) = delete;
    Bakeworks &operator=(const Bakeworks &) = delete;
    ~Bakeworks() override;

    virtual void SetTargetCount(int iCount);
    virtual void SetTarget(int iIndex, SubdivisionLevel *pLevel);
    virtual void SetTargetMode(TargetMode eMode);
    virtual int TargetContainerCount() const;
    virtual int TargetMeshCountInContainer(int iContainer) const;
    virtual SubdivisionLevel *TargetMesh(int iContainer, int iIndex) const;
    virtual int CurrentContainer() const;
    virtual unsigned SourceCount() const;
    virtual SubdivisionLevel *Source(unsigned iIndex) const;
    virtual void SetSourceCount(unsigned iCount);
    virtual void SetSource(unsigned iIndex, SubdivisionLevel *pLevel);
    virtual int ComponentCount() const;
    virtual Component *ComponentByIndex(int iIndex) const;
    /// The first component whose node name equals the name exactly; null when none.
    virtual Component *ComponentByName(const QString &sName) const;
    /// The first component whose class name equals the name exactly; null when none.
    virtual Component *ComponentByClassName(const QString &sName) const;
    virtual unsigned LocationCount() const;
    virtual void TargetLocation(unsigned iIndex, kalvex::TargetLocation *pLocation) const;
    virtual void SourceLocation(unsigned iIndex, SurfacePoint *pPoint) const;
    /// Whether target and source meshes are sampled on their smoothed surfaces.
    virtual void SetSmoothing(bool bTargets, bool bSources);
    virtual void AddProgress(int iUnits);
    virtual void SetMapWidth(int iWidth);
    virtual void SetMapHeight(int iHeight);
    virtual kalvex::Layout *Layout();
    virtual Locator *GetLocator();
    /// The frames vectors are expressed in; the extraction takes ownership.
    virtual void SetTangentGenerator(TangentGenerator *pGenerator);
    virtual void SetUtilizerType(const ClassDesc *pType);
    virtual void SetLocatorType(const ClassDesc *pType);
    /// Runs every enabled component; with bInteractive false nothing is shown to the user.
    virtual bool Execute(bool bInteractive);
    virtual bool SilentMode() const;

protected:
    [[noreturn]] void ThrowMissing(const char *pFunction, uint32_t iLine) const;
};

} // namespace kalvex
