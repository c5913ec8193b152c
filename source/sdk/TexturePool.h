#pragma once
/// \file TexturePool.h
/// The set of texture tiles that forms one paint layer or texture channel.

#include "AxisAlignedBoundingBox.h"
#include "Node.h"
#include "TextureTileArray.h"

#include <QtCore/QString>

namespace kalvex {

class Material;
class Texture;
class TextureMixer;
class Vector;

/// The interface of a texture pool: UV space cut into unit squares, each square that
/// carries paint with its own `Texture`, together with the pool's name, file, blend mode,
/// material, location and dirty state. Implementations come from plug-ins; the base keeps
/// only the tile array (in which implementations record, per UV cell, the position of the
/// covering tile in their list), answers `Usage`, `Mixer`, `IsDirty` and `SetDirty`
/// neutrally, and raises "Pure virtual function %1 is not overriden in derived class %2"
/// (code 4) for every other operation. UV areas are boxes whose x and y are U and V.
/// Thread-safety: GUI thread only.
class TexturePool : public virtual Node
{
public:
    /// What a pool is used for, exchanged as integer codes; the base answers `usDefault`.
    enum Usage : int32_t
    {
        usDefault = 3
    };

    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: bare pools, one for a count below 2, else an array; each
    /// initialised.
    static Node *CreateInstances(unsigned iCount);

    /// Copies the tile array (with cells of its own); the copy is a node of its own.
    TexturePool(const TexturePool &cOther);
    ~TexturePool() override;

    virtual unsigned RenderMode() const;                                                          // 1
    virtual unsigned Location() const;                                                            // 2
    /// `usDefault` in the base.
    virtual enum Usage Usage();                                                                      // 3
    virtual void SetUsage(enum Usage eUsage);                                                     // 4
    // The pool's name deliberately hides the node's class-dependent overload: a call without
    // arguments must reach the pool.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    virtual QString Name();                                                                       // 5
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    virtual void SetRenderMode(unsigned iMode);                                                   // 6
    virtual void SetLocation(unsigned iLocation);                                                 // 7
    /// Makes this pool a copy of the source (tiles, file name, name); the base raises.
    virtual TexturePool &operator=(TexturePool &cSource);                                         // 8
    virtual int Width() const;                                                                    // 9
    virtual void SetWidth(int iWidth);                                                            // 10
    virtual void SetFileName(const QString &sFileName);                                           // 11
    virtual const QString &FileName() const;                                                      // 12
    virtual void Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bFlag); // 13
    virtual void Export(const QString &sFileName, const QString &sFormat, Material *pMaterial);   // 14
    /// Does nothing in the base.
    virtual void SetDirty(bool bDirty);                                                           // 15
    /// False in the base.
    virtual bool IsDirty() const;                                                                 // 16
    virtual void AddToDirtyArea(const Vector &cPoint);                                            // 17
    virtual void SetTilesDirty();                                                                 // 18
    virtual void Reload();                                                                        // 19
    virtual void SetContentChanged();                                                             // 20
    virtual bool IsContentChanged();                                                              // 21
    virtual unsigned TileCount() const;                                                           // 22
    /// The tile covering the UV point; with bLive true it is brought into graphics memory.
    virtual kalvex::Texture *Tile(float fU, float fV, bool bLive);                                // 23
    /// The tile covering the unit UV cell that holds the area's lower corner, created when
    /// none does; null for an empty area.
    virtual kalvex::Texture *Tile(const AxisAlignedBoundingBox &cArea, bool bLive);               // 24
    /// The tile at the index, loaded if needed.
    virtual kalvex::Texture *Tile(unsigned iIndex);                                               // 25
    virtual AxisAlignedBoundingBox TileArea(unsigned iIndex);                                     // 26
    /// Null in the base.
    virtual TextureMixer *Mixer() const;                                                          // 27
    virtual int BlendMode() const;                                                                // 28
    virtual void SetBlendMode(int iMode);                                                         // 29
    virtual void SetMaterial(Material *pMaterial);                                                // 30
    virtual Material *GetMaterial() const;                                                        // 31
    virtual TexturePool *Buffer() const;                                                          // 32
    virtual long long GPUMemoryUsageInBytes() const;                                              // 33
    void SetName(const QString &sName) override;

    TextureTileArray *getTextureTileArray() { return &m_cTileArray; }

protected:
    TexturePool();

private:
    TextureTileArray m_cTileArray;
};

} // namespace kalvex
