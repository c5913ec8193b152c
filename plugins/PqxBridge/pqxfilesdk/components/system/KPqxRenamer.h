#pragma once
/// \file KPqxRenamer.h
/// Renamers: strategies that give one name record after the other a name, remembering the
/// names they have seen in their entry list. A scene renamer runs one over each class of
/// objects, clearing it in between.

#include <map>
#include <string>

namespace pqxsdk_2012_0 {

class KPqxNameHandler;

class KPqxRenamer
{
public:
    KPqxRenamer() = default;
    KPqxRenamer(const KPqxRenamer &) = default;
    KPqxRenamer &operator=(const KPqxRenamer &) = delete;
    virtual ~KPqxRenamer() = default;

    /// Forgets every name seen.
    virtual void Clear() { mEntries.clear(); }
    /// Gives the record's current name its new form; true when the name changed.
    virtual bool RenameObject(KPqxNameHandler &pName) = 0;
    /// A new renamer of the same kind with the same entries, released with `KPqxDelete`.
    virtual KPqxRenamer *Clone() const = 0;

    /// Every name seen, with the count the renamer keeps for it.
    const std::map<std::string, int> &GetEntries() const { return mEntries; }

protected:
    /// The name followed by the number of the name's next count whose result is unseen; the
    /// result is recorded as seen with count 0.
    std::string NextFreeName(const std::string &pName, const std::string &pJoint);

    std::map<std::string, int> mEntries;
};

/// Makes names unique in the order they come, comparing case-sensitively: the first "a"
/// stays, the next ones become "a1", "a2", ... (a result seen already takes the next count).
class KPqxUniqueNameRenamer : public KPqxRenamer
{
public:
    bool RenameObject(KPqxNameHandler &pName) override;
    KPqxRenamer *Clone() const override;
};

/// Names fit for ids of XML documents: every ":" becomes "_", a name beginning with a digit
/// gets "_" in front, and a name given before gets "_ncl1_" and its next count ("box",
/// "box_ncl1_1", "box_ncl1_2").
class KPqxXmlIdRenamer : public KPqxRenamer
{
public:
    static constexpr const char *cRepeatJoint = "_ncl1_";

    bool RenameObject(KPqxNameHandler &pName) override;
    KPqxRenamer *Clone() const override;
};

/// Names fit for the lines of plain text formats: every control character (codes below 32, and
/// 127) becomes "_", so that a name stays on its line; then the name is made unique as
/// `KPqxUniqueNameRenamer` does ("a", "a1", "a2"). Blanks and every other character stay.
class KPqxPlainNameRenamer : public KPqxRenamer
{
public:
    bool RenameObject(KPqxNameHandler &pName) override;
    KPqxRenamer *Clone() const override;
};

} // namespace pqxsdk_2012_0
