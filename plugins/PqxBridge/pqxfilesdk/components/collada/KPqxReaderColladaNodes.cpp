// The COLLADA reader's nodes: the node tree with its instances, child nodes and library node
// instances, the skeleton or null attribute of a node without instance, the material binding,
// the look-at basis and the node extras.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeObjects.h"
#include "collada/DaeParse.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

// Bounds of one read against hostile documents: chained library instances would otherwise make
// exponentially many nodes and deep nesting would exhaust the stack.
constexpr size_t cDaeMaxNodeDepth = 1024;
// With each library node instancing the next one twice, the 17th step of the chain alone would
// hold 131072 nodes, already past this bound.
constexpr int cDaeMaxInstancedNodes = 100000;

// Matches by name among the scene's members and creates a layer just when none matches, so nodes
// naming the same layer end up as members of one shared object.
KPqxDisplayLayer *FindOrCreateDisplayLayer(KPqxScene *pScene, const KString &pName)
{
    for (int i = 0; i < pScene->GetMemberCount(); ++i)
        if (KPqxDisplayLayer *lLayer = KPqxCast<KPqxDisplayLayer>(pScene->GetMember(i)))
            if (lLayer->GetNameString() == pName)
                return lLayer;
    return KPqxDisplayLayer::Create(pScene, pName.BufferConst());
}

// pLayer may be null, which means no layer. The result is null when creation fails, and the
// callers test for it.
KPqxNode *CreateDaeNode(KPqxScene *pScene, KPqxDisplayLayer *pLayer)
{
    KPqxNode *lNode = KPqxNode::Create(pScene, "");
    if (lNode && pLayer)
        pLayer->AddMember(lNode);
    return lNode;
}

// The fourth component is dropped. Set receives an address and a type tag, so lValue must stay
// three doubles as long as the tag is ePqxDouble3.
void SetDaeVector(KPqxProperty &pProperty, const KPqxVector4 &pValue)
{
    const pqxDouble3 lValue{{pValue[0], pValue[1], pValue[2]}};
    pProperty.Set(&lValue, ePqxDouble3);
}

} // namespace

void KPqxReaderCollada::AppendSymbol(SymbolList &ioSymbols, const KString &pSymbol)
{
    // Capacity grows by half, but by one at least: from 0 the requests go 1, 2, 3, 4, 6, 9.
    // Without the max, capacity 1 would ask for 1 again. pSymbol must not refer to an element of
    // ioSymbols, because reserve may move them.
    if (ioSymbols.size() == ioSymbols.capacity())
        ioSymbols.reserve(std::max(ioSymbols.size() + 1, ioSymbols.capacity() + ioSymbols.capacity() / 2));
    ioSymbols.push_back(pSymbol);
}

// A false answer makes ReadNode return before it creates anything, so the children of such a node
// are not read either.
bool KPqxReaderCollada::IsImportableNode(const KString &pId)
{
    static const char *const cDefaultCameras[] = {"persp", "top", "bottom", "left", "right", "side", "front", "back"};
    for (const char *lCamera : cDefaultCameras)
        if (pId == lCamera) {
            ReportWarning(KString("Camera ") + pId + " will not be imported.");
            return false;
        }
    return true;
}

