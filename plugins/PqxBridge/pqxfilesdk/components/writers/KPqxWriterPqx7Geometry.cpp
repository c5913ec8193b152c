// The version-7 writer's "Model" blocks, node attribute blocks and the content of the
// geometric attributes: meshes, NURBS, surfaces, curves, lines, patches and target shapes.
#include "writers/KPqxWriterPqx7.h"

#include "core/math/KPqxAffineMatrix.h"
#include "core/objects/KPqxClassId.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxRecordedFields.h"
#include "geometry/KPqxBlendShape.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "writers/KPqxWriterPqx7Options.h"
#include "writers/KPqxWriterPqx7State.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The form names of NURBS and NURBS surfaces (0 periodic, 1 closed, other open).
const char *Pqx7SurfaceFormName(int pForm) { return pForm == 0 ? "Periodic" : pForm == 1 ? "Closed" : "Open"; }

// Most callers pass the U value first and the V value second; the two capped fields of a patch
// instead hold both caps of one direction.
void Pqx7IntPairField(KPqxFile &pFile, const char *pName, int pFirst, int pSecond)
{
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteInt(pFirst);
    pFile.FieldWriteInt(pSecond);
    pFile.FieldWriteEnd();
}

void Pqx7SurfaceDisplayField(KPqxFile &pFile, int pMode, int pUStep, int pVStep)
{
    pFile.FieldWriteBegin("SurfaceDisplay");
    pFile.FieldWriteInt(pMode);
    pFile.FieldWriteInt(pUStep);
    pFile.FieldWriteInt(pVStep);
    pFile.FieldWriteEnd();
}

// Each direction is written as a word, U before V: forms 0 and 2 give "Periodic", "Open".
void Pqx7FormField(KPqxFile &pFile, int pUForm, int pVForm)
{
    pFile.FieldWriteBegin("Form");
    pFile.FieldWriteString(Pqx7SurfaceFormName(pUForm));
    pFile.FieldWriteString(Pqx7SurfaceFormName(pVForm));
    pFile.FieldWriteEnd();
}

/// One array of doubles or of 32-bit integers; nothing for no values.
template <typename T>
void Pqx7ArrayField(KPqxFile &pFile, const char *pName, int pCount, const T *pValues)
{
    // An empty array leaves no field behind at all, not even its name. WriteShapeContent depends
    // on this when it makes sure that its arrays hold at least one entry.
    if (pCount <= 0 || !pValues)
        return;
    pFile.FieldWriteBegin(pName);
    // The choice has to be made at compile time: with an ordinary if, both calls would have to
    // compile for either element type.
    if constexpr (std::is_same_v<T, double>)
        pFile.FieldWriteDoubleArray(pCount, pValues);
    else
        pFile.FieldWriteIntArray(pCount, pValues);
    pFile.FieldWriteEnd();
}

/// The "Version" of node blocks.
constexpr int cPqx7ModelVersion = 232;

/// A node block's "Version" field; nothing to mark.
void Pqx7RecordModelVersion(KPqxFile &pFile, KPqxRecordedFields *)
{
    // The signature is the one that mModelVersion.Write expects of its callback. WriteModelBlock
    // also calls this directly, with a null record, when that Write returns false.
    pFile.FieldWriteIntField("Version", cPqx7ModelVersion);
}

/// The first polygon-vertex position whose control point is the index, -1 when none is.
int Pqx7FirstPolygonVertexOf(const KPqxMesh &pMesh, int pControlPoint)
{
    // A linear scan from the front, so a control point shared by several corners yields its
    // earliest one: with vertices 4, 7, 4 the control point 4 gives 0 and 9 gives -1.
    // WriteShapeNormals runs it once per written index, which makes the cost grow with both
    // counts.
    const int *lVertices = pMesh.GetPolygonVertices();
    for (int i = 0; i < pMesh.GetPolygonVertexCount(); ++i)
        if (lVertices[i] == pControlPoint)
            return i;
    return -1;
}

} // namespace

