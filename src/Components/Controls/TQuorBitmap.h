#pragma once
#include "IQuorBitmap.h"

#include <QImage>

#include <atomic>
#include <memory>

namespace Quorpaint_ns {

// An image kept between paints; every change of its content counts, and from the second change
// on a warning says that users holding on to its old state may need to refresh.
class TQuorBitmap : public IQuorBitmap
{
public:
    TQuorBitmap();
    virtual ~TQuorBitmap();
    TQuorBitmap(const TQuorBitmap&) = delete;
    TQuorBitmap& operator=(const TQuorBitmap&) = delete;

    QImage* GetBitmap() override { return m_image.get(); }
    void FreeImage() override;
    void SetSize(int width, int height) override;
    void DrawTo(QPainter& target, int x, int y) override;
    void StretchTo(QPainter* target, int x, int y, int width, int height) override;
    void SetName(const QString& name) override { m_name = name; }

    void FreeImageIfAny();
    // The content was changed by a painter on GetBitmap(): the image's change notification.
    void Changed() { Handle_OnBitmapChanged(); }

    QString Name() const { return m_name; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int ChangeCount() const { return m_changes.load(); }

private:
    void InitImage();
    void Handle_OnBitmapChanged();

    std::unique_ptr<QImage> m_image;
    int m_width = 0;
    int m_height = 0;
    QString m_name;
    std::atomic<int> m_changes{0};
};

} // namespace Quorpaint_ns
