#pragma once
// The four stream forms a project object is written in and read back from:
// binary, 32-bit binary, big binary and XML, each made over a stream.
#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "NetDevice.h"
#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace krtest {

struct TStreamForm
{
    const char* form;
    std::function<std::unique_ptr<Bo_ns::TBlockFilter>(QIODevice*)> make;
};

inline const TStreamForm StreamForms[] = {
    {"binary", [](QIODevice* s) { return std::make_unique<Bo_ns::TBinaryFilter>(s, 0, &Krd_ns::ProjectFileVersion()); }},
    {"32-bit binary",
     [](QIODevice* s) { return std::make_unique<Bo_ns::TBinaryFilter32>(s, 0, &Krd_ns::ProjectFileVersion()); }},
    {"big binary",
     [](QIODevice* s) { return std::make_unique<Bo_ns::TBigBinaryFilter>(s, 0, &Krd_ns::ProjectFileVersion()); }},
    {"XML", [](QIODevice* s) { return std::make_unique<Bo_ns::TXMLFilter>(s, Bo_ns::bffNoStreamHeader, nullptr); }},
};

// The object (a project, or one object of it) written in the form into memory under the file ID
// and read back into the other one.
template <class Object, class Other>
void WriteAndReadBack(const TStreamForm& form, Object* object, Other* other, Bo_ns::TBFName fileID = u"PRJ")
{
    TQuorMemoryStream stream(1 << 20);
    {
        auto writer = form.make(&stream);
        ASSERT_LT(writer->Write(fileID, object), Bo_ns::iosError);
    }
    stream.seek(0);
    auto reader = form.make(&stream);
    ASSERT_LT(reader->Read(fileID, other), Bo_ns::iosError);
}

// A new network device of the project under the id, as the project's reader makes one before it
// reads a device's data into it; null when the list makes none.
inline Krd_ns::TNetDevice* NewReadDevice(Krd_ns::TKRProject& project, quint32 id)
{
    auto* device = dynamic_cast<Krd_ns::TNetDevice*>(project.GetNetDevices()->NewElement());
    if (!device)
        return nullptr;
    device->SetID(id, Bo_ns::sidQuiet);
    project.GetNetDevices()->InsertElem(Bo_ns::BO_END_POS, device, false);
    return device;
}

// The device written in each stream form and read back into a new device of another project;
// the check looks at each read device (its fatal failures end the round).
template <class Device, class Check>
void ForEachFormReadBack(Device* device, Check check)
{
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        Krd_ns::TKRProject other(nullptr, 0, nullptr);
        Krd_ns::TNetDevice* read = NewReadDevice(other, 64);
        ASSERT_NE(read, nullptr);
        WriteAndReadBack(c, device, read, u"DEV");
        if (::testing::Test::HasFatalFailure())
            return;
        check(read);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// The object written into memory by the 32-bit binary form as of the version and read into the
// other one by that form as of the reading version; what the reader took is the test's to check.
template <class Object, class Other>
void WriteAsAndRead(Object* object, Other* other, Bo_ns::TBFName fileID,
                    const Bo_ns::TBlockFilterVersion& written,
                    const Bo_ns::TBlockFilterVersion& reading = Krd_ns::ProjectFileVersion())
{
    TQuorMemoryStream stream(16384);
    {
        Bo_ns::TBinaryFilter32 writer(&stream, quint16(Bo_ns::bffNoCompression), &written);
        ASSERT_LT(writer.Write(fileID, object), Bo_ns::iosError);
    }
    stream.seek(0);
    Bo_ns::TBinaryFilter32 reader(&stream, quint16(Bo_ns::bffNoCompression), &reading);
    reader.Read(fileID, other);
}

// Data older than the program's lowest file version: written as of the file version by a program
// that said it could be read from the lowest on, and read by a program that still takes it.
struct TOldDataVersions
{
    Bo_ns::TBlockFilterVersion written;
    Bo_ns::TBlockFilterVersion reading;
};

inline TOldDataVersions OldDataVersions(quint32 fileVersion, quint32 lowest = 0x07000000)
{
    TOldDataVersions versions{Krd_ns::ProjectFileVersion(), Krd_ns::ProjectFileVersion()};
    versions.written.FileVersion = fileVersion;
    versions.written.LowestSoftwareVersion = lowest;
    versions.reading.LowestFileVersion = lowest;
    return versions;
}

} // namespace krtest
