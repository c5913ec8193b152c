/*
 * Gives the paint layer tests channels, layers and tiles that need no graphics card by default. A
 * channel keeps its top-level layers in a vector and their children in the tree; every move
 * detaches the layer first, so it sits in one place at a time. Layers and channels hand tile
 * requests to the same kind of UV cell map, which makes recording tiles unless the shared tile
 * maker is set. A mix ends as a number in a tile, where the tests read it, and tests set and check
 * the public fields directly.
 */
#pragma once
// Recording paint channels, layers, tiles, a mixer and a material for the paint layer record
// tests: a channel is a texture pool and a layer stack, a layer a texture pool and a layer, as
// the paint plug-ins make them. Tiles keep one number as their "pixels" and count the calls
// that matter; the mixer records what it was given.

#include "ClassDesc.h"
#include "Color.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "support/paint/PaintTestMaterial.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kalvex::test {

/// A tile whose content is one number. Versions count undoable operations. Each test program
/// registers the class at the priority it needs (defines `s_cMyClass`): above every other
/// texture where the merge's temporary texture is to be one.
class PaintTestTile : public Texture
{
    KALVEX_DECLARE_CLASS(PaintTestTile)

public:
    // Names start at 1, because 0 means no texture in OpenGL. The counter is shared by the whole
    // program, so tests read OpenGLName instead of expecting a fixed number.
    PaintTestTile() : m_iName(++s_iNames) {}

    using Texture::Create;
    using Texture::CopyTo;
    // Of the colour only red is kept: (0.25, 1, 1, 1) leaves the number 0.25. Stored versions,
    // location and the live flag stay as they were.
    void Create(unsigned iWidth, unsigned iHeight, unsigned, enum Image::Format eFormat, const Color &cColor) override
    {
        m_iWidth = iWidth;
        m_iHeight = iHeight;
        m_eFormat = eFormat;
        m_fValue = cColor.r;
    }
    /// The image gets the tile's size and format, every value the tile's number.
    void CopyTo(Image *pTarget, bool, const ImgTile *, PixelDescriptor::MemoryChannelOrder) override
    {
        pTarget->Create(m_iWidth, m_iHeight, 4, m_eFormat, false, PixelDescriptor::eRGBA);
        for (unsigned y = 0; y < m_iHeight; ++y)
            for (unsigned x = 0; x < m_iWidth; ++x)
                for (unsigned c = 0; c < 4; ++c)
                    pTarget->SetValueAt(x, y, c, m_fValue);
    }
    void CopyTo(Texture &cTarget) const override { dynamic_cast<PaintTestTile &>(cTarget).m_fValue = m_fValue; }
    void ReplaceWith(Image *pSource) override
    {
        m_iWidth = pSource->Width();
        m_iHeight = pSource->Height();
        // One value stands for the whole image, which fits images that CopyTo filled evenly. The
        // tile keeps its own format.
        m_fValue = pSource->ValueAt(0u, 0u, 0u);
        ++m_iReplacements;
    }
    unsigned Width() const override { return m_iWidth; }
    unsigned Height() const override { return m_iHeight; }
    enum Image::Format Format() override { return m_eFormat; }
    unsigned OpenGLName() const override { return m_iName; }
    void SetLocation(unsigned iLocation) override { m_iLocation = iLocation; }
    unsigned Location() const override { return m_iLocation; }
    void SetLive(bool bLive) override { m_bLive = bLive; }
    bool IsLive() const override { return m_bLive; }
    // Saves the number, so it must run before the tile is painted: begin at 0.5, mix to 7, and
    // PrevVersion brings 0.5 back.
    bool BeginUndoableOperation() override
    {
        m_aVersions.push_back(m_fValue);
        m_bInUndoable = true;
        return true;
    }
    bool EndUndoableOperation() override
    {
        m_bInUndoable = false;
        return true;
    }
    bool PrevVersion() override
    {
        if (m_aVersions.empty())
            return false;
        m_fValue = m_aVersions.back();
        m_aVersions.pop_back();
        return true;
    }
    void AddToDirtyTile(int iX, int iY) override { Texture::AddToDirtyTile(iX, iY); }
    void AddToDirtyTile(const ImgTile &cTile) override { Texture::AddToDirtyTile(cTile); }

