#pragma once
// Objects of the hardware-database tests: a unit with number, text, read-only
// and bit-field properties, and a fixture that starts the data core with the
// database classes registered.
#include "HWDBObjectVector.h"
#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWInfoObject.h"
#include "HWStringList.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorClassID.h"
#include "QuorClassInfo.h"
#include "ListObject.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace hwtest {

using namespace Bo_ns;
using namespace Hwinfo_ns;

// A class of the database with its class ID as stored files name it.
struct TPinnedClass
{
    const char* text;
    const TQuorClassID& id;
};

// Checks each class ID's text and has the class registry make the class; answers the objects in
// the rows' order (null where none was made) for the caller's own checks.
inline std::vector<std::unique_ptr<IQuorClass>> CreatePinnedClasses(std::initializer_list<TPinnedClass> rows)
{
    std::vector<std::unique_ptr<IQuorClass>> made;
    for (const TPinnedClass& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ClassIDText(&row.id), QString::fromLatin1(row.text));
        TQuorClassInfo* info = nullptr;
        made.emplace_back(GetQuorClassBroker()->CreateObject(&row.id, nullptr, info));
        EXPECT_TRUE(made.back()) << row.text;
    }
    return made;
}

// The same, for classes that must be entries of the database.
inline void ExpectPinnedEntries(std::initializer_list<TPinnedClass> rows)
{
    for (const auto& object : CreatePinnedClasses(rows))
        EXPECT_TRUE(dynamic_cast<THWInfo*>(object.get()));
}

class THWTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitQuorData();
        RegisterHWInfoClasses();
    }
    void TearDown() override
    {
        UnregisterHWInfoClasses();
        DeinitQuorData();
    }
};

// A database object with properties Gain, Neg, Ref, Mode, Count, Face
// (numbers), Label (text), Locked (read-only) and Bits (3 bits), and a list
// "Modes" of further units.
class TTestUnit : public THWInfo
{
public:
    explicit TTestUnit(IBlockObject* parent, quint32 id = 0, const char16_t* elemName = u"Unit")
        : THWInfo(parent), Modes(&EmptyClassID, this, 2, u"Modes")
    {
        SetOptions(boUniqueNames);
        SetElemName(elemName);
        if (id)
            SetID(id, sidNormal);
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("Gain"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Neg"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Ref"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Mode"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Count"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Face"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Label"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Locked"), ttypInt32(), tstorLocal(),
             tacc(taccfct::Bind(this, &TTestUnit::GetLocked), taccfct()), tpresDefault()},
            {QStringLiteral("Bits"), *ttypBits3(), tstor(&bits, 0, 3), taccDirect(), tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }

    bool GetLocked(TQuorPropertyData& value, const TQuorVarParam&)
    {
        value = 7;
        return true;
    }

    quint8 bits = 0;
    THWDBObjectVector Modes;
};

// A test with a database of its own, for entries that look names up in it.
class THWDBTest : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        db = std::make_unique<THWInfoDBImpl>();
    }
    void TearDown() override
    {
        db.reset();
        THWTest::TearDown();
    }
    std::unique_ptr<THWInfoDBImpl> db;
};

// The database's English string list ("Plemora_EN"); null when it has none.
inline THWStringList* EnglishStrings(THWInfoDBImpl& db)
{
    for (quint32 i = 0; i < db.StringLists().Size(); ++i)
        if (auto* list = dynamic_cast<THWStringList*>(db.StringLists().At(i)))
            if (list->GetLangString() == u"Plemora_EN")
                return list;
    return nullptr;
}

// The database's messages, one text each (each message ends its line).
inline QStringList ImportMessages(THWInfoDBImpl& db)
{
    TObjectsList list;
    db.GetMessages(&list);
    QStringList texts;
    for (const TListObject& entry : list)
        texts << entry.Caption().chopped(1);
    return texts;
}

// A test that imports files from an xml folder of its own into a new data set of its database.
class THWImportTest : public THWDBTest
{
protected:
    void SetUp() override
    {
        THWDBTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("xml"));
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        ASSERT_NE(root, nullptr);
    }
    void WriteFile(const QString& name, const QString& text)
    {
        QFile file(dir.path() + QStringLiteral("/xml/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QStringList Messages() { return ImportMessages(*db); }

    QTemporaryDir dir;
    THWInfoRoot* root = nullptr;
};

// One object through the binary32 or XML filter with the given flags.
inline QByteArray WriteEntry(IBlockObject* object, bool xml, quint16 flags)
{
    TQuorMemoryStream stream;
    stream.open(QIODevice::ReadWrite);
    const qint16 state = xml ? TXMLFilter(&stream, flags, &g_HWDBVersion).Write(u"HWI", object)
                             : TBinaryFilter32(&stream, flags, &g_HWDBVersion).Write(u"HWI", object);
    EXPECT_LE(state, 0);
    return stream.ToByteArray();
}

inline void ReadEntry(IBlockObject* object, const QByteArray& bytes, bool xml, quint16 flags)
{
    TQuorMemoryStream stream;
    stream.open(QIODevice::ReadWrite);
    stream.write(bytes);
    stream.seek(0);
    const qint16 state = xml ? TXMLFilter(&stream, flags, &g_HWDBVersion).Read(u"HWI", object)
                             : TBinaryFilter32(&stream, flags, &g_HWDBVersion).Read(u"HWI", object);
    EXPECT_LE(state, 0);
}

} // namespace hwtest
