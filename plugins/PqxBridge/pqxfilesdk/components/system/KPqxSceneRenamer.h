#pragma once
/// \file KPqxSceneRenamer.h
/// Renames the objects of a scene for a file format that needs names of its own kind. The new
/// names stay in the caller's scene (current and initial name alike).

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxNode;
class KPqxRenamer;
class KPqxScene;

class KPqxSceneRenamer
{
public:
    /// The names of XML document ids (`KPqxXmlIdRenamer`), followed by a pass over the node
    /// tree that removes every `cClashMarker` from node names.
    static constexpr int eXmlIdMode = 17;
    static constexpr const char *cClashMarker = "_NSclash";
    /// The names of plain text lines (`KPqxPlainNameRenamer`), followed by a pass over the node
    /// tree from the root that numbers a node whose name a node earlier in the walk has.
    static constexpr int ePlainTextMode = 3;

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
    /// The nodes of the tree, depth first from the root, each before its children.
    std::vector<KPqxNode *> WalkNodes() const;
    void RemoveClashMarkers();
    void NumberRepeatedNodeNames();

    KPqxScene *mScene;
    KPqxRenamer *mStrategy = nullptr;
};

} // namespace pqxsdk_2012_0
