#pragma once
// An image class for the brush page tests, registered ahead of the others while a test
// holds it: `Load` counts its calls and throws for a file whose name holds "broken"; the
// picture is 8 × 8 half-transparent red, left half, and blue, right half.

#include "ClassDesc.h"
#include "Error.h"
#include "Image.h"
#include "support/ClassRegistryScope.h"

#include <QtGui/QImage>

#include <memory>
#include <vector>

namespace kalvex::test {

class CountingImage : public Image
{
public:
    static inline int s_iLoads = 0;
    static inline ClassDesc *s_pClass = nullptr;

    static Node *CreateInstances(unsigned) { return new CountingImage; }
    const ClassDesc *RuntimeClass() const override { return s_pClass; }

    void Load(const QString &sFile, int) override
    {
        ++s_iLoads;
        if (sFile.contains(QLatin1String("broken")))
            throw new Error(QStringLiteral("cannot read"), Error::ecGeneral, "CountingImage::Load", "test", 0);
    }
    QImage *ConvertToQImage() override
    {
        auto *pImage = new QImage(8, 8, QImage::Format_ARGB32);
        pImage->fill(QColor(255, 0, 0, 100));
        for (int y = 0; y < 8; ++y)
            for (int x = 4; x < 8; ++x)
                pImage->setPixelColor(x, y, QColor(0, 0, 255, 100));
        return pImage;
    }
};

/// Registers the counting image while it lives.
class CountingImageClass
{
public:
    CountingImageClass()
    {
        CountingImage::s_iLoads = 0;
        // Kept to the end of the process: images made meanwhile may still ask for their class.
        static std::vector<std::unique_ptr<ClassDesc>> s_aClasses;
        s_aClasses.push_back(std::make_unique<ClassDesc>(Image::StaticClass(), Image::StaticClass(),
                                                         QStringLiteral("CountingImage"), QStringLiteral("CountingImage"),
                                                         &CountingImage::CreateInstances, 100, 0));
        CountingImage::s_pClass = s_aClasses.back().get();
    }

private:
    ClassRegistryScope m_cScope;
};

} // namespace kalvex::test
