#pragma once
/// \file DaeSource.h
/// COLLADA "source" elements: a value array and the "technique_common"/"accessor" that says
/// how many elements it holds ("count") and how many values make one ("stride"). A source
/// reader owns the array's text and reads it value by value or, for bulk data, in one pass into
/// a typed buffer; the counts come from an outside file and are cut to what the text can hold.

#include "collada/DaeWrappers.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxVector.h"
#include "core/string/KString.h"
#include "system/KPqxColor.h"

#include <libxml/tree.h>

#include <map>

namespace pqxsdk_2012_0 {

class KPqxLayerElement;
template <typename T>
class KPqxLayerElementArrayTemplate;

/// Copies selected columns of a number list into the buffer. Every number has a column that
/// starts at 0, goes up by one after each number (also after a token that is no number, which
/// is passed over to the next blank) and returns to 0 at the stride; a number is stored when it
/// parsed and its column lies in [first, first + take). Stored numbers make elements of "per
/// element" numbers, each laid out in a slot of "element size" doubles: "pad before" fills
/// first, the numbers, then fills to the slot's end. The list ends at the end of the text or
/// before an element that would not fit in the capacity (in doubles). The stored numbers are
/// counted (fills are not); 0 for a null text or buffer.
int DaeParseNumberList(const char *pText, double *outBuffer, int pCapacity, int pFirst, int pTake, int pStride,
                       int pPadBefore, int pPerElement, int pElementSize, double pFill);

/// A source read into elements of the type: names (KString) from a "Name_array", else an
/// "IDREF_array"; numbers, matrices, 2-double vectors, colours and 4-double vectors from a
/// "float_array".
template <typename T>
class DaeSource : public DaeText
{
public:
    /// Reads nothing without "technique_common"/"accessor": count 0, stride 1, no text. An
    /// accessor count below 0 reads as 0, a stride below 1 as 1, and a count of more elements
    /// than the array's text could hold (two bytes a value at least) is cut to what it could.
    explicit DaeSource(const xmlNode *pSource);

    /// The value array the source reads.
    static const char *ArrayName();

    int GetCount() const { return mCount; }
    int GetStride() const { return mStride; }
    int GetOffset() const { return mOffset; }

    /// The next value at the cursor, which moves to where the parse stopped; false past the
    /// end or when the value does not parse.
    bool ReadToken(KString &outToken);
    bool ReadInt(int &outValue);
    bool ReadDouble(double &outValue);
    bool ReadPoint(KPqxVector4 &outPoint);
    bool ReadMatrix(KPqxMatrix &outMatrix);
    /// `DaeParseNumberList` from the cursor, which stays where it is.
    int ReadValues(double *outBuffer, int pCapacity, int pFirst, int pTake, int pStride, int pPadBefore,
                   int pPerElement, int pElementSize, double pFill) const;

private:
    int mCount = 0;
    int mStride = 1;
    int mOffset = 0;
};

extern template class DaeSource<KString>;
extern template class DaeSource<double>;
extern template class DaeSource<KPqxMatrix>;
extern template class DaeSource<KPqxVector2>;
extern template class DaeSource<KPqxColor>;
extern template class DaeSource<KPqxVector4>;

/// The reader's sources by id.
using DaeSourceMap = std::map<KString, xmlNode *>;

/// The source of the first "input" child whose "semantic" equals the semantic exactly (an
/// input without one matches only the empty semantic), looked up by its "source" id; null when
/// no input matches or the first that does names no source of the map.
xmlNode *DaeFindInputSource(const xmlNode *pElement, const char *pSemantic, const DaeSourceMap &pSources);

/// Fill the layer element's direct array from a numeric source: mapping by polygon vertex,
/// reference index to direct, one item per source element made of the first "components"
/// values of its stride, the rest of the item 1.0 (alpha of a colour, W of a vector). The
/// element's index array is handed back for the caller to fill; null for a null element.
KPqxLayerElementArrayTemplate<int> *DaeFillUVElement(KPqxLayerElement *pElement, const xmlNode *pSource,
                                                     int pComponents);
KPqxLayerElementArrayTemplate<int> *DaeFillColorElement(KPqxLayerElement *pElement, const xmlNode *pSource,
                                                        int pComponents);
KPqxLayerElementArrayTemplate<int> *DaeFillVectorElement(KPqxLayerElement *pElement, const xmlNode *pSource,
                                                         int pComponents);

} // namespace pqxsdk_2012_0
