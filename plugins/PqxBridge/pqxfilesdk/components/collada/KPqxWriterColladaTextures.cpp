// The COLLADA writer's textures: every file texture of a mesh's texture layer elements becomes
// an image, and a texture element in the matching channel of the effect of each material the
// texture applies to. A texture that does not use the material gets a material of its own.
#include "collada/KPqxWriterCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeBuild.h"
#include "collada/DaeIds.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeTextureChannels.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// The texture's wrap and blend modes the extra tells apart.
constexpr int cDaeTextureClamp = 1;
constexpr int cDaeTextureTranslucent = 0;

// The bytes a url keeps as they are: the unreserved ones, and the separators of a path.
bool DaeKeptInUrl(unsigned char c)
{
    // The colon is kept for the drive of a path. The percent sign is not in the set, so a literal
    // "%" in a file name becomes "%25" and decodes back to itself.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == ':';
}

// The file name as a url path: every other byte as "%XX", which the reader decodes again.
KString DaeUrlEncodePath(const char *pPath)
{
    static const char cHex[] = "0123456789ABCDEF";
    KString lEncoded;
    // The bytes are read as unsigned, because a negative char would give a negative index into
    // cHex for anything above 127. A space, 0x20, becomes "%20", and the UTF-8 bytes C3 A9 become
    // "%C3%A9".
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(pPath); *p; ++p) {
        if (DaeKeptInUrl(*p)) {
            lEncoded += char(*p);
        } else {
            lEncoded += '%';
            lEncoded += cHex[*p >> 4];
            lEncoded += cHex[*p & 15];
        }
    }
    return lEncoded;
}

// The children of the shading elements in the order the format gives them.
constexpr const char *cDaeShadingChildren[] = {"emission",   "ambient",      "diffuse",     "specular",
                                                "shininess",  "reflective",   "reflectivity", "transparent",
                                                "transparency", "index_of_refraction"};

// Gives the position of an element's name in the list above. An unknown name gets the size of the
// list, 10, and so ranks behind every known one.
int DaeShadingChildRank(const xmlNode *pChild)
{
    const char *lName = reinterpret_cast<const char *>(pChild->name);
    for (size_t r = 0; r < std::size(cDaeShadingChildren); ++r)
        if (std::strcmp(lName, cDaeShadingChildren[r]) == 0)
            return int(r);
    return int(std::size(cDaeShadingChildren));
}

// The channel element of the shading element, made at its place among the others when missing.
xmlNode *DaeFindOrAddChannel(xmlNode *pShading, const char *pChannel)
{
    if (xmlNode *lChannel = DaeFindChild(pShading, pChannel))
        return lChannel;
    // A node made by xmlNewNode takes only the namespace it is given, so the one of the shading
    // element is passed on.
    xmlNode *lChannel = xmlNewNode(pShading->ns, reinterpret_cast<const xmlChar *>(pChannel));
    if (!lChannel)
        return nullptr;
    const int lRank = DaeShadingChildRank(lChannel);
    // The new channel goes before the first element of higher rank. With emission, diffuse and
    // shininess present, ambient has rank 1 and lands before diffuse, rank 2. Text nodes between
    // the elements are passed over, and with nothing of higher rank the channel is appended.
    for (xmlNode *lChild = pShading->children; lChild; lChild = lChild->next)
        if (lChild->type == XML_ELEMENT_NODE && DaeShadingChildRank(lChild) > lRank)
            return xmlAddPrevSibling(lChild, lChannel);
    return xmlAddChild(pShading, lChannel);
}

} // namespace

// Writes the image element of a texture and returns its id, which texture elements then refer to.
// The id is the texture name plus a suffix, and an image already in the library under that id is
// reused, so textures of the same name share the first one's file.
KString KPqxWriterCollada::WriteImage(KPqxFileTexture *pTexture)
{
    const KString lName(pTexture->GetName());
    const KString lId = lName + cDaeImageSuffix;
    xmlNode *lLibrary = GetLibrary(eImages);
    if (DaeFindChildByAttribute(lLibrary, "id", lId.BufferConst(), ""))
        return lId;
    xmlNode *lImage = DaeAddElement(lLibrary, "image");
    DaeSetAttribute(lImage, "id", lId.BufferConst());
    DaeSetAttribute(lImage, "name", lName.BufferConst());
    // A drive written "C|" in old file names is a drive again in the url.
    KString lFile(pTexture->GetFileName());
    lFile.FindAndReplace("|", ":", 0);
    DaeAddElement(lImage, "init_from", (KString("file://") + DaeUrlEncodePath(lFile.BufferConst())).BufferConst());
    return lId;
}