// Both paths keep one field order: version, properties, then the tail of layer, take, shading and
// culling. A change to that order or to the tail values has to be made in both. An object that is
// not a node is handed to WriteFrameBlock.
bool KPqxWriterPqx7::WriteModelBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lNode = KPqxCast<KPqxNode>(pObject);
    if (!lNode)
        return WriteFrameBlock(pObject, pBlockName);
    const char *lTypeName = lNode->GetTypeName();
    // The node keeps its document with its parent: its destinations are not walked again.
    if (!WriteObjectHeader(lNode, pBlockName, lTypeName ? lTypeName : "Null", lNode->GetListedDocument()))
        return true;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBlockBegin();
    // The exact type is compared, not just the base, because a derived writer may write properties
    // its own way; such a writer and text files take the general path below.
    if (lFile.IsBinary() && typeid(*this) == typeid(KPqxWriterPqx7)) {
        // The property block is this writer's own: the fields after the header may leave in one
        // run. Nothing is written before the properties are synchronised, so that comes first.
        lNode->UpdatePropertiesFromPivotsAndLimits(mState->mNodeMirrors);
        ReportObjectProgress(*lNode);
        const KPqxModelTailValues lTail{lNode->GetMultiLayer(), lNode->GetMultiTake(), int(lNode->GetShadingMode()),
                                        int(lNode->GetCullingMode())};
        // The fallback starts again from the version field, so a false result has to mean that
        // nothing of the body has been written yet; otherwise fields would appear twice.
        if (!WriteModelBodyRun(*lNode, cPqx7ModelVersion, lTail)) {
            if (!mState->mModelVersion.Write(lFile, Pqx7RecordModelVersion))
                Pqx7RecordModelVersion(lFile, nullptr);
            WritePropertyBlock(lNode);
            WriteObjectFlags(lNode);
            mState->mModelTails.Write(lFile, lTail);
        }
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        return true;
    }
    if (!mState->mModelVersion.Write(lFile, Pqx7RecordModelVersion))
        Pqx7RecordModelVersion(lFile, nullptr);
    // Properties that hold their pivot or limit value already are left alone: setting them
    // again would only notify the node of a change that is none.
    lNode->UpdatePropertiesFromPivotsAndLimits(mState->mNodeMirrors);
    // On this path one call does the work for which the binary path calls the progress report, the
    // property block and the flags one by one. It follows the pivot update so that the block holds
    // the updated values.
    WriteObjectProperties(lNode);
    mState->mModelTails.Write(lFile, {lNode->GetMultiLayer(), lNode->GetMultiTake(), int(lNode->GetShadingMode()),
                                      int(lNode->GetCullingMode())});
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// Both branches open the block themselves and share the closing calls at the end. When the header
// is not written, the method returns before the block is opened, which keeps begin and end calls
// paired.
bool KPqxWriterPqx7::WriteNodeAttributeBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lAttribute = KPqxCast<KPqxNodeAttribute>(pObject);
    if (!lAttribute)
        return WriteFrameBlock(pObject, pBlockName);
    KPqxFile &lFile = *mState->mFile;
    const int lType = lAttribute->GetAttributeType();
    if (lType == KPqxNodeAttribute::eUnknown) {
        // An attribute of a class of its own is named by that class and gets no content.
        const KPqxClassId lClass = lAttribute->GetRuntimeClassId();
        // The block name comes from the runtime class here, so pBlockName has no influence on this
        // branch.
        const KString lBlockName = lClass.GetPqxFileTypeName(false);
        const KString lClassName = lClass.GetName();
        if (!WriteObjectHeader(lAttribute, lBlockName.BufferConst(), lClassName.BufferConst()))
            return false;
        lFile.FieldWriteBlockBegin();
        WriteObjectProperties(lAttribute);
    } else {
        const char *lTypeName = lAttribute->GetTypeName();
        // Every attribute derived from the geometry base goes under "Geometry", whatever block
        // name the caller passed; the rest keep pBlockName.
        const bool lGeometry = lAttribute->Is(KPqxGeometryBase::ClassId);
        if (!WriteObjectHeader(lAttribute, lGeometry ? "Geometry" : pBlockName, lTypeName ? lTypeName : ""))
            return false;
        lFile.FieldWriteBlockBegin();
        WriteObjectProperties(lAttribute);
        WriteAttributeContent(lAttribute);
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// Loads the content if needed, sends the attribute to the method for its type and releases what
// was loaded. The result is the type method's own; types whose method returns nothing, or that
// have no content, count as written.
bool KPqxWriterPqx7::WriteAttributeContent(KPqxNodeAttribute *pAttribute)
{
    using A = KPqxNodeAttribute;
    if (!pAttribute)
        return WriteSimpleAttributeContent(nullptr);
    // Such an attribute is passed over before its content is loaded, and this counts as success.
    if (pAttribute->GetObjectFlags(1))
        return true;
    // Only content loaded here is released afterwards: content the caller holds stays.
    const bool lLoadedHere = !pAttribute->IsContentLoaded() && pAttribute->LoadContent() == 1;
    const int lType = pAttribute->GetAttributeType();
    // Without settings the models are written, the same as when the option is not found.
    const bool lModels = !mState->mIOSettings ||
                         mState->mIOSettings->GetBoolProp(KPqxPqx7Option("Model").BufferConst(), true);
    bool lWritten = true;
    if (lModels) {
        // The static casts rely on the attribute type matching the real class, so a type value
        // must never be reported by an object of another class.
        switch (lType) {
        case A::eMesh: lWritten = WriteMeshContent(*static_cast<KPqxMesh *>(pAttribute)); break;
        case A::eNurb: lWritten = WriteNurbContent(*static_cast<KPqxNurb *>(pAttribute)); break;
        case A::ePatch: WritePatchContent(*static_cast<KPqxPatch *>(pAttribute)); break;
        case A::eNurbsCurve: WriteNurbsCurveContent(*static_cast<KPqxNurbsCurve *>(pAttribute)); break;
        case A::eTrimNurbsSurface: WriteTrimNurbsSurfaceContent(*static_cast<KPqxTrimNurbsSurface *>(pAttribute)); break;
        case A::eBoundary: WriteBoundaryContent(*static_cast<KPqxBoundary *>(pAttribute)); break;
        case A::eNurbsSurface: lWritten = WriteNurbsSurfaceContent(*static_cast<KPqxNurbsSurface *>(pAttribute)); break;
        case A::eShape: lWritten = WriteShapeContent(*static_cast<KPqxShape *>(pAttribute), false); break;
        case A::eLine: WriteLineContent(*static_cast<KPqxLine *>(pAttribute)); break;
        case A::eOpticalReference:
        case A::eLodGroup:
        case A::eSubdiv:
        case A::eCachedEffect: break;
        default: lWritten = WriteSimpleAttributeContent(pAttribute); break;
        }
    } else {
        // With models off, nulls, markers, skeletons, cameras and lights still get their content.
        // For geometry, WriteSimpleAttributeContent receives null in place of the attribute, so
        // that no points or faces reach the file.
        switch (lType) {
        case A::eUnknown:
        case A::eLodGroup:
        case A::eCachedEffect: break;
        case A::eNull:
        case A::eMarker:
        case A::eSkeleton:
        case A::eCamera:
        case A::eLight: lWritten = WriteSimpleAttributeContent(pAttribute); break;
        default: lWritten = WriteSimpleAttributeContent(nullptr); break;
        }
    }
    // A shape's content stays loaded: the geometry it belongs to may still need it.
    if (lLoadedHere && lType != A::eShape)
        pAttribute->UnloadContent();
    return lWritten;
}

// Shared end of the geometric contents: version, layer elements and, for container version 7100
// only, the inline shapes. Callers place it at different points among their own fields, so its
// position belongs to each type's layout.
void KPqxWriterPqx7::WriteGeometryTail(KPqxGeometryBase &pGeometry)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("GeometryVersion", 124);
    WriteGeometryElements(pGeometry, pGeometry.Is(KPqxMesh::ClassId));
    auto *lGeometry = KPqxCast<KPqxGeometry>(&pGeometry);
    // Trimmed surfaces stop here even in the 7100 layout, as does a geometry base that is not a
    // KPqxGeometry and so has no deformers to walk.
    if (!lGeometry || GetContainerVersion() != 7100 || pGeometry.Is(KPqxTrimNurbsSurface::ClassId))
        return;
    // The older layout keeps each channel's first target inside its geometry.
    for (int b = 0; b < lGeometry->GetDeformerCount(KPqxDeformer::eBlendShape); ++b) {
        auto *lBlendShape = static_cast<KPqxBlendShape *>(lGeometry->GetDeformer(b, KPqxDeformer::eBlendShape));
        for (int c = 0; lBlendShape && c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
            const KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
            // Only target 0 of a channel is written inline. A channel with targets A and B
            // contributes A here, and a missing channel or one without targets is skipped.
            if (KPqxShape *lShape = lChannel && lChannel->GetTargetShapeCount() > 0 ? lChannel->GetTargetShape(0) : nullptr)
                WriteShapeContent(*lShape, true);
        }
    }
}

