/*
 * Draws a surface with fixed-function OpenGL lighting, one light and a single tile texture.
 * Initialize hangs the paint channels under the material as tree children, and drawing later finds
 * them there again through Texture. Activate saves the OpenGL state, sets blending, light and
 * colour and lets BindTile add the texture; ActivateUVArea then changes the tile between meshes'
 * areas, and Deactivate restores what was saved. SetTextureTileLive fills the set of unloaded
 * cells that BindTile consults before it asks for a tile. Serialize, when loading, first drops the
 * channels Initialize made, so that the stored ones take their place.
 */
#include "StandardMaterial/KVStandardMaterial.h"

#include "ClassDesc.h"
#include "Color.h"
#include "CurrentGLFunctions.h"
#include "Error.h"
#include "Kernel.h"
#include "LayerContainer.h"
#include "Light.h"
#include "Preferences.h"
#include "Scene.h"
#include "Stream.h"
#include "Texture.h"
#include "TexturePool.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <vector>

namespace kalvex {

ClassDesc KVStandardMaterial::s_cMyClass(Material::StaticClass(), Material::StaticClass(),
                                         QStringLiteral("KVStandardMaterial"), QStringLiteral("Standard Material"),
                                         &KVStandardMaterial::CreateInstances, 0, 1);

KVStandardMaterial::KVStandardMaterial() : m_fTransparency(this, QStringLiteral("Transparency"), 0.0f, 1.0f, 1.0f, 2)
{
    m_fTransparency.SetName(QStringLiteral("Transparency"));
    m_fTransparency.SetValue(1.0f, Attribute::tfSilent);
    m_fReflectivity.SetName(QStringLiteral("Reflectivity"));
    m_sEnvironmentMap.SetName(QStringLiteral("Environment Map"));
    LoadTemplate(QString(), false);
    // Whoever makes a material for a purpose names it; the scene's own is "Default Material".
    SetName(QStringLiteral("Default"));
}

KVStandardMaterial::~KVStandardMaterial() = default;

// Stops at the first channel that cannot be made and keeps those already added; a material without
// channels still draws, just untextured.
void KVStandardMaterial::Initialize()
{
    Material::Initialize();
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("TextureChannel"));
    if (!pClass)
        return;
    // The order counts: BindTile draws channel 0, so the first name must stay the one that is to
    // be seen.
    for (const char *pName : s_aChannelNames)
        try
        {
            Node *pNode = pClass->CreateInstances(1);
            auto *pChannel = dynamic_cast<TexturePool *>(pNode);
            auto *pTree = dynamic_cast<TreeNode *>(pNode);
            // Both views of the node are needed, the pool to tie it to this material and the tree
            // node to hang it below; at this point nothing else holds the node, so it is deleted
            // here.
            if (!pChannel || !pTree)
            {
                delete pNode;
                return;
            }
            pChannel->SetName(QLatin1String(pName));
            pChannel->SetMaterial(this);
            AddChild(pTree);
            // Identifiers are kept instead of pointers, so a channel deleted in the meantime
            // leaves no dangling entry: Serialize compares them with the children that exist then.
            m_aOwnChannelIDs.push_back(pTree->ID());
        }
        catch (Error *pError)
        {
            // Without the layer's tile pool class there is nothing to paint into: no more channels.
            Kernel()->Log(QStringLiteral("Default material: no paint channel: %1\n").arg(pError->Message()));
            pError->Discard();
            return;
        }
}

void KVStandardMaterial::SetTransparency(float fTransparency)
{
    m_fTransparency.SetValue(std::clamp(fTransparency, 0.0f, 1.0f), Attribute::tfSilent);
}

// Looks at all channels, although BindTile draws the first one alone, so paint in a later channel
// is enough to ask for UVs.
bool KVStandardMaterial::IsTCNeeded() const
{
    if (!m_bTexturesVisible)
        return false;
    for (unsigned i = 0; i < TextureCount(); ++i)
        if (const auto *pContainer = dynamic_cast<const LayerContainer *>(Texture(i)); pContainer && pContainer->LayerCount() > 1)
            return true;
    for (TexturePool *pPool : ChildTilePools())
        if (pPool->TileCount() > 0 || !pPool->FileName().isEmpty())
            return true;
    return false;
}

