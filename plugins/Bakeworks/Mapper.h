#pragma once
// The extraction operation: the scene node that holds one map extraction's settings, its
// components, locator and layout, and runs it.

#include "Info.h"

#include "AttributeInstance.h"

#include <QtCore/QString>

#include <vector>

namespace kalvex {

class Component;
class SubdivisionLocator;

/// Holds one component of every registered component class (each with its own utilizer), a
/// locator and a layout (both owned, in the pointer attributes of `Info`), and a subdivision
/// locator for mapping points between levels. The operation owns and frees all of them,
/// also those it replaces. The hidden "nextcommand" follows the kernel's, so a played-back
/// line `mapextraction "<name>"` runs the operation of that name silently.
/// Thread-safety: GUI thread only.
class Mapper : public Info
{
    KALVEX_DECLARE_CLASS(Mapper)

public:
    Mapper();
    ~Mapper() override;

    int TargetContainerCount() const override;
    int TargetMeshCountInContainer(int iContainer) const override;
    SubdivisionLevel *TargetMesh(int iContainer, int iIndex) const override;
    int CurrentContainer() const override;
    unsigned SourceCount() const override;
    SubdivisionLevel *Source(unsigned iIndex) const override;
    void SetSourceCount(unsigned iCount) override;
    void SetSource(unsigned iIndex, SubdivisionLevel *pLevel) override;
    int ComponentCount() const override;
    Component *ComponentByIndex(int iIndex) const override;
    Component *ComponentByName(const QString &sName) const override;
    Component *ComponentByClassName(const QString &sName) const override;
    unsigned LocationCount() const override;
    void SetSmoothing(bool bTargets, bool bSources) override;
    /// Sets the layout's "width" (or "height"), and its "resolution" item when width and
    /// height then equal one of 256, 512 … 8192. Raises "Map size must be between 1 and
    /// 16384" and changes nothing for a size outside that range.
    void SetMapWidth(int iWidth) override;
    void SetMapHeight(int iHeight) override;
    kalvex::Layout *Layout() override;
    Locator *GetLocator() override;
    void SetTangentGenerator(TangentGenerator *pGenerator) override;
    /// Gives every component a new utilizer of the class and takes the layout the last one
    /// creates. Raises "Wrong utilizer type specified." and changes nothing for a class that
    /// is not a utilizer.
    void SetUtilizerType(const ClassDesc *pType) override;
    /// Replaces the locator by a new one of the class (nothing when it is of that class
    /// already). Raises "Wrong locator type specified." for a class that is not a locator.
    void SetLocatorType(const ClassDesc *pType) override;
    /// Logs the targets, sources, map size, smoothing switches, the tangent generator's class
    /// and each enabled component with its file; false, since no map is written.
    bool Execute(bool bInteractive) override;
    bool SilentMode() const override;

    /// "Start" runs the operation interactively.
    void OnEvent(const EventGate &cGate) override;
    /// Replays "mapextraction" lines, switches the locator when "locatemethod" changes (on
    /// the deferred event), then removes the entries of destroyed levels.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void Serialize(Stream &cStream) override;

    AttributeInstance<QString> m_sNextCommand{this, QStringLiteral("nextcommand")};
    std::vector<Component *> m_aComponents; ///< owned, each with its owned utilizer
    SubdivisionLocator *m_pSubdivisionLocator = nullptr; ///< owned
    bool m_bReplay = false;
    int m_iCurrentContainer = 0;

protected:
    /// Runs the operation silently when the played-back line is the command word followed by
    /// a blank and this operation's name in double quotes.
    void ReplayCommand(const QString &sCommandWord);
    /// The "locatemethod" items: the display names of the registered locator classes; the
    /// value that of the current locator's class.
    void FillLocateMethods();
    /// Makes the node the layout or locator, owned by this operation, without a change event
    /// (and without freeing the previous one, which the caller handles).
    void InstallLayout(kalvex::Layout *pLayout);
    void InstallLocator(Locator *pLocator);
    /// Frees a component and its utilizer.
    static void FreeComponent(Component *pComponent);

private:
    void SetMapSize(const QString &sID, int iSize, const char *pFunction, uint32_t iLine);
    bool m_bConnectingCommand = false;
    bool m_bGeneratorHandedOver = false;
};

} // namespace kalvex
