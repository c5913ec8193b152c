#pragma once
// The built-in file readers' common base: a reader is made for one file, asked once for the
// levels it holds and deleted. The levels it returns belong to the caller; a failed or
// cancelled import returns none.
// Thread-safety: GUI thread only.

#include <QtCore/QList>

#include <cstdint>

class XSubdivisionLevel;

class Importer
{
public:
    Importer() = default;
    Importer(const Importer &) = delete;
    Importer &operator=(const Importer &) = delete;
    virtual ~Importer();

    /// The levels of the file in file order, or none. What the option means is the reader's.
    virtual QList<XSubdivisionLevel *> Import(int32_t iOption) = 0;
};