    static inline unsigned s_iNames = 0;
    unsigned m_iName;
    unsigned m_iWidth = 4, m_iHeight = 4;
    enum Image::Format m_eFormat = Image::e8integer;
    float m_fValue = 0.0f;
    unsigned m_iLocation = 1;
    bool m_bLive = true;
    bool m_bInUndoable = false;
    std::vector<float> m_aVersions;
    int m_iReplacements = 0;
};

/// Tiles by unit UV cell, made on first request, of the pool's size and format: recording
/// tiles, or what the test's tile maker makes (textures of the graphics card).
class PaintTestTiles
{
public:
    using TileMaker = std::function<Texture *(unsigned iSize, enum Image::Format eFormat)>;
    // Shared by all tile maps of the program, so a test that sets it must clear it again. The map
    // takes ownership of the texture it returns.
    static inline TileMaker s_fMakeTile;

    // The low corner picks the cell: an area from (1, 0) to (2, 1) has the key (1, 0). An empty
    // area gives null even when creation is asked for.
    Texture *AnyTileAt(const AxisAlignedBoundingBox &cArea, bool bCreate)
    {
        if (cArea.IsEmpty())
            return nullptr;
        const std::pair<int, int> cKey(int(cArea.low.x), int(cArea.low.y));
        auto it = m_aTiles.find(cKey);
        if (it != m_aTiles.end())
            return it->second.get();
        if (!bCreate)
            return nullptr;
        std::unique_ptr<Texture> pTile;
        if (s_fMakeTile)
            pTile.reset(s_fMakeTile(m_iTileSize, m_eFormat));
        else
        {
            auto pRecording = std::make_unique<PaintTestTile>();
            pRecording->m_iWidth = pRecording->m_iHeight = m_iTileSize;
            pRecording->m_eFormat = m_eFormat;
            pTile = std::move(pRecording);
        }
        return m_aTiles.emplace(cKey, std::move(pTile)).first->second.get();
    }
    // Null also when the cell holds a texture that is not a recording tile.
    PaintTestTile *TileAt(const AxisAlignedBoundingBox &cArea, bool bCreate)
    {
        return dynamic_cast<PaintTestTile *>(AnyTileAt(cArea, bCreate));
    }
    // Indices follow the key order, u before v: cells (0, 1), (1, 0), (1, 1) are 0, 1 and 2.
    // Adding (0, 0) shifts them by one, so an index holds only until the next tile is made.
    Texture *TileByIndex(unsigned i)
    {
        if (i >= m_aTiles.size())
            return nullptr;
        return std::next(m_aTiles.begin(), i)->second.get();
    }
    AxisAlignedBoundingBox AreaByIndex(unsigned i) const
    {
        if (i >= m_aTiles.size())
            return AxisAlignedBoundingBox();
        const auto &cKey = std::next(m_aTiles.begin(), i)->first;
        return AxisAlignedBoundingBox(Vector(float(cKey.first), float(cKey.second), 0.0f),
                                      Vector(float(cKey.first) + 1.0f, float(cKey.second) + 1.0f, 0.0f));
    }

    std::map<std::pair<int, int>, std::unique_ptr<Texture>> m_aTiles;
    unsigned m_iTileSize = 4;
    enum Image::Format m_eFormat = Image::e8integer;
};

/// The UV cell (u, v) as an area.
inline AxisAlignedBoundingBox Cell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

class PaintTestChannel;

/// A paint layer. Children are tree children; the usage is 0 at the top of a channel, 1 under
/// another layer.
class PaintTestLayer : public Layer, public TexturePool
{
public:
    PaintTestLayer() = default;
    // Lets a test tell a deleted layer from an unlinked one. The flag must outlive the layer.
    ~PaintTestLayer() override
    {
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }
    const ClassDesc *RuntimeClass() const override { return Layer::StaticClass(); }
    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    QString Name() override { return Node::Name(); }