bool KPqxWriterPqx7::WriteMeshContent(KPqxMesh &pMesh)
{
    // A mesh without control points writes nothing and still succeeds.
    if (pMesh.GetControlPointsCount() <= 0)
        return true;
    // The check comes before the first field, so a mesh that fails it leaves no half-written
    // content in the block.
    if (!CheckPolygonVertices(pMesh))
        return false;
    WriteMeshArrays(pMesh);
    WriteGeometryTail(pMesh);
    return true;
}

// Expects a NURBS that has control points and needs no flipping any more; WriteNurbContent sees to
// both.
void KPqxWriterPqx7::WriteNurbFields(KPqxNurb &pNurb)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("NurbVersion", 200);
    Pqx7SurfaceDisplayField(lFile, pNurb.GetSurfaceDisplayMode(), pNurb.GetUStep(), pNurb.GetVStep());
    Pqx7IntPairField(lFile, "NurbOrder", pNurb.GetUOrder(), pNurb.GetVOrder());
    Pqx7IntPairField(lFile, "Dimensions", pNurb.GetUCount(), pNurb.GetVCount());
    Pqx7IntPairField(lFile, "Step", pNurb.GetUStep(), pNurb.GetVStep());
    Pqx7FormField(lFile, pNurb.GetUForm(), pNurb.GetVForm());
    // The last argument is true for the NURBS kinds, here and in the surface and curve writers,
    // and false for lines and patches.
    WritePoints("Points", pNurb.GetControlPointsCount(), pNurb.GetControlPoints(), GetPivotOf(&pNurb), true);
    // There is one multiplicity per control point of the direction, so these two use the U and V
    // counts, while the knot vectors have counts of their own.
    Pqx7ArrayField(lFile, "MultiplicityU", pNurb.GetUCount(), pNurb.GetUMultiplicityVector());
    Pqx7ArrayField(lFile, "MultiplicityV", pNurb.GetVCount(), pNurb.GetVMultiplicityVector());
    Pqx7ArrayField(lFile, "KnotVectorU", pNurb.GetUKnotCount(), pNurb.GetUKnotVector());
    Pqx7ArrayField(lFile, "KnotVectorV", pNurb.GetVKnotCount(), pNurb.GetVKnotVector());
    WriteGeometryTail(pNurb);
}

