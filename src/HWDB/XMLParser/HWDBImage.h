#pragma once
// The content of a database file: the active data set's ID, the data sets
// and the language string lists. Files are read into an image and taken over
// by the database only when the whole file was read, so a broken file leaves
// the loaded database as it was; writing lends the database's entries to an
// image for the time of the write.
//
// Threads: main thread.
#include "HWDBObjectVector.h"
#include "HWInfoObject.h"

namespace Hwinfo_ns {

class THWDBImage : public THWInfo
{
public:
    THWDBImage();
    ~THWDBImage() override;

    QString GetLabel() override { return QStringLiteral("HW Info database"); }
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    quint32 ActiveRoot = 0;
    THWDBObjectVector& DataSets() { return m_dataSets; }
    THWDBObjectVector& StringLists() { return m_stringLists; }

    // Moves every element of `from` to the end of `to`, keeping their order.
    static void MoveElements(THWDBObjectVector& from, THWDBObjectVector& to);

private:
    THWDBObjectVector m_dataSets;
    THWDBObjectVector m_stringLists;
};

} // namespace Hwinfo_ns
