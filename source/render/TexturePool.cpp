/*
 * Supplies the fallback behaviour of a texture pool. Most calls end in ThrowNotOverridden with the
 * method's qualified name, so a subclass has to provide the tiles, names, sizes and saving. A few
 * calls answer quietly instead: the usage is the default one, the pool reports itself as not
 * dirty, and there is no mixer. Copy construction takes over the tile array, whereas assignment
 * throws.
 */
#include "TexturePool.h"

namespace kalvex {

TexturePool::TexturePool() = default;

// Node is default-constructed, so none of the other pool's node state comes along; the tile array
// is the one member taken over.
TexturePool::TexturePool(const TexturePool &cOther) : Node(), m_cTileArray(cOther.m_cTileArray)
{
}

TexturePool::~TexturePool() = default;

Node *TexturePool::CreateInstances(unsigned iCount)
{
    // Counts of 0 and 1 share the single-object path. In the array path all constructors have
    // finished before the first Initialize runs.
    if (iCount < 2)
    {
        TexturePool *pPool = new TexturePool();
        pPool->Initialize();
        return pPool;
    }
    TexturePool *pPools = new TexturePool[iCount];
    for (unsigned i = 0; i < iCount; ++i)
        pPools[i].Initialize();
    return pPools;
}

unsigned TexturePool::RenderMode() const
{
    ThrowNotOverridden("kalvex::TexturePool::RenderMode");
}

unsigned TexturePool::Location() const
{
    ThrowNotOverridden("kalvex::TexturePool::Location");
}

enum TexturePool::Usage TexturePool::Usage()
{
    // Answers without an override although SetUsage throws, so the usage can be read on a plain
    // pool but not changed there.
    return usDefault;
}

void TexturePool::SetUsage(enum Usage)
{
    ThrowNotOverridden("kalvex::TexturePool::SetUsage");
}

QString TexturePool::Name()
{
    ThrowNotOverridden("kalvex::TexturePool::Name");
}

void TexturePool::SetRenderMode(unsigned)
{
    ThrowNotOverridden("kalvex::TexturePool::SetRenderMode");
}

void TexturePool::SetLocation(unsigned)
{
    ThrowNotOverridden("kalvex::TexturePool::SetLocation");
}

// The non-const parameter means that a const pool cannot be the source of an assignment.
TexturePool &TexturePool::operator=(TexturePool &)
{
    ThrowNotOverridden("kalvex::TexturePool::operator =");
}

int TexturePool::Width() const
{
    ThrowNotOverridden("kalvex::TexturePool::Width");
}

void TexturePool::SetWidth(int)
{
    ThrowNotOverridden("kalvex::TexturePool::SetWidth");
}

void TexturePool::SetFileName(const QString &)
{
    ThrowNotOverridden("kalvex::TexturePool::SetFileName");
}

const QString &TexturePool::FileName() const
{
    ThrowNotOverridden("kalvex::TexturePool::FileName");
}

void TexturePool::Save(const QString &, const QString &, Material *, bool)
{
    ThrowNotOverridden("kalvex::TexturePool::Save");
}

void TexturePool::Export(const QString &, const QString &, Material *)
{
    ThrowNotOverridden("kalvex::TexturePool::Export");
}

// The flag is ignored, which agrees with IsDirty answering false. AddToDirtyArea and SetTilesDirty
// do throw, so only this call may be made on a pool that does not track changes.
void TexturePool::SetDirty(bool)
{
}

bool TexturePool::IsDirty() const
{
    return false;
}

void TexturePool::AddToDirtyArea(const Vector &)
{
    ThrowNotOverridden("kalvex::TexturePool::AddToDirtyArea");
}

void TexturePool::SetTilesDirty()
{
    ThrowNotOverridden("kalvex::TexturePool::SetTilesDirty");
}

void TexturePool::Reload()
{
    ThrowNotOverridden("kalvex::TexturePool::Reload");
}

void TexturePool::SetContentChanged()
{
    ThrowNotOverridden("kalvex::TexturePool::SetContentChanged");
}

bool TexturePool::IsContentChanged()
{
    ThrowNotOverridden("kalvex::TexturePool::IsContentChanged");
}

unsigned TexturePool::TileCount() const
{
    ThrowNotOverridden("kalvex::TexturePool::TileCount");
}

// The three Tile overloads report the same name, so the message alone does not tell which of them
// was called.
kalvex::Texture *TexturePool::Tile(float, float, bool)
{
    ThrowNotOverridden("kalvex::TexturePool::Tile");
}

kalvex::Texture *TexturePool::Tile(const AxisAlignedBoundingBox &, bool)
{
    ThrowNotOverridden("kalvex::TexturePool::Tile");
}

kalvex::Texture *TexturePool::Tile(unsigned)
{
    ThrowNotOverridden("kalvex::TexturePool::Tile");
}

AxisAlignedBoundingBox TexturePool::TileArea(unsigned)
{
    ThrowNotOverridden("kalvex::TexturePool::TileArea");
}

TextureMixer *TexturePool::Mixer() const
{
    // Null stands for a pool without a mixer. It comes back without an exception, so callers have
    // to test for it.
    return nullptr;
}

int TexturePool::BlendMode() const
{
    ThrowNotOverridden("kalvex::TexturePool::BlendMode");
}

void TexturePool::SetBlendMode(int)
{
    ThrowNotOverridden("kalvex::TexturePool::SetBlendMode");
}

void TexturePool::SetMaterial(Material *)
{
    ThrowNotOverridden("kalvex::TexturePool::SetMaterial");
}

Material *TexturePool::GetMaterial() const
{
    ThrowNotOverridden("kalvex::TexturePool::GetMaterial");
}

TexturePool *TexturePool::Buffer() const
{
    ThrowNotOverridden("kalvex::TexturePool::Buffer");
}

long long TexturePool::GPUMemoryUsageInBytes() const
{
    ThrowNotOverridden("kalvex::TexturePool::GPUMemoryUsageInBytes");
}

void TexturePool::SetName(const QString &)
{
    ThrowNotOverridden("kalvex::TexturePool::SetName");
}

} // namespace kalvex