    float Transparency() const override { return m_fTransparency; }
    void SetTransparency(float f) override { m_fTransparency = f; }
    // Null when the first child is not a layer, even if a later one is.
    Layer *Children() const override { return dynamic_cast<Layer *>(FirstChild()); }
    Layer *Next() const override { return dynamic_cast<Layer *>(NextSibling()); }
    Layer *Prev() const override { return dynamic_cast<Layer *>(PrevSibling()); }
    LayerContainer *Container() const override;

    unsigned RenderMode() const override { return 0; }
    unsigned Location() const override { return m_iLocation; }
    void SetLocation(unsigned i) override { m_iLocation = i; }
    enum Usage Usage() override { return static_cast<enum Usage>(m_iUsage); }
    void SetUsage(enum Usage eUsage) override { m_iUsage = static_cast<int>(eUsage); }
    // Copies the file name and the tiles' numbers; cells the target lacks are made at the target's
    // own size and format. Blend mode, transparency and name are not copied. Both sides need
    // recording tiles.
    TexturePool &operator=(TexturePool &cSource) override
    {
        auto &cOther = dynamic_cast<PaintTestLayer &>(cSource);
        m_sFileName = cOther.m_sFileName;
        for (auto &[cKey, pTile] : cOther.m_cTiles.m_aTiles)
            m_cTiles.TileAt(Cell(cKey.first, cKey.second), true)->m_fValue = dynamic_cast<PaintTestTile &>(*pTile).m_fValue;
        return *this;
    }
    void SetFileName(const QString &s) override { m_sFileName = s; }
    const QString &FileName() const override { return m_sFileName; }
    void SetDirty(bool b) override
    {
        if (b)
            ++m_iDirtyMarks;
    }
    unsigned TileCount() const override { return unsigned(m_cTiles.m_aTiles.size()); }
    // Makes the tile whatever the flag says, while TileOf returns null for a cell not asked for
    // yet, so a test can look without changing anything.
    Texture *Tile(const AxisAlignedBoundingBox &cArea, bool) override { return m_cTiles.AnyTileAt(cArea, true); }
    Texture *Tile(unsigned i) override { return m_cTiles.TileByIndex(i); }
    AxisAlignedBoundingBox TileArea(unsigned i) override { return m_cTiles.AreaByIndex(i); }
    int BlendMode() const override { return m_iBlendMode; }
    void SetBlendMode(int i) override { m_iBlendMode = i; }

    PaintTestTile *TileOf(int u, int v) { return m_cTiles.TileAt(Cell(u, v), false); }

    PaintTestChannel *m_pChannel = nullptr;
    PaintTestTiles m_cTiles;
    // Works as opacity: 1 is opaque, and 0.5 reaches the mixer as an opacity of 0.5.
    float m_fTransparency = 1.0f;
    unsigned m_iLocation = 1;
    int m_iUsage = 0;
    QString m_sFileName;
    int m_iDirtyMarks = 0;
    int m_iBlendMode = 0;
    bool *m_pDestroyed = nullptr;
};

/// Blends nothing: records its calls; the target's number becomes the sum of the first
/// layer's data arguments.
class PaintTestMixer : public TextureMixer
{
public:
    void SetBlendMode(int iMode) override { m_aCalls << QStringLiteral("blend %1").arg(iMode); }
    void SetLayerCount(unsigned iCount) override { m_aCalls << QStringLiteral("count %1").arg(iCount); }
    void SetLayerData(unsigned iLayer, int iColor, float fOpacity, int iMask, float fMaskOpacity) override
    {
        // Layer 1 with texture 12 at half opacity and no mask reads "data 1 12 0.5 0 1". Tests
        // compare these strings, so the format must stay.
        m_aCalls << QStringLiteral("data %1 %2 %3 %4 %5").arg(iLayer).arg(iColor).arg(fOpacity).arg(iMask).arg(fMaskOpacity);
    }
    // The call is recorded before an error is raised, so a failed mix shows in the list too. A mix
    // that succeeds writes 7 whatever the layers were. The target must be a recording tile.
    void Mix(Texture *pTarget, unsigned iWidth, unsigned iHeight, enum Image::Format eFormat) override
    {
        m_aCalls << QStringLiteral("mix %1 %2 %3 %4").arg(pTarget->OpenGLName()).arg(iWidth).arg(iHeight).arg(int(eFormat));
        if (m_bFail)
            throw new Error(QStringLiteral("No current OpenGL context"), Error::ecGeneral, "PaintTestMixer::Mix", "Test", 0);
        dynamic_cast<PaintTestTile *>(pTarget)->m_fValue = 7.0f;
    }
    QStringList m_aCalls;
    bool m_bFail = false; ///< every mix raises an error
};

