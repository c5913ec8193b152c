#pragma once
/// \file KPqxRenamer3ds.h
/// The name shortener of the 3DS writer: names fit the record fields they are written into
/// (object names 10 characters, material names 15) and stay unique across every name it has
/// given, nodes and materials alike.

#include "system/KPqxRenamer.h"

#include <string>

namespace pqxsdk_2012_0 {

class KPqxRenamer3ds : public KPqxRenamer
{
public:
    /// The field widths of node and material names.
    static constexpr int cNodeNameLimit = 10;
    static constexpr int cMaterialNameLimit = 15;

    /// Rewrites the name in place: everything up to and including its first "::" goes, a name
    /// longer than the limit is cut to it, and a name given before becomes its text cut to
    /// leave room for a count followed by the name's next count (again while the result was
    /// given before). Every result fits the limit and is recorded. True when a count was
    /// appended.
    bool MakeUnique(std::string &ioName, int pLimit);
    /// `MakeUnique` of the record's current name with the node limit.
    bool RenameObject(KPqxNameHandler &pName) override;
    /// A new, empty 3DS renamer, released with `KPqxDelete`.
    KPqxRenamer *Clone() const override;
};

} // namespace pqxsdk_2012_0