// Builds a texture element without parent or namespace; the caller owns it until it is added to a
// channel. The layer number distinguishes the coordinate sets and wrap settings, so layer 1 gives
// "CHANNEL1", "wrapU1" and "wrapV1".
xmlNode *KPqxWriterCollada::MakeTextureElement(KPqxTexture *pTexture, const KString &pImageId, int pLayer)
{
    xmlNode *lTexture = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("texture"));
    if (!lTexture)
        return nullptr;
    const KString lLayer(pLayer);
    DaeSetAttribute(lTexture, "texture", pImageId.BufferConst());
    DaeSetAttribute(lTexture, "texcoord", (KString("CHANNEL") + lLayer).BufferConst());
    xmlNode *lTavrin = DaeAddTechnique(DaeAddElement(lTexture, "extra"), "TAVRIN");
    // Only the clamp mode is written as FALSE; any other mode counts as wrapping.
    const auto lWrap = [&](const char *pName, int pMode) {
        xmlNode *lWrapElement = DaeAddElement(lTavrin, pName, pMode == cDaeTextureClamp ? "FALSE" : "TRUE");
        DaeSetAttribute(lWrapElement, "sid", (KString(pName) + lLayer).BufferConst());
    };
    lWrap("wrapU", pTexture->GetWrapModeU());
    lWrap("wrapV", pTexture->GetWrapModeV());
    // Two outcomes only: translucent gives NONE, every other blend mode ADD.
    DaeAddElement(lTavrin, "blend_mode", pTexture->GetBlendMode() == cDaeTextureTranslucent ? "NONE" : "ADD");
    return lTexture;
}

// Follows the material's instance_effect to the effect, then down through common profile and
// technique to the shading element, and puts the texture into the given channel there. A missing
// instance or effect is an error and returns false, which stops the caller. An effect lacking the
// expected inner structure only gives a warning and returns true, so the texture is dropped and
// the export continues.
bool KPqxWriterCollada::AddTextureToMaterial(xmlNode *pMaterial, KPqxTexture *pTexture, const KString &pImageId,
                                             int pLayer, int pChannel)
{
    const KString lCannot = KString(" Could not export texture ") + pImageId + ".";
    const xmlNode *lInstance = DaeFindChild(pMaterial, "instance_effect");
    if (!lInstance) {
        AddError(KString("could not find instance effect in material node ") + DaeGetAttribute(pMaterial, "name") +
                 "." + lCannot);
        return false;
    }
    const KString lUrl = DaeGetAttribute(lInstance, "url");
    // The url is a local reference, and the id is what follows its "#": "#Wood-fx" gives
    // "Wood-fx". An empty url gives an empty id instead of reading past the end.
    const KString lEffectId(lUrl.GetLen() > 0 ? lUrl.BufferConst() + 1 : "");
    // The array is read directly, since GetLibrary would create an effects library merely by
    // looking for one.
    const xmlNode *lEffect = DaeFindChildByAttribute(mLibraries[eEffects], "id", lEffectId.BufferConst(), "");
    if (!lEffect) {
        AddError(KString("could not find library effect ") + lUrl + "." + lCannot);
        return false;
    }
    const xmlNode *lProfile = DaeFindChild(lEffect, "profile_COMMON");
    if (!lProfile) {
        AddWarning(KString("Could not find common profile in library effect ") + lUrl + "." + lCannot);
        return true;
    }
    const xmlNode *lTechnique = DaeFindChild(lProfile, "technique");
    if (!lTechnique) {
        AddWarning(KString("Could not find technique in library effect ") + lUrl + "." + lCannot);
        return true;
    }
    // The first of phong, lambert and blinn that exists takes the texture.
    xmlNode *lShading = DaeFindChild(lTechnique, "phong");
    if (!lShading)
        lShading = DaeFindChild(lTechnique, "lambert");
    if (!lShading)
        lShading = DaeFindChild(lTechnique, "blinn");
    if (!lShading) {
        AddWarning(KString("Could not find phong node in library effect ") + lUrl + "." + lCannot);
        return true;
    }
    xmlNode *lChannel = DaeFindOrAddChannel(lShading, DaeTextureChannelName(pChannel));
    if (!lChannel)
        return false;
    // The same texture can reach a material more than once, for instance through several layers.
    // An image already in this channel counts as done, whatever layer it came from.
    for (const xmlNode *lOld = DaeFindChild(lChannel, "texture"); lOld; lOld = DaeFindChild(lChannel, "texture", lOld))
        if (DaeGetAttribute(lOld, "texture") == pImageId)
            return true;
    xmlNode *lTexture = MakeTextureElement(pTexture, pImageId, pLayer);
    if (!lTexture)
        return false;
    // MakeTextureElement leaves the namespace unset, so the texture takes that of its channel.
    lTexture->ns = lChannel->ns;
    xmlAddChild(lChannel, lTexture);
    // A COLLADA channel holds either a colour or a texture, so the texture displaces the colour.
    // This waits until the texture is in place, so a failure above leaves the colour intact.
    // xmlFreeNode does not detach a node, hence the unlinking first.
    if (xmlNode *lColor = DaeFindChild(lChannel, "color")) {
        xmlUnlinkNode(lColor);
        xmlFreeNode(lColor);
    }
    return true;
}

