#pragma once
// A property list written out as text, one property a line: name|data type|default (values
// separated by commas, the text itself for a text, empty for a reference)|A (animatable) or
// -|enumeration entries separated by semicolons. ExpectPropertyTable checks an object's
// properties, in order from the first, against the lines. WrittenProperties records the names
// of the properties written on an object.
#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectPropertyChanged.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

inline std::vector<std::string> SplitText(const std::string &pText, char pSeparator)
{
    std::vector<std::string> lParts;
    std::stringstream lStream(pText);
    std::string lPart;
    while (std::getline(lStream, lPart, pSeparator))
        lParts.push_back(lPart);
    return lParts;
}

/// The value as doubles; a text gives its length.
inline std::vector<double> ValueOf(const KPqxProperty &pProperty)
{
    switch (pProperty.GetPropertyDataType().GetType()) {
    case ePqxDouble3: {
        const auto v = pProperty.Get<pqxDouble3>(ePqxDouble3);
        return {v[0], v[1], v[2]};
    }
    case ePqxBool:
        return {pProperty.Get<bool>(ePqxBool) ? 1.0 : 0.0};
    case ePqxInt:
        return {static_cast<double>(pProperty.Get<int>(ePqxInt))};
    case ePqxEnum:
        return {static_cast<double>(pProperty.Get<int>(ePqxEnum))};
    case ePqxDouble:
        return {pProperty.Get<double>(ePqxDouble)};
    case ePqxString:
        return {static_cast<double>(pProperty.Get<KString>(ePqxString).GetLen())};
    default:
        return {};
    }
}

inline std::vector<std::string> EntriesOf(const KPqxProperty &pProperty)
{
    std::vector<std::string> lEntries;
    for (int i = 0; i < pProperty.GetEnumCount(); ++i)
        lEntries.push_back(pProperty.GetEnumValue(i).BufferConst());
    return lEntries;
}

/// The object's first properties against the lines; with pExact no property may follow.
inline void ExpectPropertyTable(const KPqxObject *pObject, const char *pTable, bool pExact = true)
{
    KPqxProperty p = pObject->GetFirstProperty();
    for (const std::string &lLine : SplitText(pTable, '\n')) {
        std::vector<std::string> lFields = SplitText(lLine, '|');
        lFields.resize(5);
        SCOPED_TRACE(lFields[0]);
        ASSERT_TRUE(p.IsValid());
        EXPECT_STREQ(p.GetName().BufferConst(), lFields[0].c_str());
        EXPECT_STREQ(p.GetPropertyDataType().GetName().BufferConst(), lFields[1].c_str());
        if (p.GetPropertyDataType().GetType() == ePqxString) {
            EXPECT_STREQ(p.Get<KString>(ePqxString).BufferConst(), lFields[2].c_str());
        } else {
            std::vector<double> lDefault;
            for (const std::string &lValue : SplitText(lFields[2], ','))
                lDefault.push_back(std::strtod(lValue.c_str(), nullptr));
            EXPECT_EQ(ValueOf(p), lDefault);
        }
        EXPECT_EQ(p.GetFlag(KPqxProperty::eAnimatable), lFields[3] == "A");
        const std::vector<std::string> lEntries =
            lFields[4].empty() ? std::vector<std::string>() : SplitText(lFields[4], ';');
        EXPECT_EQ(EntriesOf(p), lEntries);
        p = pObject->GetNextProperty(p);
    }
    if (pExact) {
        EXPECT_FALSE(p.IsValid());
    }
}

/// The names of the properties written on the object while it lives.
class WrittenProperties
{
public:
    explicit WrittenProperties(KPqxObject *pObject)
    {
        auto lRecord = [this](const KPqxObjectPropertyChanged &e) { mNames.push_back(e.mProperty.GetName().BufferConst()); };
        using Listener = KPqxFunctionListener<KPqxObjectPropertyChanged, decltype(lRecord)>;
        EXPECT_TRUE(pObject->Emitter.Attach(KPqxNew<Listener>(lRecord)));
    }
    std::vector<std::string> mNames;
};

/// The names of the object's properties, in order.
inline std::vector<std::string> PropertyNames(const KPqxObject *pObject)
{
    std::vector<std::string> lNames;
    for (KPqxProperty p = pObject->GetFirstProperty(); p.IsValid(); p = pObject->GetNextProperty(p))
        lNames.push_back(p.GetName().BufferConst());
    return lNames;
}

} // namespace pqxsdk_2012_0::test
