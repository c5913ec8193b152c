#pragma once
// A record of a document's objects for the tests that check that writing leaves the document
// as it was: every object's class, name and flag word, its properties with their values, flags
// and limits, its connections and its geometry's control points. Two records compare equal
// when nothing of that changed; `Describe` shows where they differ.
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {
class KPqxDocument;
class KPqxObject;
} // namespace pqxsdk_2012_0

namespace pqxsdk_2012_0::test {

class PqxSceneSnapshot
{
public:
    /// Takes the record of the document, its member objects and, recursively, its
    /// sub-documents' members, in membership order.
    explicit PqxSceneSnapshot(const KPqxDocument &pDocument);

    bool operator==(const PqxSceneSnapshot &pOther) const { return mLines == pOther.mLines; }
    bool operator!=(const PqxSceneSnapshot &pOther) const { return !(*this == pOther); }
    /// The first line that differs, with both versions; empty when the records are equal.
    std::string Describe(const PqxSceneSnapshot &pOther) const;
    const std::vector<std::string> &Lines() const { return mLines; }

private:
    void Record(const KPqxObject &pObject);

    std::vector<std::string> mLines;
};

} // namespace pqxsdk_2012_0::test
