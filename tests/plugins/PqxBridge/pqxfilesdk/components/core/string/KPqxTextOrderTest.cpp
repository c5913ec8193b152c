// The order of texts of known length against `strcmp` on every pair of a set of texts: each
// length up to past two words, each with one byte changed at every place to a lower, a higher
// and a high-bit byte, so that the first difference falls in every word and in the overlapped
// last word, and texts begin one another.
#include "core/string/KPqxTextOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace k_pqx_text_order_test {

int Sign(int pValue)
{
    return (pValue > 0) - (pValue < 0);
}

TEST(KPqxTextOrder, OrdersEveryPairAsStrcmp)
{
    const std::string lLongest = "KPqxUIWidgetFloatMenu";
    std::vector<std::string> lTexts;
    for (size_t lLength = 0; lLength <= lLongest.size(); ++lLength) {
        const std::string lText = lLongest.substr(0, lLength);
        lTexts.push_back(lText);
        for (size_t i = 0; i < lLength; ++i)
            for (const char lByte : {'A', 'z', '\x80', '\xff'}) {
                std::string lChanged = lText;
                lChanged[i] = lByte;
                lTexts.push_back(lChanged);
            }
    }
    for (const std::string &a : lTexts)
        for (const std::string &b : lTexts)
            ASSERT_EQ(Sign(KPqxTextOrder(a.data(), a.size(), b.data(), b.size())),
                      Sign(std::strcmp(a.c_str(), b.c_str())))
                << '"' << a << "\" against \"" << b << '"';
}

} // namespace k_pqx_text_order_test
