#pragma once
#include <QString>

class QImage;
class QPainter;

namespace Quorpaint_ns {

// An image with its own size, copied to a painter on demand.
class IQuorBitmap
{
public:
    // Null before the first SetSize and after FreeImage.
    virtual QImage* GetBitmap() = 0;
    virtual void FreeImage() = 0;
    // Nothing when the size is unchanged; (0, 0) frees the image.
    virtual void SetSize(int width, int height) = 0;
    virtual void DrawTo(QPainter& target, int x, int y) = 0;
    // Nothing without a target.
    virtual void StretchTo(QPainter* target, int x, int y, int width, int height) = 0;
    // The name in the messages.
    virtual void SetName(const QString& name) = 0;

protected:
    ~IQuorBitmap() = default;
};

} // namespace Quorpaint_ns