// Flips requested on the NURBS are applied to a temporary copy, so the scene's object keeps its
// data and its flags. False is returned only when that copy cannot be made; a NURBS without
// control points succeeds with nothing written.
bool KPqxWriterPqx7::WriteNurbContent(KPqxNurb &pNurb)
{
    if (!pNurb.GetApplyFlipUV() && !pNurb.GetApplyFlipLinks()) {
        if (pNurb.GetControlPointsCount() > 0)
            WriteNurbFields(pNurb);
        return true;
    }
    KPqxGeometryConverter lConverter(mState->mManager);
    KPqxNurb *lCopy = lConverter.CopyNurbFlipped(pNurb, pNurb.GetApplyFlipUV(), pNurb.GetApplyFlipLinks());
    if (!lCopy)
        return false;
    if (lCopy->GetControlPointsCount() > 0)
        WriteNurbFields(*lCopy);
    // The copy belongs to this method and has to be destroyed once its fields are out, including
    // when it had no points to write.
    lCopy->Destroy();
    return true;
}

void KPqxWriterPqx7::WriteNurbsSurfaceFields(KPqxNurbsSurface &pSurface)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteStringField("Type", "NurbsSurface");
    lFile.FieldWriteIntField("NurbsSurfaceVersion", 100);
    Pqx7SurfaceDisplayField(lFile, pSurface.GetSurfaceDisplayMode(), pSurface.GetUStep(), pSurface.GetVStep());
    Pqx7IntPairField(lFile, "NurbsSurfaceOrder", pSurface.GetUOrder(), pSurface.GetVOrder());
    Pqx7IntPairField(lFile, "Dimensions", pSurface.GetUCount(), pSurface.GetVCount());
    Pqx7IntPairField(lFile, "Step", pSurface.GetUStep(), pSurface.GetVStep());
    Pqx7FormField(lFile, pSurface.GetUForm(), pSurface.GetVForm());
    WritePoints("Points", pSurface.GetControlPointsCount(), pSurface.GetControlPoints(), GetPivotOf(&pSurface),
                true);
    Pqx7ArrayField(lFile, "KnotVectorU", pSurface.GetUKnotCount(), pSurface.GetUKnotVector());
    Pqx7ArrayField(lFile, "KnotVectorV", pSurface.GetVKnotCount(), pSurface.GetVKnotVector());
    WriteGeometryTail(pSurface);
    // Comes after the geometry tail here, whereas a trimmed surface writes the field of this name
    // before its tail, and as a boolean.
    lFile.FieldWriteIntField("FlipNormals", pSurface.GetFlipNormals());
}