// Builds the scene node of one <node> element and, by recursion, its subtree. lFirst stands for
// the element itself, while lCurrent is the node that takes the next instance. Null means that the
// element was skipped, or that a limit or a failed creation stopped it; callers then simply add no
// child.
KPqxNode *KPqxReaderCollada::ReadNode(xmlNode *pElement)
{
    if (!pElement || !mScene || mNodeLimitReached)
        return nullptr;
    // Nodes nested inside an instanced node count as well, since the depth stays above zero until
    // the whole library node has been read.
    if (mInstanceDepth > 0)
        ++mInstancedNodes;
    // 1024 elements may be open at once and the 1025th is refused; likewise the 100000th instanced
    // node still passes and the next one does not.
    if (mNodesReading.size() >= cDaeMaxNodeDepth || mInstancedNodes > cDaeMaxInstancedNodes) {
        // The flag makes later calls return at the top, so the error is reported once and the rest
        // of the tree winds down quickly. Nodes made so far stay in the scene.
        mNodeLimitReached = true;
        ReportError("Too many nested or instanced nodes; the rest is skipped.");
        return nullptr;
    }
    const KString lName = DaeGetAttribute(pElement, "name");
    const KString lId = DaeGetAttribute(pElement, "id");
    const KString lSid = DaeGetAttribute(pElement, "sid");
    const KString lLayerName = DaeGetAttribute(pElement, "layer");
    if (!IsImportableNode(lId))
        return nullptr;
    KPqxDisplayLayer *lLayer = lLayerName.IsEmpty() ? nullptr : FindOrCreateDisplayLayer(mScene, lLayerName);
    KPqxNode *lFirst = CreateDaeNode(mScene, lLayer);
    if (!lFirst)
        return nullptr;
    // Pushed after the last early return and popped after the loop. Code added in between must not
    // return, or the stale entry would count towards the depth and make later instances look
    // cyclic.
    mNodesReading.push_back(pElement);
    ReadNodeTransform(pElement, lFirst);

    KPqxNode *lCurrent = lFirst;
    for (xmlNode *lChild = pElement->children; lChild; lChild = lChild->next) {
        if (lChild->type != XML_ELEMENT_NODE || !lChild->name)
            continue;
        if (DaeIsElement(lChild, "instance_geometry") || DaeIsElement(lChild, "instance_controller")) {
            SymbolList lSymbols;
            // Must run before the geometry or controller is fetched, as that call needs the
            // symbols. ReadPolygons uses a symbol's position in the list as the material index:
            // with "red" and "blue" bound, a primitive with material "blue" gets 1, the second
            // material added to the node.
            ReadBindMaterial(lCurrent, lChild, lSymbols);
            const KString lUrl = DaeGetUrlId(lChild);
            KPqxNodeAttribute *lAttribute = DaeIsElement(lChild, "instance_geometry") ? GetGeometry(lUrl, lSymbols)
                                                                                      : GetController(lUrl, lSymbols);
            if (lAttribute) {
                // The naming after the loop touches lFirst only, so the extra nodes made for
                // further instances keep the name of their attribute.
                lCurrent->SetName(lAttribute->GetName());
                lCurrent->SetNodeAttribute(lAttribute);
            }
        } else if (DaeIsElement(lChild, "instance_light")) {
            KPqxObject *lObject = GetLibraryObject(cLibraries[eLights], DaeGetUrlId(lChild));
            if (KPqxLight *lLight = KPqxCast<KPqxLight>(lObject)) {
                lCurrent->SetName(lLight->GetName());
                const int lType = lLight->LightType.Get();
                if (lType == 1 || lType == 2) {
                    lCurrent->SetPostRotation(ePqxSourcePivot, KPqxVector4(-90.0, 0.0, 0.0));
                    lCurrent->SetRotationActive(true);
                }
                lCurrent->SetNodeAttribute(lLight);
            }
        } else if (DaeIsElement(lChild, "instance_camera")) {
            KPqxObject *lObject = GetLibraryObject(cLibraries[eCameras], DaeGetUrlId(lChild));
            if (KPqxCamera *lCamera = KPqxCast<KPqxCamera>(lObject)) {
                lCurrent->SetName(lCamera->GetName());
                KPqxVector4 lEye(0.0, 0.0, 0.0), lInterest(0.0, -1.0, 0.0), lUp(0.0, 1.0, 0.0);
                KPqxAffineMatrix lBasis;
                // The look-at is a child of the node element, not of the camera instance, hence
                // pElement. Without one, the camera's own properties stay as its library object
                // has them, and just the post rotation below applies.
                if (ReadLookAt(pElement, lEye, lInterest, lUp, lBasis)) {
                    SetDaeVector(lCamera->Position, lEye);
                    SetDaeVector(lCamera->InterestPosition, lInterest);
                    SetDaeVector(lCamera->UpVector, lUp);
                    SetDaeVector(lCurrent->LclRotation, lBasis.GetR());
                    const int lFocusSource = 0;
                    lCamera->FocusSource.Set(&lFocusSource, ePqxEnum);
                    const double lDistance = (lInterest - lEye).Length();
                    lCamera->FocusDistance.Set(&lDistance, ePqxDouble);
                }
                lCurrent->SetPostRotation(ePqxSourcePivot, KPqxVector4(0.0, -90.0, 0.0));
                lCurrent->SetRotationActive(true);
                lCurrent->SetNodeAttribute(lCamera);
            }
        } else if (DaeIsElement(lChild, "node")) {
            // Child nodes go under lFirst even when lCurrent has moved on, because lFirst carries
            // the element's transform.
            if (KPqxNode *lNode = ReadNode(lChild))
                lFirst->AddChild(lNode);
        } else if (DaeIsElement(lChild, "instance_node")) {
            const KString lUrl = DaeGetUrlId(lChild);
            const auto lEntry = mIdIndex.find(lUrl);
            // mNodesReading holds the elements open on the call stack, so both a node instancing
            // itself and a loop such as A to B to A are caught. The check has to precede
            // GetLibraryObject, which would otherwise read the open element again without end.
            if (lEntry != mIdIndex.end() &&
                std::find(mNodesReading.begin(), mNodesReading.end(), lEntry->second.mElement) != mNodesReading.end()) {
                ReportError(KString("Cyclic <instance_node> of \"") + lUrl + "\" skipped.");
                continue;
            }
            // A counter rather than a flag, because an instanced node can hold instances itself:
            // leaving the inner one must not end the counting for the outer one.
            ++mInstanceDepth;
            KPqxObject *lObject = GetLibraryObject(cLibraries[eNodes], lUrl);
            --mInstanceDepth;
            if (KPqxNode *lNode = KPqxCast<KPqxNode>(lObject))
                lFirst->AddChild(lNode);
        } else if (DaeIsElement(lChild, "extra")) {
            for (xmlNode *lTechnique = DaeFindChild(lChild, "technique"); lTechnique;
                 lTechnique = DaeFindChild(lChild, "technique", lTechnique)) {
                const KString lProfile = DaeGetAttribute(lTechnique, "profile");
                if (lProfile == "FCOLLADA")
                    ReadNodeExtraFcollada(lTechnique, lFirst);
                else if (lProfile == "LFX")
                    ReadNodeExtraLfx(lTechnique, lFirst);
                else if (lProfile == "PQX")
                    ReadNodeExtraPqx(lTechnique, lFirst);
                else
                    ReportWarning(KString("The unsupported technique element with profile \"") + lProfile +
                                  "\" in node element \"" + lId + "\"");
            }
        } else if (DaeIsElement(lChild, "lookat") || DaeIsElement(lChild, "matrix") || DaeIsElement(lChild, "rotate") ||
                   DaeIsElement(lChild, "scale") || DaeIsElement(lChild, "skew") ||
                   DaeIsElement(lChild, "translate")) {
            // ReadNodeTransform was given the whole element before the loop; these names are
            // listed here so that they are not reported as unknown.
            continue;
        } else {
            ReportError(KString("Structure ") + reinterpret_cast<const char *>(lChild->name) + " unknown");
        }
        // Every further instance lands on a child node of its own.
        if (lCurrent->GetNodeAttribute()) {
            // An extra node is attached once it has an attribute. For a geometry followed by a
            // light, the geometry sits on lFirst, the light on a child, and a third node waits as
            // a spare.
            if (lCurrent != lFirst)
                lFirst->AddChild(lCurrent);
            lCurrent = CreateDaeNode(mScene, lLayer);
            if (!lCurrent)
                break;
        }
    }
    // Removes the spare left over when no further instance filled it. lCurrent is null here if its
    // creation failed, and lFirst is kept even when it has no attribute.
    if (lCurrent && lCurrent != lFirst && !lCurrent->GetNodeAttribute())
        lCurrent->Destroy();
    mNodesReading.pop_back();

    DaeSetObjectNameAndId(lFirst, lName, lId);
    // An attribute from an instance takes precedence, so a JOINT that carries geometry gets no
    // skeleton. A plain node gets a null only when it is a leaf; one with children stays without
    // attribute.
    if (!lFirst->GetNodeAttribute()) {
        if (DaeAttributeEquals(pElement, "type", "JOINT")) {
            if (KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mScene, "")) {
                DaeSetObjectNameAndId(lSkeleton, lName, lId);
                lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
                lFirst->SetNodeAttribute(lSkeleton);
            }
        } else if (lFirst->GetChildCount() == 0) {
            if (KPqxNull *lNull = KPqxNull::Create(mScene, ""))
                lFirst->SetNodeAttribute(lNull);
        }
    }
    // A later node with the same id replaces the entry, so after several instances of one library
    // node the map names the last copy read. The sid map works alike, and since children register
    // before their parent, a parent wins over a descendant with the same sid.
    if (!lId.IsEmpty())
        mNodesById[lId] = lFirst;
    if (!lSid.IsEmpty())
        mNodesBySid[lSid] = lFirst;
    return lFirst;
}