/// A channel: its top-level layers bottom first (the enumeration order), the layers' children
/// in their tree; it owns its top-level layers.
class PaintTestChannel : public LayerContainer, public TexturePool
{
public:
    // Deletes what the vector holds at that moment; an unlinked layer belongs to whoever took it.
    // The type needs its namespace because the member function Layer hides the name in this class.
    ~PaintTestChannel() override
    {
        for (kalvex::Layer *pLayer : m_aLayers)
            delete pLayer;
    }
    const ClassDesc *RuntimeClass() const override { return LayerContainer::StaticClass(); }
    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    QString Name() override { return Node::Name(); }
    void Serialize(Stream &cStream) override { LayerContainer::Serialize(cStream); }

    unsigned LayerCount() const override { return unsigned(m_aLayers.size()); }
    kalvex::Layer *Layer(unsigned i) const override { return i < m_aLayers.size() ? m_aLayers[i] : nullptr; }
    // A layer outside the top level, a child included, gives ~0u, the largest unsigned value.
    unsigned LayerIndex(kalvex::Layer *pLayer) const override
    {
        const auto it = std::find(m_aLayers.begin(), m_aLayers.end(), pLayer);
        return it == m_aLayers.end() ? ~0u : unsigned(it - m_aLayers.begin());
    }
    // Does not delete the layer, so the caller has to keep it or delete it. The active pointer is
    // cleared too, or it would name a layer outside the stack.
    void UnlinkLayer(kalvex::Layer *pLayer) override
    {
        Detach(pLayer);
        As(pLayer)->m_pChannel = nullptr;
        if (m_pActive == pLayer)
            m_pActive = nullptr;
    }
    // Puts the layer on top. Without the detach, a layer already in the stack would be listed
    // twice and deleted twice by the destructor.
    void AddLayer(kalvex::Layer *pLayer) override
    {
        Detach(pLayer);
        m_aLayers.push_back(pLayer);
        As(pLayer)->m_pChannel = this;
        As(pLayer)->m_iUsage = 0;
    }
    // The counter does not go down: after two layers and one removal the next is "Layer 3". The
    // new layer does not become active.
    kalvex::Layer *CreateLayer() override
    {
        auto *pLayer = new PaintTestLayer();
        pLayer->m_cTiles.m_iTileSize = m_iNewTileSize;
        pLayer->SetName(QStringLiteral("Layer %1").arg(++m_iCreated));
        AddLayer(pLayer);
        return pLayer;
    }
    kalvex::Layer *ActiveLayer() const override { return m_pActive; }
    void SetActiveLayer(kalvex::Layer *pLayer) override { m_pActive = pLayer; }
    /// Before or after the target in the target's list (this stack's or its parent's children).
    void MoveLayer(kalvex::Layer *pLayer, kalvex::Layer *pTarget, bool bBefore) override
    {
        if (!pLayer || !pTarget || pLayer == pTarget)
            return;
        // Done before a list is read; a layer moved within its own list would otherwise stand in
        // it twice.
        Detach(pLayer);
        if (TreeNode *pParent = pTarget->Parent())
        {
            // A place in the middle is reached by rebuilding the list: to put X before B in [A B
            // C], the children come off, the vector becomes A X B C, and they go back in that
            // order.
            std::vector<TreeNode *> aChildren;
            for (TreeNode *p = pParent->FirstChild(); p; p = p->NextSibling())
                aChildren.push_back(p);
            for (TreeNode *p : aChildren)
                pParent->RemoveChild(p);
            auto it = std::find(aChildren.begin(), aChildren.end(), pTarget);
            aChildren.insert(bBefore ? it : it + 1, pLayer);
            for (TreeNode *p : aChildren)
                pParent->AddChild(p);
            As(pLayer)->m_iUsage = 1;
        }
        else
        {
            auto it = std::find(m_aLayers.begin(), m_aLayers.end(), pTarget);
            // The target has to be in this channel's vector. X after A in "A B" gives "A X B".
            m_aLayers.insert(bBefore ? it : it + 1, pLayer);
            As(pLayer)->m_iUsage = 0;
        }
        As(pLayer)->m_pChannel = this;
    }
    void ReparentLayer(kalvex::Layer *pLayer, kalvex::Layer *pParent) override
    {
        Detach(pLayer);
        if (!pParent)
            return;
        pParent->AddChild(pLayer, true);
        As(pLayer)->m_iUsage = 1;
        As(pLayer)->m_pChannel = this;
    }
    kalvex::Layer *BaseLayer() const override { return m_pBase; }