// Records the state per UV cell first and then applies it to the tiles that exist, so a cell
// without tiles is remembered too and BindTile refuses it.
void KVStandardMaterial::SetTextureTileLive(const AxisAlignedBoundingBox &cUVArea, bool bLive, int iProxyLevel)
{
    const std::pair<int, int> cCell = TileCell(cUVArea);
    if (bLive)
        m_aNotLive.erase(cCell);
    else
        m_aNotLive.insert(cCell);
    for (TexturePool *pPool : ChildTilePools())
    {
        const auto *pNode = dynamic_cast<const TreeNode *>(pPool);
        // A pool that is no tree node has no visibility of its own and counts as shown.
        const bool bShown = !pNode || pNode->Visible();
        for (unsigned t = 0; t < pPool->TileCount(); ++t)
        {
            kalvex::Texture *pTile = TileCell(pPool->TileArea(t)) == cCell ? pPool->Tile(t) : nullptr;
            if (!pTile)
                continue;
            // A tile that is not live keeps its place: it is moved before it is marked.
            if (!bLive)
            {
                pTile->SetLocation(2);
                pTile->SetLive(false);
                continue;
            }
            pTile->SetLive(true);
            // The level is stored in an unsigned char, so it is clamped before the cast: 300
            // becomes 255, where a bare cast would give 44, and -1 becomes 0.
            if (pTile->getProxyLevel() != iProxyLevel)
                pTile->setProxyLevel((unsigned char)std::clamp(iProxyLevel, 0, 255));
            // Tiles of a hidden layer become live but are not moved to location 1.
            if (bShown)
                pTile->SetLocation(1);
        }
    }
    for (unsigned i = 0; i < TextureCount(); ++i)
        if (TexturePool *pChannel = Texture(i))
            pChannel->SetDirty(true);
}

bool KVStandardMaterial::IsTextureTileLive(const AxisAlignedBoundingBox &cUVArea)
{
    return m_aNotLive.count(TileCell(cUVArea)) == 0;
}

unsigned KVStandardMaterial::TextureTileCount() const
{
    return unsigned(ChildTextureTileAreas().size());
}

// Builds the whole list anew on each call, so an index holds only while the pools stay unchanged;
// an index past the end gives a default-constructed box.
AxisAlignedBoundingBox KVStandardMaterial::TextureTileArea(unsigned iIndex)
{
    const std::vector<AxisAlignedBoundingBox> aAreas = ChildTextureTileAreas();
    return iIndex < aAreas.size() ? aAreas[iIndex] : AxisAlignedBoundingBox();
}

Color KVStandardMaterial::SceneLightColour()
{
    const Scene *pScene = Kernel()->Scene();
    const unsigned iCount = pScene ? pScene->LightCount() : 0;
    if (iCount == 0)
        return Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color cSum(0.0f, 0.0f, 0.0f, 1.0f);
    for (unsigned i = 0; i < iCount; ++i)
        if (Light *pLight = pScene->Light(i))
        {
            const Color cDiffuse = pLight->Diffuse();
            const float fScale = pLight->Intensity() / s_fFullIntensity;
            cSum.r += cDiffuse.r * fScale;
            cSum.g += cDiffuse.g * fScale;
            cSum.b += cDiffuse.b * fScale;
        }
    // The clamp comes after the sum: two white lights at 0.8 add up to 2 and end as 1, while dim
    // lights still add in full.
    return Color(std::min(cSum.r, 1.0f), std::min(cSum.g, 1.0f), std::min(cSum.b, 1.0f), 1.0f);
}

