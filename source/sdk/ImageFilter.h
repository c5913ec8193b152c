#pragma once
/// \file ImageFilter.h
/// A filter that reads an image or texture and writes the filtered result.

#include "Node.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

class Image;
class Texture;

/// The interface of image filters: nodes that read a source image or texture and write a
/// filtered result into a destination, configured through a parameter block whose layout
/// belongs to the descendant. Callers create the preferred registered filter through the
/// class registry, hand it a block of `getParameterBlockSize` bytes, process and delete it.
/// The base keeps the filter's kind, supported location and name; every virtual operation
/// raises "Pure virtual function %1 is not overriden in derived class %2" (code 4).
/// Thread-safety: GUI thread only.
class ImageFilter : public Node
{
public:
    /// The kind of filter; descendants and their callers agree on further values.
    enum FilterType : int32_t
    {
        ftInvalid = 0
    };
    /// Where the pixels a filter works on live (the location codes of `Texture`).
    enum Location : int32_t
    {
        loGraphicsCard = 1
    };

    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: bare filters, one for a count below 2, else an array; each
    /// initialised.
    static Node *CreateInstances(unsigned iCount);

    /// Copies the kind, location and name; the copy is a node of its own.
    ImageFilter(const ImageFilter &cOther);
    ImageFilter &operator=(const ImageFilter &cOther);
    ~ImageFilter() override;

    /// Takes the filter's parameters from the block.
    virtual void setParameterBlock(void *pBlock, int iSize);           // 1
    virtual int getParameterBlockSize() const;                         // 2
    virtual const void *getParameterBlockPtr() const;                  // 3
    /// Filters one texture into another.
    virtual void ProcessFilter(Texture *pSource, Texture *pDestination); // 4
    /// Filters one image into another.
    virtual void ProcessFilter(Image *pSource, Image *pDestination);   // 5

    FilterType getType() const { return m_eType; }
    Location getLocationSupported() const { return m_eLocationSupported; }
    const QString &getName() const { return m_sName; }

protected:
    ImageFilter();

    FilterType m_eType = ftInvalid;
    Location m_eLocationSupported = loGraphicsCard;
    QString m_sName;
};

} // namespace kalvex
