#pragma once
/// \file KPqxRenamingStrategy.h
/// The renaming pass a read runs last over the scene: each object's name is split into its
/// name space and name, the name is passed through the strategy and set back. The strategies
/// here rename nothing: every name comes back as it went in.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxObject;
class KPqxScene;

class KPqxRenamingStrategy
{
public:
    virtual ~KPqxRenamingStrategy() = default;
    /// Passes the name of every member of the scene through `DecodeName`; true.
    virtual bool DecodeScene(KPqxScene *pScene);
    /// The name the file's name stands for; the name itself here.
    virtual KString DecodeName(const KString &pName) const;

protected:
    /// Splits the object's name, decodes the part after its name space and sets the name back
    /// when it changed.
    void DecodeObject(KPqxObject &pObject) const;
};

/// The counterpart for files of version 5 and older.
class KPqxRenamingStrategyV5 : public KPqxRenamingStrategy
{
};

} // namespace pqxsdk_2012_0
