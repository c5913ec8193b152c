#pragma once
/// \file KPqxReadFixUps.h
/// The passes the native readers run over a scene they finished reading, where two or three
/// versions run the same pass: camera switcher indices, trimmed surface regions, subdivision
/// levels, layered texture alphas, blend shapes stored as offsets and the animation of a shape
/// stored on a property named after it, and the resolution of references to other documents.

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxBlendShapeChannel;
class KPqxDocument;
class KPqxDocumentReferenceMap;
class KPqxGeometry;
class KPqxScene;
class KPqxSdkManager;
class KPqxShape;

/// The camera switcher's "Camera Index" value and keys name 1-based positions in its list of
/// camera names; they become 1-based positions among the scene's cameras (a camera without a
/// name goes by its node's). Indices outside the list or of a name no camera has stay. Every
/// layer of every stack is visited; with `pLegacy` only the first layer of each stack, whose
/// curve's default value is remapped too and whose changed keys are marked modified.
void KPqxRemapCameraSwitcherIndices(KPqxScene &pScene, bool pLegacy);
/// Every trimmed surface's regions rebuilt from its boundaries (the first made outer).
void KPqxRebuildTrimSurfaceRegions(KPqxScene &pScene);
/// Every subdivision takes its node's attribute 1 as base mesh and, with more than two, its last
/// attribute as finest mesh; attributes that are no meshes are not taken.
void KPqxLinkSubdivLevels(KPqxScene &pScene);
/// Every layered texture takes each of its textures' "Texture alpha" as that layer's alpha (a
/// value outside 0 to 1 leaves the stored alpha).
void KPqxCopyLayeredTextureAlphas(KPqxScene &pScene);
/// The value and the animation of the geometry's (else its node's) property named after the
/// shape go to the channel's "DeformPercent", the animation in the first layer of the scene's
/// first stack. Nothing when neither has such a property.
void KPqxMoveShapeAnimation(KPqxScene &pScene, KPqxGeometry &pGeometry, KPqxBlendShapeChannel &pChannel,
                            const KPqxShape &pShape);
/// Calls the callable with each geometry of the scene and each channel of its blend shapes, in
/// deformer and channel order.
void KPqxForEachBlendShapeChannel(KPqxScene &pScene,
                                  const std::function<void(KPqxGeometry &, KPqxBlendShapeChannel &)> &pVisit);
/// The shape stored as offsets of the control points its indices name becomes a full copy of
/// the geometry with those offsets added; on a mesh its layer-0 normals the same way (normals by
/// control point, direct). Indices outside the geometry's points or normals are skipped.
void KPqxExpandShape(KPqxGeometry &pGeometry, KPqxShape &pShape);

/// Stores in each entry of the table whose document path and object name match an object of the
/// other document (or of a document under it) that object, marked 0 when the flag is clear and
/// both documents share their root document, else 1. Each document is visited once, so that
/// documents connected in a cycle end the search.
void KPqxResolveReferences(KPqxDocumentReferenceMap &pReferences, KPqxDocument *pDocument, KPqxDocument *pOther,
                           bool pSameRootFlag);
/// Searches every document of the manager other than the one read: always those under another
/// root document, those under the same root only when both are libraries and the other is none
/// of the manager's library roots.
void KPqxResolveManagerReferences(KPqxDocumentReferenceMap &pReferences, KPqxDocument &pDocument,
                                  KPqxSdkManager &pManager);

} // namespace pqxsdk_2012_0
