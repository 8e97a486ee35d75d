#pragma once
// The picture editors' tests: pictures added to the seed project's files, a reference to a
// project picture and a block stream holding a picture on the fonts.
#include "ValueEditorTestSupport.h"

#include "TQuorEdit_PictureSelect.h"

#include "ExtraData.h"
#include "KRFileManager.h"
#include "KRFileRessourceInfo.h"
#include "KRProject.h"

#include "BlockStream.h"
#include "ItemIDRefBase.h"

#include <QBuffer>
#include <QPainter>

#include <cstring>

namespace edtest {

// The picture as a PNG file.
inline QByteArray PNGFile(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// A picture of the size in one colour, as a PNG file.
inline QByteArray PNGFile(int width, int height, QColor color, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(color);
    return PNGFile(image);
}

class PictureEditorTest : public ValueEditorTest
{
protected:
    void SetUp() override
    {
        ValueEditorTest::SetUp();
        files = dynamic_cast<Krd_ns::TKRFileManager*>(project->GetExtraData()->GetFileManager());
        ASSERT_NE(files, nullptr);
        provider.itemRegister = project->AsIR();
    }
    Krd_ns::TKRFileRessourceInfo* AddFile(const QString& name, const QByteArray& bytes)
    {
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        Krd_ns::TKRFileRessourceInfo* item = nullptr;
        EXPECT_TRUE(files->AddFileFromStream(&stream, name, &item));
        return item;
    }
    // A reference to a project picture on the first fonts.
    void AddPictureProperty(std::initializer_list<uint32_t> indices)
    {
        using namespace Bo_ns;
        for (uint32_t i : indices) {
            TQuorPropertyInfoTypesEx description(QStringLiteral("Picture"),
                                                 ttyp(QStringLiteral("KR5_RES_PICTURE"),
                                                      dynamic_cast<IBlockObject*>(Font(i)), TQuorVarParam()),
                                                 *tstorLocalStored(), *taccDirect(), tpresDefault());
            ASSERT_NE(Font(i)->CreateProperty(description, FIXED_PROP_GROUP), nullptr);
        }
    }
    Bo_ns::TItemIDRefBase* Picture(uint32_t font)
    {
        return dynamic_cast<Bo_ns::TItemIDRefBase*>(Font(font)->GetPropObject(QStringLiteral("Picture"), true));
    }
    // A block stream on the font holding the bytes.
    void SetImage(uint32_t font, const QByteArray& bytes)
    {
        using namespace Bo_ns;
        if (!Font(font)->HasProperty(QStringLiteral("Image"), true)) {
            TQuorPropertyInfoTypesEx description(QStringLiteral("Image"), ttyp(&BlockStreamClassID, TQuorVarParam()),
                                                 *tstorLocalStored(), *taccDirect(), tpresDefault());
            ASSERT_NE(Font(font)->CreateProperty(description, FIXED_PROP_GROUP), nullptr);
        }
        auto* stream = dynamic_cast<TBlockStream*>(Font(font)->GetPropObject(QStringLiteral("Image"), true));
        ASSERT_NE(stream, nullptr);
        stream->GetStream()->SetSize(bytes.size());
        std::memcpy(stream->GetStream()->Memory(), bytes.constData(), size_t(bytes.size()));
    }
    // The entry of the index drawn on a canvas of the list's width and the entry's height.
    QImage Drawn(TQuorEdit_PictureSelect* editor, int index, bool selected = false)
    {
        QImage canvas(150, editor->GetItemHeight(), QImage::Format_ARGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        editor->OnDrawItem(painter, index, canvas.rect(), selected);
        return canvas;
    }

    Krd_ns::TKRFileManager* files = nullptr;
};

} // namespace edtest
