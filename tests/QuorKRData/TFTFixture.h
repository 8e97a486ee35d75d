#pragma once
// A network device of the seed database with its TFT scheme, the TFT lists
// loaded into the project, and helpers that add views and controls.
#include "IOUnitFixture.h"

#include "GlobalIDProvider.h"
#include "ITFTScheme.h"
#include "KRObjectVec.h"
#include "NetDevice.h"
#include "TFTControl.h"
#include "TFTListEntry.h"
#include "TFTScheme.h"
#include "TFTView.h"

#include "BlockFilter.h"
#include "BlockFilterXML.h"

#include <QBuffer>

namespace krtest {

class TFTTest : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        // The project was made before the database: its lists are read again.
        project->GetGlobalIDProvider()->ReloadProviders();
        scheme = dynamic_cast<Krd_ns::TTFTScheme*>(device->GetTFTScheme());
        ASSERT_NE(scheme, nullptr);
    }

    Krd_ns::TTFTView* NewView(quint32 viewType)
    {
        auto* view = dynamic_cast<Krd_ns::TTFTView*>(scheme->AddView());
        if (view)
            view->SetPropUInt32(QStringLiteral("viewtype"), viewType);
        return view;
    }
    static Krd_ns::TTFTControl* NewControl(Krd_ns::TTFTView* view, quint16 kind, Krd_ns::TTFTRect rect)
    {
        return dynamic_cast<Krd_ns::TTFTControl*>(view->AddControl(kind, rect, nullptr));
    }
    // The list entry of the value, to change an attribute for a test.
    Krd_ns::IKRObject* Entry(const char* type, quint32 value)
    {
        return Krd_ns::FindTFTListEntry(device, QString::fromLatin1(type), value);
    }

    // An object written in the XML block format under the tag "TFT" into the stream, and the
    // text of what was written (the format may write UTF-16).
    struct TXMLText
    {
        QString Text;
        bool Wide = false;
    };
    static TXMLText WriteXML(Bo_ns::IBlockObject* object, QBuffer& stream)
    {
        stream.open(QIODevice::ReadWrite);
        {
            Bo_ns::TXMLFilter writer(&stream, Bo_ns::bffNoStreamHeader, nullptr);
            EXPECT_LT(writer.Write(u"TFT", object), Bo_ns::iosError);
        }
        const QByteArray bytes = stream.data();
        const bool wide = bytes.contains(QByteArray("<\0", 2));
        return {wide ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                     : QString::fromUtf8(bytes),
                wide};
    }

    Krd_ns::TTFTScheme* scheme = nullptr;
};

} // namespace krtest
