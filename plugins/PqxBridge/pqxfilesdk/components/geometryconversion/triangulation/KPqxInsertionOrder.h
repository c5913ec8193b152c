#pragma once
/// \file KPqxInsertionOrder.h
/// The order in which the triangulator inserts points: from start up to the end, then every
/// fifth index below start, then the remaining ones below start. Start 0 gives 0 … n-1; start n
/// gives 0, 5, 10, …, then 1, 2, 3, 4, 6, … Every index comes exactly once, then -1.

namespace pqxsdk_2012_0 {

class KPqxInsertionOrder
{
public:
    KPqxInsertionOrder(int pStart, int pCount);

    int First() const { return start < count ? start : 0; }
    int Next();

    int start;
    int tailCount;
    int position;
    int phase = 0;

private:
    int count;
};

} // namespace pqxsdk_2012_0