// Works like WriteNurbContent: the direct path when no change is asked for, otherwise a flipped
// copy that is written and then destroyed, leaving the original untouched.
bool KPqxWriterPqx7::WriteNurbsSurfaceContent(KPqxNurbsSurface &pSurface)
{
    if (!pSurface.GetSwapUVOnWrite() && !pSurface.GetRemapLinksOnWrite()) {
        if (pSurface.GetControlPointsCount() > 0)
            WriteNurbsSurfaceFields(pSurface);
        return true;
    }
    KPqxGeometryConverter lConverter(mState->mManager);
    KPqxNurbsSurface *lCopy =
        lConverter.CopyNurbsSurfaceFlipped(pSurface, pSurface.GetSwapUVOnWrite(), pSurface.GetRemapLinksOnWrite());
    if (!lCopy)
        return false;
    if (lCopy->GetControlPointsCount() > 0)
        WriteNurbsSurfaceFields(*lCopy);
    lCopy->Destroy();
    return true;
}

void KPqxWriterPqx7::WriteTrimNurbsSurfaceContent(KPqxTrimNurbsSurface &pSurface)
{
    // The count is asked first, so that the boundary at 0, 0 is fetched only when there is one.
    const KPqxBoundary *lBoundary = pSurface.GetBoundaryCount(0) > 0 ? pSurface.GetBoundary(0, 0) : nullptr;
    // A trimmed surface is written only with both an underlying surface and a first boundary that
    // has at least one curve. Otherwise the block gets no content, and no error is raised.
    if (!pSurface.GetNurbsSurface() || !lBoundary || lBoundary->GetCurveCount() <= 0)
        return;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("TrimmedNurbVersion", 100);
    lFile.FieldWriteStringField("Type", "TrimNurbsSurface");
    lFile.FieldWriteBoolField("FlipNormals", pSurface.GetFlipNormals());
    WriteGeometryTail(pSurface);
}

void KPqxWriterPqx7::WriteBoundaryContent(KPqxBoundary &pBoundary)
{
    if (pBoundary.GetCurveCount() <= 0)
        return;
    KPqxFile &lFile = *mState->mFile;
    // For boundaries, curves and lines the tail goes before the type and version fields; for the
    // surfaces and patches it follows the points or flags.
    WriteGeometryTail(pBoundary);
    lFile.FieldWriteStringField("Type", "Boundary");
    lFile.FieldWriteIntField("BoundaryVersion", 100);
    WritePropertyBlock(&pBoundary);
}