// Finds or creates the material that belongs to one texture in one channel. The channel is part of
// the name, so a texture used in two channels gets two materials.
KPqxSurfaceMaterial *KPqxWriterCollada::GetTextureOwnMaterial(KPqxNode *pNode, KPqxFileTexture *pTexture, int pChannel)
{
    const KString lName =
        KString(pTexture->GetName()) + "-" + DaeTextureChannelName(pChannel) + cDaeTextureMaterialSuffix;
    // Written again (another layer, another node of the mesh), the texture finds its material.
    const int lKnown = pNode ? pNode->GetMaterialIndex(lName.BufferConst()) : -1;
    if (lKnown >= 0)
        return pNode->GetMaterial(lKnown);
    KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(mScene, lName.BufferConst());
    // Adding the material to the node is what lets the lookup above find it next time. Without a
    // node there is nothing to search, and each call creates another material.
    if (lMaterial && pNode)
        pNode->AddMaterial(lMaterial);
    return lMaterial;
}

// Fills outMaterials with the distinct materials that texture item pItem applies to, by combining
// the mapping of the texture element with that of the material element. It returns false only for
// an unsupported mapping on a mesh whose node has no materials; an empty list with a true result
// means the texture is simply not assigned.
bool KPqxWriterCollada::CollectTextureMaterials(KPqxMesh *pMesh, int pLayer, int pChannel,
                                                const KPqxLayerElementTexture &pTextures, int pItem,
                                                KPqxFileTexture *pTexture,
                                                std::vector<KPqxSurfaceMaterial *> &outMaterials)
{
    // Materials are looked up on the first node of the mesh only.
    KPqxNode *lNode = pMesh->GetNode(0);
    // This layer must exist; WriteLayerTextures skips null layers before calling. If it has no
    // material element, the loop below takes the first one found from layer 0 upwards, stopping
    // short of this layer.
    const KPqxLayerElementMaterial *lMaterials = pMesh->GetLayer(pLayer)->GetMaterials();
    for (int l = 0; !lMaterials && l < pLayer; ++l)
        if (const KPqxLayer *lLayer = pMesh->GetLayer(l))
            lMaterials = lLayer->GetMaterials();
    if (!pTexture->UseMaterial.Get() || !lMaterials) {
        if (KPqxSurfaceMaterial *lOwn = GetTextureOwnMaterial(lNode, pTexture, pChannel))
            outMaterials.push_back(lOwn);
        return true;
    }

    const int lNodeMaterials = lNode ? lNode->GetMaterialCount() : 0;
    const auto &lIndices = lMaterials->GetIndexArray();
    const int lReference = lMaterials->GetReferenceMode();
    // The material of the material element's item: the node's, or with indices into the
    // scene's materials the scene's (a single material stays the node's while it has some).
    const auto lAdd = [&](int pMaterialItem, bool pSingle) {
        int m = pMaterialItem;
        // In direct mode the item number is the material number. Otherwise it goes through the
        // index array: with indices 2, 0 item 1 means material 0. An item beyond the array becomes
        // -1 and ends in the warning below.
        if (lReference != KPqxLayerElement::eDIRECT)
            m = pMaterialItem < lIndices.GetCount() ? lIndices.GetAt(pMaterialItem) : -1;
        const bool lFromScene = lReference == KPqxLayerElement::eINDEX && !(pSingle && lNodeMaterials > 0);
        KPqxSurfaceMaterial *lMaterial = m < 0                 ? nullptr
                                         : lFromScene          ? mScene->GetMaterial(m)
                                         : lNode               ? lNode->GetMaterial(m)
                                                               : nullptr;
        // A bad index costs only this one item; the remaining polygons are still examined.
        if (!lMaterial) {
            AddWarning(KString("Material index ") + KString(m) + " of mesh " + pMesh->GetName() + " names no material.");
            return;
        }
        // Many polygons usually share a material, so each is listed once, in order of first use.
        if (std::find(outMaterials.begin(), outMaterials.end(), lMaterial) == outMaterials.end())
            outMaterials.push_back(lMaterial);
    };

    const int lTextureMapping = pTextures.GetMappingMode();
    // When either side is uniform there is no need to go through the polygons, and item 0 of the
    // material element decides.
    if (lTextureMapping == KPqxLayerElement::eALL_SAME || lMaterials->GetMappingMode() == KPqxLayerElement::eALL_SAME) {
        lAdd(0, true);
        return true;
    }
    if (lMaterials->GetMappingMode() == KPqxLayerElement::eBY_POLYGON) {
        // A texture mapped by polygon applies to the polygons whose texture index is its own.
        const bool lByPolygon = pTextures.GetReferenceMode() != KPqxLayerElement::eDIRECT &&
                                lTextureMapping == KPqxLayerElement::eBY_POLYGON;
        const auto &lTextureIndices = pTextures.GetIndexArray();
        // With texture indices 0, 1, 0 and material indices 3, 3, 5, texture 0 covers polygons 0
        // and 2 and collects materials 3 and 5. Polygons beyond the texture index array count as
        // untextured. When the texture element is not indexed by polygon, every polygon
        // contributes its material.
        for (int j = 0; j < pMesh->GetPolygonCount(); ++j) {
            if (lByPolygon && (j >= lTextureIndices.GetCount() || lTextureIndices.GetAt(j) != pItem))
                continue;
            lAdd(j, false);
        }
        return true;
    }
    AddWarning(KString("Mapping mode not supported for textures: ") + KString(lTextureMapping));
    // Nothing has been collected here. A node with materials can still be exported without this
    // texture, so only a node without any turns the case into an error.
    if (lNodeMaterials > 0)
        return true;
    KString lError = KString("Could not find a material to export the texture ") + KString(pItem) + " of layer " +
                     KString(pLayer);
    if (lNode)
        lError += KString(" in mesh ") + lNode->GetName() + ".";
    AddError(lError);
    return false;
}

