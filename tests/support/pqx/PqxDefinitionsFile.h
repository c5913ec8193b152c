#pragma once
// Fixture files with a "Definitions" section: object types with or without a
// count, and their property templates of number records, in the layout of the
// version given.
#include "support/pqx/PqxFixtureFile.h"

#include <optional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A "P" record of a number property (type "double", data type "Number").
struct NumberRecord
{
    std::string mName;
    double mValue;
    std::string mFlags;
};

/// A "PropertyTemplate" of a class with its records.
struct TemplateDecl
{
    std::string mClass;
    std::vector<NumberRecord> mRecords;
};

/// An "ObjectType" field: the name, its count (none: a block without "Count"),
/// templates.
struct TypeDecl
{
    std::string mName;
    std::optional<int> mCount;
    std::vector<TemplateDecl> mTemplates;
};

/// The record in the block: "P" with a data-type name (version 7), else "Property".
[[gnu::noinline]] inline void AddNumberRecord(PqxFixtureField &pBlock, const NumberRecord &pRecord, bool pVersion7)
{
    PqxFixtureField &lP = pBlock.Field(pVersion7 ? "P" : "Property");
    lP.String(pRecord.mName).String("double");
    if (pVersion7)
        lP.String("Number");
    lP.String(pRecord.mFlags).Double(pRecord.mValue);
}

/// A fixture whose main section holds a "Definitions" section of the types.
inline PqxFixtureFile DefinitionsFile(int pVersion, const std::vector<TypeDecl> &pTypes)
{
    PqxFixtureFile lFile(pVersion);
    PqxFixtureField &lDefinitions = lFile.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    for (const TypeDecl &lType : pTypes) {
        PqxFixtureField &lField = lDefinitions.Field("ObjectType").String(lType.mName);
        if (lType.mCount)
            lField.Field("Count").Int(*lType.mCount);
        else
            lField.Field("Other").Int(1);
        for (const TemplateDecl &lTemplate : lType.mTemplates) {
            PqxFixtureField &lTemplateField = lField.Field("PropertyTemplate").String(lTemplate.mClass);
            PqxFixtureField &lBlock = lTemplateField.Field(pVersion >= 7000 ? "Properties70" : "Properties60");
            for (const NumberRecord &lRecord : lTemplate.mRecords)
                AddNumberRecord(lBlock, lRecord, pVersion >= 7000);
        }
    }
    return lFile;
}

} // namespace pqxsdk_2012_0::test