void KPqxWriterPqx7::WriteNurbsCurveContent(KPqxNurbsCurve &pCurve)
{
    const int lCount = pCurve.GetControlPointsCount();
    if (lCount <= 0)
        return;
    KPqxFile &lFile = *mState->mFile;
    WriteGeometryTail(pCurve);
    lFile.FieldWriteStringField("Type", "NurbsCurve");
    lFile.FieldWriteIntField("NurbsCurveVersion", 100);
    lFile.FieldWriteIntField("Order", pCurve.GetOrder());
    lFile.FieldWriteIntField("Dimension", pCurve.GetDimension());
    const int lForm = pCurve.GetForm();
    lFile.FieldWriteStringField("Form", lForm == KPqxNurbsCurve::ePeriodic ? "Periodic"
                                        : lForm == KPqxNurbsCurve::eClosed ? "Closed"
                                                                           : "Open");
    // A curve is rational when one of its weights is not 1.
    const KPqxVector4 *lPoints = pCurve.GetControlPoints();
    // The scan stops at the first weight that differs: 1, 1, 0.5 makes the curve rational at the
    // third point. The tolerance absorbs rounding, so 1.0000001 still counts as 1.
    bool lRational = false;
    for (int i = 0; i < lCount && !lRational; ++i)
        lRational = std::fabs(lPoints[i].GetAt(3) - 1.0) > 1e-6;
    lFile.FieldWriteBoolField("Rational", lRational);
    WritePoints("Points", lCount, lPoints, GetPivotOf(&pCurve), true);
    Pqx7ArrayField(lFile, "KnotVector", pCurve.GetKnotCount(), pCurve.GetKnotVector());
}

void KPqxWriterPqx7::WriteLineContent(KPqxLine &pLine)
{
    if (pLine.GetControlPointsCount() <= 0)
        return;
    KPqxFile &lFile = *mState->mFile;
    WriteGeometryTail(pLine);
    lFile.FieldWriteStringField("Type", "Line");
    lFile.FieldWriteIntField("LineVersion", 100);
    WritePoints("Points", pLine.GetControlPointsCount(), pLine.GetControlPoints(), GetPivotOf(&pLine), false);
    // A negative size is raised to zero before the conversion, since as a size_t it would become
    // an enormous length.
    std::vector<int32_t> lIndices(size_t(pLine.GetIndexArraySize() > 0 ? pLine.GetIndexArraySize() : 0));
    for (size_t i = 0; i < lIndices.size(); ++i)
        lIndices[i] = pLine.GetPointIndexAt(int(i));
    // The index at each end-point position closes a segment and is stored complemented.
    for (int e = 0; e < pLine.GetEndPointCount(); ++e) {
        // With indices 0, 1, 2, 3 and end points at positions 1 and 3, the stored array is 0, -2,
        // 2, -4. The complement is used because it marks index 0 as well, as -1, where a plain
        // minus would leave it unchanged. Each position must be listed once, as a second
        // complement restores the index. Positions outside the array are ignored.
        const int lAt = pLine.GetEndPointAt(e);
        if (lAt >= 0 && size_t(lAt) < lIndices.size())
            lIndices[size_t(lAt)] = ~lIndices[size_t(lAt)];
    }
    Pqx7ArrayField(lFile, "PointsIndex", int(lIndices.size()), lIndices.data());
    WritePropertyBlock(&pLine);
}

void KPqxWriterPqx7::WritePatchContent(KPqxPatch &pPatch)
{
    if (pPatch.GetControlPointsCount() <= 0)
        return;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("PatchVersion", 100);
    Pqx7SurfaceDisplayField(lFile, pPatch.GetSurfaceDisplayMode(), pPatch.GetUStep(), pPatch.GetVStep());
    lFile.FieldWriteBegin("PatchType");
    // U comes before V. A type for which GetCurveTypeName has no name is left out, so the field
    // can hold fewer than two strings.
    for (const int lType : {int(pPatch.GetPatchUType()), int(pPatch.GetPatchVType())})
        if (const char *lName = GetCurveTypeName(lType))
            lFile.FieldWriteString(lName);
    lFile.FieldWriteEnd();
    Pqx7IntPairField(lFile, "Dimensions", pPatch.GetUCount(), pPatch.GetVCount());
    Pqx7IntPairField(lFile, "Step", pPatch.GetUStep(), pPatch.GetVStep());
    Pqx7IntPairField(lFile, "Closed", pPatch.GetUClosed(), pPatch.GetVClosed());
    Pqx7IntPairField(lFile, "UCapped", pPatch.GetUCapFirst(), pPatch.GetUCapSecond());
    Pqx7IntPairField(lFile, "VCapped", pPatch.GetVCapFirst(), pPatch.GetVCapSecond());
    WritePoints("Points", pPatch.GetControlPointsCount(), pPatch.GetControlPoints(), GetPivotOf(&pPatch), false);
    WriteGeometryTail(pPatch);
}