// Goes through the mesh by layer, channel and texture, writing the image first, then each target
// material, then the texture in that material's effect. The first failure ends the walk with
// false, leaving what was already written in the libraries. A null mesh has nothing to write and
// succeeds.
bool KPqxWriterCollada::WriteLayerTextures(KPqxMesh *pMesh)
{
    if (!pMesh)
        return true;
    KPqxNode *lNode = pMesh->GetNode(0);
    for (int L = 0; L < pMesh->GetLayerCount(); ++L) {
        const KPqxLayer *lLayer = pMesh->GetLayer(L);
        if (!lLayer)
            continue;
        for (int n = 0; n < cDaeTextureChannelCount; ++n) {
            const KPqxLayerElementTexture *lTextures = lLayer->GetTextures(DaeTextureChannelType(n));
            if (!lTextures)
                continue;
            // With indices into the scene's textures, the list is the scene's.
            const bool lFromScene = lTextures->GetReferenceMode() == KPqxLayerElement::eINDEX;
            // In index mode the loop covers all textures of the scene, so i matches the values in
            // the element's index array; otherwise it covers the element's own direct array.
            const int lCount = lFromScene ? mScene->GetTextureCount() : lTextures->GetDirectArray().GetCount();
            for (int i = 0; i < lCount; ++i) {
                KPqxTexture *lItem = lFromScene ? mScene->GetTexture(i) : lTextures->GetDirectArray().GetAt(i);
                KPqxFileTexture *lTexture = KPqxCast<KPqxFileTexture>(lItem);
                // The cast gives null for an empty slot as well as for a texture that is not a
                // file texture. Either is skipped with a warning, since there is no file to refer
                // to.
                if (!lTexture) {
                    KString lWarning = KString("Could not find texture ") + KString(i) + " of layer " + KString(L);
                    if (lNode)
                        lWarning += KString(" in mesh for node ") + lNode->GetName() + ".";
                    AddWarning(lWarning);
                    continue;
                }
                // The image is written before the targets are known, so it appears in the library
                // even if no material takes it up.
                const KString lImageId = WriteImage(lTexture);
                std::vector<KPqxSurfaceMaterial *> lTargets;
                if (!CollectTextureMaterials(pMesh, L, n, *lTextures, i, lTexture, lTargets))
                    return false;
                for (KPqxSurfaceMaterial *lTarget : lTargets) {
                    // The material has to be written first, because AddTextureToMaterial searches
                    // its element and the effects library for the place to insert the texture.
                    xmlNode *lElement = WriteMaterial(lTarget);
                    if (!lElement)
                        return false;
                    // The result is also kept in mStatus, so a failure here stays recorded in the
                    // writer beyond the return value.
                    mStatus = AddTextureToMaterial(lElement, lTexture, lImageId, L, n);
                    if (!mStatus)
                        return false;
                }
            }
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