// Having no material binding is a success that leaves node and list untouched; false is returned
// just for null arguments.
bool KPqxReaderCollada::ReadBindMaterial(KPqxNode *pNode, xmlNode *pInstance, SymbolList &outSymbols)
{
    if (!pNode || !pInstance)
        return false;
    xmlNode *lBind = DaeFindChild(pInstance, "bind_material");
    xmlNode *lTechnique = DaeFindChild(lBind, "technique_common");
    if (!lTechnique)
        lTechnique = DaeFindChild(lBind, "technique");
    if (!lTechnique)
        return true;
    // lCurrent may still carry materials from an earlier instance that yielded no attribute.
    // Keeping them would shift the new materials away from the positions of their symbols.
    pNode->RemoveAllMaterials();
    for (xmlNode *lInstance = DaeFindChild(lTechnique, "instance_material"); lInstance;
         lInstance = DaeFindChild(lTechnique, "instance_material", lInstance)) {
        const KString lSymbol = DaeGetAttribute(lInstance, "symbol");
        KPqxObject *lObject = GetLibraryObject(cLibraries[eMaterials], DaeGetTargetId(lInstance));
        // Material and symbol are added together or not at all. If "b" of "a", "b", "c" cannot be
        // resolved, the list is "a", "c", and "c" has index 1.
        if (KPqxSurfaceMaterial *lMaterial = KPqxCast<KPqxSurfaceMaterial>(lObject)) {
            pNode->AddMaterial(lMaterial);
            AppendSymbol(outSymbols, lSymbol);
        }
    }
    return true;
}