// Compares x, y and z exactly and leaves the fourth component out, so even the smallest move is
// reported and a change of weight alone is not. If only points 2 and 5 moved, the result is 2, 5.
// Differing counts give an empty list, just like an unchanged shape; a caller that must tell them
// apart compares the counts itself.
std::vector<int> KPqxWriterPqx7::GetChangedControlPoints(const KPqxGeometryBase &pShape, const KPqxGeometryBase &pBase)
{
    std::vector<int> lChanged;
    const int lCount = pShape.GetControlPointsCount();
    if (lCount != pBase.GetControlPointsCount())
        return lChanged;
    const KPqxVector4 *lShape = pShape.GetControlPoints();
    const KPqxVector4 *lBase = pBase.GetControlPoints();
    for (int i = 0; i < lCount; ++i)
        if (lShape[i].GetAt(0) != lBase[i].GetAt(0) || lShape[i].GetAt(1) != lBase[i].GetAt(1) ||
            lShape[i].GetAt(2) != lBase[i].GetAt(2))
            lChanged.push_back(i);
    return lChanged;
}

// Writes a target shape as differences from its base geometry, for changed control points only.
// Inline, it opens a "Shape" block of its own inside the base's block; otherwise it fills the
// block that WriteNodeAttributeBlock has opened. A shape without a base fails before anything is
// written.
bool KPqxWriterPqx7::WriteShapeContent(KPqxShape &pShape, bool pInline)
{
    KPqxGeometry *lBase = pShape.GetBaseGeometry();
    if (!lBase)
        return false;
    KPqxFile &lFile = *mState->mFile;
    std::vector<int> lIndices = GetChangedControlPoints(pShape, *lBase);
    // False both for a shape equal to its base and for one with another point count. From here on
    // it means that no point of the shape may be read.
    const bool lMarked = !lIndices.empty();
    if (pShape.GetControlPointsCount() != lBase->GetControlPointsCount()) {
        char lText[1024];
        // snprintf cuts the text to the buffer, so a very long name shortens the warning and does
        // not overrun it.
        std::snprintf(lText, sizeof lText,
                      "Shape %s has a different number of control points than its base; written without deltas\n",
                      pShape.GetNameWithPrefix().BufferConst());
        mWarnings += lText;
    }
    // An empty list would make Pqx7ArrayField drop the arrays altogether. One entry for point 0
    // with a zero difference keeps them present: Indexes 0 and Vertices 0, 0, 0.
    if (!lMarked)
        lIndices.assign(1, 0);
    if (pInline) {
        lFile.FieldWriteBegin("Shape");
        lFile.FieldWriteString(pShape.GetName());
        lFile.FieldWriteBlockBegin();
    } else {
        lFile.FieldWriteIntField("Version", 100);
    }
    Pqx7ArrayField(lFile, "Indexes", int(lIndices.size()), lIndices.data());
    // The base's pivot is applied to both sides, so that shape and base points are subtracted in
    // the same space.
    const KPqxAffineMatrix lPivot = GetPivotOf(lBase);
    std::vector<double> lScratch;
    lScratch.reserve(lIndices.size() * 3);
    // Each index adds three numbers in the order of "Indexes", so entry k of that array owns
    // values 3k to 3k+2. With a pivot that changes nothing, a base point 1, 2, 3 moved to 1, 2.5,
    // 3 gives 0, 0.5, 0.
    for (const int i : lIndices) {
        KPqxVector4 lDelta(0.0, 0.0, 0.0, 0.0);
        if (lMarked)
            lDelta = lPivot.MultT(pShape.GetControlPoints()[i]) - lPivot.MultT(lBase->GetControlPoints()[i]);
        lScratch.insert(lScratch.end(), {lDelta.GetAt(0), lDelta.GetAt(1), lDelta.GetAt(2)});
    }
    Pqx7ArrayField(lFile, "Vertices", int(lScratch.size()), lScratch.data());
    // Normal differences exist for mesh bases only; other geometries end with their vertices.
    if (auto *lMesh = KPqxCast<KPqxMesh>(lBase))
        WriteShapeNormals(pShape, *lMesh, lIndices, lMarked);
    if (pInline) {
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    } else {
        WritePropertyBlock(&pShape);
    }
    return true;
}

