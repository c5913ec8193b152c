#pragma once
/// \file KPqxRenamingStrategy.h
/// The renaming strategies: how the names of a scene's objects are decoded after a read and
/// encoded before a write. `KPqxRenamingStrategy` is their base: it holds the name space
/// separator and a table of the strings a strategy made, which it owns and frees. The pass-
/// through strategies below rename nothing: every name comes back as it went in.

#include "core/string/KString.h"
#include "system/KPqxNameTable.h"

namespace pqxsdk_2012_0 {

class KPqxObject;
class KPqxScene;

class KPqxRenamingStrategy
{
public:
    static constexpr int cNameTableBlock = 20;

    explicit KPqxRenamingStrategy(char pSeparator = ':');
    KPqxRenamingStrategy(const KPqxRenamingStrategy &) = delete;
    KPqxRenamingStrategy &operator=(const KPqxRenamingStrategy &) = delete;
    /// `Clear`, then the table goes.
    virtual ~KPqxRenamingStrategy();

    virtual bool DecodeScene(KPqxScene *pScene) = 0;
    virtual bool EncodeScene(KPqxScene *pScene) = 0;
    /// The name a file's name stands for, and the reverse.
    virtual KString DecodeName(const KString &pName) const = 0;
    virtual KString EncodeName(const KString &pName) const = 0;
    /// Destroys and frees every string of the table (made with `KPqxNew`), then empties it.
    virtual void Clear();

    char GetSeparator() const { return mSeparator; }
    /// The table of the strings the strategy made and owns.
    KPqxNameTable &GetNameTable() { return mNameTable; }

private:
    char mSeparator;
    KPqxNameTable mNameTable;
};

/// Passes every name through unchanged.
class KPqxRenamingStrategyPassThrough : public KPqxRenamingStrategy
{
public:
    using KPqxRenamingStrategy::KPqxRenamingStrategy;

    /// Passes the name of every member of the scene through `DecodeName`; false for no scene.
    bool DecodeScene(KPqxScene *pScene) override;
    /// The same through `EncodeName`.
    bool EncodeScene(KPqxScene *pScene) override;
    KString DecodeName(const KString &pName) const override { return pName; }
    KString EncodeName(const KString &pName) const override { return pName; }

protected:
    /// Splits the object's name, passes the part after its name space through the coder and
    /// sets the name back when it changed.
    void RecodeObject(KPqxObject &pObject, bool pDecode) const;
};

/// The strategy of files of version 5 and older. Reading passes names through; writing makes
/// the names of each kind of object unique, since those files find objects by name alone.
class KPqxRenamingStrategyV5 : public KPqxRenamingStrategyPassThrough
{
public:
    using KPqxRenamingStrategyPassThrough::KPqxRenamingStrategyPassThrough;

    /// Walks the scene's nodes, node attributes other than shapes, poses, global settings,
    /// surface materials, textures, videos, deformers, sub-deformers and constraints, kind by
    /// kind in member order. The name space (the part before the last separator) stays; a name
    /// met before among objects of its kind gets the lowest number counted for that name that
    /// makes it unused ("A", "A1", "A2", ...). True when a name changed; false for no scene.
    bool EncodeScene(KPqxScene *pScene) override;
};

/// The strategy of files of versions 6 and 7.
class KPqxRenamingStrategyV6 : public KPqxRenamingStrategyPassThrough
{
};

} // namespace pqxsdk_2012_0