// The outputs are written only when a look-at exists; on false the caller's values remain.
bool KPqxReaderCollada::ReadLookAt(xmlNode *pNode, KPqxVector4 &outEye, KPqxVector4 &outInterest,
                                   KPqxVector4 &outUp, KPqxAffineMatrix &outBasis)
{
    xmlNode *lLookAt = DaeFindChild(pNode, "lookat");
    if (!lLookAt)
        return false;
    double lValues[9] = {};
    // libxml2 returns an allocated copy that the caller has to free. lAt walks through that
    // buffer, so it may be released only after the last number is parsed.
    xmlChar *lText = xmlNodeGetContent(lLookAt);
    const char *lAt = reinterpret_cast<const char *>(lText);
    for (double &lValue : lValues)
        DaeParseNumber(lValue, lAt, &lAt);
    xmlFree(lText);
    outEye = KPqxVector4(lValues[0], lValues[1], lValues[2]);
    outInterest = KPqxVector4(lValues[3], lValues[4], lValues[5]);
    outUp = KPqxVector4(lValues[6], lValues[7], lValues[8]);

    // Normalizes a copy, so that outUp keeps the length given in the document.
    KPqxVector4 lUp = outUp;
    lUp.Normalize();
    // The view axis points from the interest back to the eye. For eye (0, 0, 5), interest at the
    // origin and up (0, 1, 0), view is (0, 0, 1) and side is (1, 0, 0), which gives an identity
    // rotation.
    KPqxVector4 lView = outEye - outInterest;
    lView.Normalize();
    KPqxVector4 lSide = lUp.CrossProduct(lView);
    lSide.Normalize();
    outBasis.SetIdentity();
    // A zero view or an up along it leaves no basis: the rotation stays the identity.
    if (lView.SquareLength() > 0.0 && lSide.SquareLength() > 0.0) {
        outBasis[0] = KPqxVector4(lSide[0], lSide[1], lSide[2], 0.0);
        outBasis[1] = KPqxVector4(lUp[0], lUp[1], lUp[2], 0.0);
        outBasis[2] = KPqxVector4(lView[0], lView[1], lView[2], 0.0);
    }
    outBasis[3] = KPqxVector4(outInterest[0], outInterest[1], outInterest[2], 1.0);
    return true;
}

