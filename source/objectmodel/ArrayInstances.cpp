// The one copy of the common array and store instances.
#include "Store.h"

namespace kalvex {

template class Array<unsigned char>;
template class Array<char>;
template class Array<bool>;
template class Array<int>;
template class Array<unsigned int>;
template class Array<float>;
template class Array<QString>;
template class Store<unsigned char>;
template class Store<char>;
template class Store<bool>;
template class Store<int>;
template class Store<unsigned int>;
template class Store<float>;
template class Store<QString>;

} // namespace kalvex
