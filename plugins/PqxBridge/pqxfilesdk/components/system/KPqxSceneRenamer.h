#pragma once
/// \file KPqxSceneRenamer.h
/// Renames the objects of a scene for a file format that needs names of its own kind. The new
/// names stay in the caller's scene (current and initial name alike).

namespace pqxsdk_2012_0 {

class KPqxRenamer;
class KPqxScene;

class KPqxSceneRenamer
{
public:
    /// The names of XML document ids (`KPqxXmlIdRenamer`), followed by a pass over the node
    /// tree that removes every `cClashMarker` from node names.
    static constexpr int eXmlIdMode = 17;
    static constexpr const char *cClashMarker = "_NSclash";

    explicit KPqxSceneRenamer(KPqxScene *pScene) : mScene(pScene) {}
    virtual ~KPqxSceneRenamer();
    KPqxSceneRenamer(const KPqxSceneRenamer &) = delete;
    KPqxSceneRenamer &operator=(const KPqxSceneRenamer &) = delete;

    /// Builds the mode's strategy and runs it over each renamable class on its own
    /// (`KPqxRenamableObjects`), the strategy cleared before each class; the strategy is gone
    /// when this returns. False for no scene or a mode without strategy (nothing renamed).
    /// In the node pass of mode 17, a name that the marker's removal makes equal to another
    /// node's takes "_ncl1_" and the next free count.
    bool RenameFor(int pMode);

private:
    void RemoveClashMarkers();

    KPqxScene *mScene;
    KPqxRenamer *mStrategy = nullptr;
};

} // namespace pqxsdk_2012_0