    unsigned RenderMode() const override { return m_iRenderMode; }
    void SetRenderMode(unsigned i) override { m_iRenderMode = i; }
    void SetDirty(bool b) override
    {
        if (b)
            ++m_iDirtyMarks;
    }
    unsigned TileCount() const override { return unsigned(m_cTiles.m_aTiles.size()); }
    AxisAlignedBoundingBox TileArea(unsigned i) override { return m_cTiles.AreaByIndex(i); }
    Texture *Tile(unsigned i) override { return m_cTiles.TileByIndex(i); }
    TextureMixer *Mixer() const override { return m_pMixer; }

    /// A new top-level layer named so.
    PaintTestLayer *Add(const QString &sName)
    {
        auto *pLayer = dynamic_cast<PaintTestLayer *>(CreateLayer());
        pLayer->SetName(sName);
        return pLayer;
    }
    /// A new child layer, last under the parent.
    PaintTestLayer *AddChild(kalvex::Layer *pParent, const QString &sName)
    {
        // Made here and not by CreateLayer, so it stays out of the vector and keeps the default
        // tile size of 4.
        auto *pLayer = new PaintTestLayer();
        pLayer->SetName(sName);
        pParent->AddChild(pLayer);
        pLayer->m_pChannel = this;
        pLayer->m_iUsage = 1;
        return pLayer;
    }
    /// The names of the top-level layers bottom first, each followed by its children in [].
    QString Order() const
    {
        QStringList aNames;
        for (kalvex::Layer *pLayer : m_aLayers)
            aNames << Describe(*pLayer);
        return aNames.join(QLatin1Char(' '));
    }

    std::vector<kalvex::Layer *> m_aLayers;
    kalvex::Layer *m_pActive = nullptr;
    kalvex::Layer *m_pBase = nullptr;
    PaintTestTiles m_cTiles;
    TextureMixer *m_pMixer = nullptr;
    unsigned m_iRenderMode = 0;
    unsigned m_iNewTileSize = 4;
    int m_iDirtyMarks = 0;
    int m_iCreated = 0;

private:
    static PaintTestLayer *As(kalvex::Layer *pLayer) { return dynamic_cast<PaintTestLayer *>(pLayer); }
    // Calls itself for the children, so P with C1 and C3 becomes "P[C1 C3]". Tree children that
    // are not layers are skipped.
    static QString Describe(kalvex::Layer &cLayer)
    {
        QString sText = cLayer.Name();
        QStringList aChildren;
        for (TreeNode *p = cLayer.FirstChild(); p; p = p->NextSibling())
            if (auto *pChild = dynamic_cast<kalvex::Layer *>(p))
                aChildren << Describe(*pChild);
        if (!aChildren.isEmpty())
            sText += QStringLiteral("[%1]").arg(aChildren.join(QLatin1Char(' ')));
        return sText;
    }
    // Covers both places a layer can be and does nothing where it is not found. Channel pointer,
    // usage and active layer are left for the caller to set.
    void Detach(kalvex::Layer *pLayer)
    {
        m_aLayers.erase(std::remove(m_aLayers.begin(), m_aLayers.end(), pLayer), m_aLayers.end());
        if (TreeNode *pParent = pLayer->Parent())
            pParent->RemoveChild(pLayer);
    }
};

// Defined after the channel, because turning the pointer into a LayerContainer needs the channel's
// full type.
inline LayerContainer *PaintTestLayer::Container() const
{
    return m_pChannel;
}

} // namespace kalvex::test
