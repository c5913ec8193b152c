// The four-lane vector's cases once more, built without SSE3 in a program of their own (one
// program may hold only one definition of the inline vector): the lane sums then take the
// portable shuffle-and-add path, which must give the same results as the horizontal adds.
#ifdef __SSE3__
#error "HWVectorFallbackTest.cpp must be built without SSE3"
#endif

#include "HWVectorTest.cpp"