bool KPqxReaderCollada::ReadNodeExtraFcollada(xmlNode *pTechnique, KPqxNode *pNode)
{
    WalkExtraTechnique(pTechnique, "node FCOLLADA", [pNode](xmlNode *pChild) {
        if (!DaeIsElement(pChild, "visibility"))
            return false;
        double lVisibility = 0.0;
        DaeReadDouble(pChild, lVisibility);
        pNode->Visibility.Set(lVisibility);
        return true;
    });
    return true;
}

bool KPqxReaderCollada::ReadNodeExtraLfx(xmlNode *pTechnique, KPqxNode *pNode)
{
    WalkExtraTechnique(pTechnique, "node LFX", [pNode](xmlNode *pChild) {
        if (!DaeIsElement(pChild, "QZ_Visibility"))
            return false;
        // A word other than TRUE or FALSE leaves the visibility as it was, yet the element still
        // counts as handled and raises no warning.
        KString lWord;
        DaeReadToken(DaeFindChildByAttribute(pChild, "sid", "visibility", ""), lWord);
        if (lWord == "TRUE")
            pNode->Visibility.Set(1.0);
        else if (lWord == "FALSE")
            pNode->Visibility.Set(0.0);
        return true;
    });
    return true;
}

// Records just the id of the target under the node, "#cam1" becoming "cam1", and looks nothing up,
// so the target may stand later in the document. A lone "#" or an empty word records nothing.
bool KPqxReaderCollada::ReadNodeExtraPqx(xmlNode *pTechnique, KPqxNode *pNode)
{
    WalkExtraTechnique(pTechnique, "node PQX", [this, pNode](xmlNode *pChild) {
        if (!DaeIsElement(pChild, "target"))
            return false;
        KString lWord;
        DaeReadToken(pChild, lWord);
        // The word is a URL: its "#" goes.
        if (lWord.GetLen() > 1)
            mTargetIds[pNode] = lWord.Mid(1);
        return true;
    });
    return true;
}

// pRead answers whether it knows the element, not whether its value was usable: false leads to a
// warning naming pPlace. A null technique has no children to walk.
void KPqxReaderCollada::WalkExtraTechnique(xmlNode *pTechnique, const char *pPlace,
                                           const std::function<bool(xmlNode *)> &pRead)
{
    for (xmlNode *lChild = pTechnique ? pTechnique->children : nullptr; lChild; lChild = lChild->next)
        if (lChild->type == XML_ELEMENT_NODE && lChild->name && !pRead(lChild))
            ReportWarning(KString("The unsupported element in ") + pPlace + " extension: \"" +
                          reinterpret_cast<const char *>(lChild->name) + "\"");
}

} // namespace pqxsdk_2012_0
