#pragma once
// The configuration fingerprint of one project object for the coverage view: the value texts of
// its searchable properties and the element counts of its object containers, run together into
// one text, and that text's CRC-32, which tells configuration variants apart. Beside it live the
// process-wide dump cache (one dump per object and rebuild) and the register of the distinct
// value texts seen per class and property. Main thread only; nothing here is locked.
#include "ListObject.h"

#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IQuorProperty;
}
namespace Krd_ns {
class IKRObject;
}

class TObjectValidationDump : public Bo_ns::TObjectsList
{
public:
    // The empty dump: no entries, no text, checksum 0.
    TObjectValidationDump();
    // The dump of a project object; none gives the empty dump. Adds the object's container counts
    // and value texts to the value register as it goes.
    explicit TObjectValidationDump(Krd_ns::IKRObject* object);
    TObjectValidationDump(const TObjectValidationDump& other) = default;
    TObjectValidationDump& operator=(const TObjectValidationDump& other) = default;
    ~TObjectValidationDump() = default;

    const QString& GetText() const { return FText; }
    quint32 GetChecksum() const { return FChecksum; }

    // The CRC-32 (as ZIP and PNG compute it) of the text's UTF-16 little-endian bytes; 0 for "".
    static quint32 Checksum(const QString& text);
    // The class name the dump and the register go by: the block object's, without namespace.
    static QString ClassNameOf(Krd_ns::IKRObject* object);

    // The dump cache: the object's dump or none; get-or-insert (an empty dump when new); the
    // object's dump, built and stored when absent; clear.
    static TObjectValidationDump* FindCached(const Krd_ns::IKRObject* object);
    static TObjectValidationDump& GetCached(const Krd_ns::IKRObject* object);
    static const TObjectValidationDump& CachedDump(Krd_ns::IKRObject* object);
    static void ClearCache();

    // The value register: the distinct value texts under "class:member" (inserted empty when
    // new); clear.
    static Bo_ns::TObjectsList& GetRegisteredValues(const QString& key);
    static void ClearValueRegister();

private:
    QString FText;
    quint32 FChecksum = 0;
};

// The value text of one property of the object; empty when the property takes no part.
QString GetValidationValueText(Krd_ns::IKRObject* object, Bo_ns::IQuorProperty* property);
// How many different value texts the property can produce; 0 without a rule. 64 bits: a full
// 32-bit range has 2^32 values, which a 32-bit count would wrap to 0.
qint64 GetPossibleValueCount(Krd_ns::IKRObject* object, Bo_ns::IQuorProperty* property);

// The names the reference value texts are made of, with their fallbacks past the tables' ends.
QString ValidationAudioTypeText(quint32 type);
QString ValidationAudioFormatText(quint32 format);
QString ValidationLogicKindText(quint32 kind);
QString ValidationFlankText(quint32 flank);
QString ValidationPotTypeText(quint32 type);