bool KVStandardMaterial::Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cUVArea, const Color &cColor)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pMesh || !pGL)
        return false;
    // A second Activate without Deactivate would push the attributes twice and pop them once, so
    // the earlier activation is ended first.
    if (m_bActive)
        Deactivate();
    // Everything changed below belongs to these groups, which Deactivate pops as one.
    pGL->glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    m_bActive = true;
    // Below 1 the surface lets what lies behind it show through by that much less.
    const float fOpacity = std::clamp(m_fTransparency.Value(), 0.0f, 1.0f);
    // The opacity takes effect through the alpha of the drawing colour below: at 0.25 a quarter of
    // the surface colour mixes with three quarters of what is already drawn.
    if (fOpacity < 1.0f)
    {
        pGL->glEnable(GL_BLEND);
        pGL->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Flat lighting (the view's switch, and the renders of a paint channel, which read its
    // colours back) shows the drawing colour and the tile as they are: unlit and unscaled.
    const Preferences *pPreferences = Kernel()->Preferences();
    if (pPreferences && pPreferences->m_bFlatLighting)
    {
        pGL->glDisable(GL_LIGHTING);
        pGL->glColor4f(cColor.r, cColor.g, cColor.b, cColor.a * fOpacity);
        BindTile(cUVArea);
        return true;
    }
    pGL->glEnable(GL_LIGHTING);
    pGL->glEnable(GL_LIGHT0);
    const Color cLight = SceneLightColour();
    const float aDiffuse[4] = {cLight.r, cLight.g, cLight.b, 1.0f};
    // Of light 0 only the diffuse colour is set; its position and other values stay as the caller
    // left them.
    pGL->glLightfv(GL_LIGHT0, GL_DIFFUSE, aDiffuse);
    // The tracked faces and colours are chosen before tracking is enabled, because enabling it
    // copies the current colour into the material at once.
    pGL->glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    pGL->glEnable(GL_COLOR_MATERIAL);
    // A full red of 1.0 is drawn as 0.8 before lighting; the grey leaves alpha alone, which
    // carries the opacity.
    pGL->glColor4f(cColor.r * s_fGrey, cColor.g * s_fGrey, cColor.b * s_fGrey, cColor.a * fOpacity);
    // The result is ignored on purpose: without a tile the surface is drawn in its plain colour.
    BindTile(cUVArea);
    return true;
}

// Does nothing outside an activation, when no saved state would undo the texture binding.
void KVStandardMaterial::ActivateUVArea(const AxisAlignedBoundingBox &cUVArea)
{
    if (m_bActive)
        BindTile(cUVArea);
}

bool KVStandardMaterial::BindTile(const AxisAlignedBoundingBox &cUVArea)
{
    if (!IsTCNeeded() || !IsTextureTileLive(cUVArea))
        return false;
    TexturePool *pChannel = Texture(0);
    kalvex::Texture *pTile = pChannel ? pChannel->Tile(cUVArea, true) : nullptr;
    if (!pTile || !pTile->Activate())
        return false;
    // Texturing is enabled only once a tile has been activated.
    detail::CurrentGLFunctions()->glEnable(GL_TEXTURE_2D);
    return true;
}

// Clearing the flag makes a repeated call harmless, so this material's pops never outnumber its
// pushes.
void KVStandardMaterial::Deactivate()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions())
        pGL->glPopAttrib();
}

void KVStandardMaterial::Serialize(Stream &cStream)
{
    if (!cStream.IsStoring())
    {
        // The file holds the channels of the material as it was saved; those made for a new
        // material would stand beside them with the same names, and nothing refers to them.
        std::vector<TreeNode *> aOwn;
        // The children are collected before they are deleted, since the walk reads the next
        // sibling from the child it stands on.
        for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
            if (std::find(m_aOwnChannelIDs.begin(), m_aOwnChannelIDs.end(), pChild->ID()) != m_aOwnChannelIDs.end())
                aOwn.push_back(pChild);
        for (TreeNode *pChild : aOwn)
            delete pChild;
        m_aOwnChannelIDs.clear();
        m_aNotLive.clear();
    }
    Material::Serialize(cStream);
    // Reading and writing share this sequence, so the order of the calls is the record's format.
    m_fTransparency.Serialize(cStream);
    // Version 0 records end with the transparency: their shading values keep the defaults.
    const int iVersion = cStream.IsStoring() ? s_cMyClass.FileVersion() : cStream.ClassVersion(StaticClass());
    if (iVersion < 1)
        return;
    // Values are read back by position: inserting or reordering one here would shift the rest of
    // the records already saved.
    for (Attribute *pAttribute : {static_cast<Attribute *>(&m_cDiffuse), static_cast<Attribute *>(&m_cSpecular),
                                  static_cast<Attribute *>(&m_cGloss), static_cast<Attribute *>(&m_cNormalMap),
                                  static_cast<Attribute *>(&m_cBumpMap), static_cast<Attribute *>(&m_cIncandescence),
                                  static_cast<Attribute *>(&m_fReflectivity), static_cast<Attribute *>(&m_sEnvironmentMap)})
        pAttribute->Serialize(cStream);
}

} // namespace kalvex