// Writes one normal difference for each entry of pIndices, in the same order, so the array stays
// parallel to "Indexes" and "Vertices". Where no difference can be formed, zeros fill the place
// instead of the entry being left out.
void KPqxWriterPqx7::WriteShapeNormals(const KPqxShape &pShape, const KPqxMesh &pBase, const std::vector<int> &pIndices,
                                       bool pMarked)
{
    using Element = KPqxLayerElement;
    const KPqxLayer *lBaseLayer = pBase.GetLayer(0);
    const KPqxLayerElementNormal *lBaseNormals = lBaseLayer ? lBaseLayer->GetNormals() : nullptr;
    // With no normals on the base's first layer, the whole "Normals" field is omitted rather than
    // filled with zeros.
    if (!lBaseNormals)
        return;
    const KPqxLayer *lShapeLayer = pShape.GetLayer(0);
    const KPqxLayerElementNormal *lShapeNormals = lShapeLayer ? lShapeLayer->GetNormals() : nullptr;
    const int lMapping = lBaseNormals->GetMappingMode();
    const int lReference = lBaseNormals->GetReferenceMode();
    // Normals are compared only if both sides use the same mapping and reference modes and are
    // mapped by control point or by polygon vertex. In any other case the loop still runs, but
    // each entry stays zero.
    const bool lComparable = pMarked && lShapeNormals && lShapeNormals->GetMappingMode() == lMapping &&
                             lShapeNormals->GetReferenceMode() == lReference &&
                             (lMapping == Element::eBY_VERTICE || lMapping == Element::eBY_POLYGON_VERTEX);
    const KPqxAffineMatrix lPivot = GetPivotOf(&pBase);
    std::vector<double> lScratch;
    lScratch.reserve(pIndices.size() * 3);
    for (const int i : pIndices) {
        KPqxVector4 lDelta(0.0, 0.0, 0.0, 0.0);
        // A position outside either normal array, or a control point no polygon uses, writes
        // no difference.
        int lAt = lComparable && lMapping == Element::eBY_POLYGON_VERTEX ? Pqx7FirstPolygonVertexOf(pBase, i) : i;
        if (lComparable && lAt >= 0 && lReference != Element::eDIRECT) {
            auto &lIndex = lShapeNormals->GetIndexArray();
            lAt = lAt < lIndex.GetCount() ? lIndex.GetAt(lAt) : -1;
        }
        // When the shape has no normals, the base's array is bound merely to give the reference a
        // target. lComparable is false then, so it is not read through.
        auto &lShapeDirect = static_cast<KPqxLayerElementArrayTemplate<KPqxVector4> &>(lShapeNormals ? lShapeNormals->GetDirectArray() : lBaseNormals->GetDirectArray());
        auto &lBaseDirect = static_cast<KPqxLayerElementArrayTemplate<KPqxVector4> &>(lBaseNormals->GetDirectArray());
        if (lComparable && lAt >= 0 && lAt < lShapeDirect.GetCount() && lAt < lBaseDirect.GetCount())
            lDelta = lPivot.MultT(lShapeDirect.GetAt(lAt)) - lPivot.MultT(lBaseDirect.GetAt(lAt));
        lScratch.insert(lScratch.end(), {lDelta.GetAt(0), lDelta.GetAt(1), lDelta.GetAt(2)});
    }
    Pqx7ArrayField(*mState->mFile, "Normals", int(lScratch.size()), lScratch.data());
}

} // namespace pqxsdk_2012_0
