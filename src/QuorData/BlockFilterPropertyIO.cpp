// Property streaming of TBlockFilterBase: a data object that is a property
// manager streams its properties through the filter that streams its values.
#include "BlockFilterBase.h"
#include "CachedCast.h"
#include "DataCoreRevision.h"

#include "BlockObject.h"
#include "BlockValue.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "ItemIDConverter.h"
#include "QuorClass.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include <bit>
#include <type_traits>

namespace Bo_ns {

namespace {

using PD = TQuorPropertyData;

TBFName nameOf(const TBlockFilterBase::TPropertyParts& parts)
{
    return reinterpret_cast<const char16_t*>(parts.description->Name.utf16());
}

// A number as a value of the cell's type.
PD asType(quint16 type, quint32 n)
{
    switch (type) {
    case PD::VT_I2: return PD(short(n));
    case PD::VT_I4: return PD(int(n));
    case PD::VT_BOOL: return PD(n != 0);
    case PD::VT_I1: return PD(char(n));
    case PD::VT_UI1: return PD((unsigned char)(n));
    case PD::VT_UI2: return PD((unsigned short)(n));
    case PD::VT_UI4: return PD((unsigned int)(n));
    default: return PD();
    }
}

// Whether a conversion of old data applies to the storage kind and value type.
bool converts(quint8 kind, quint16 type)
{
    switch (kind) {
    case tstor::tsLocalStored:
        // Only numbers are converted: pointer bits of an object or the bytes
        // of a floating value are no ID.
        return PD::IsIntegralType(type);
    case tstor::tsBits8:
        return type == PD::VT_I1 || type == PD::VT_UI2;
    case tstor::tsBits16:
        return type == PD::VT_I2 || type == PD::VT_I1 || type == PD::VT_UI1 || type == PD::VT_UI2;
    case tstor::tsBits32:
        return type == PD::VT_I2 || type == PD::VT_I4 || type == PD::VT_I1 || type == PD::VT_UI1 ||
               type == PD::VT_UI2 || type == PD::VT_UI4;
    default:
        return false;
    }
}

// Streams a number of the given transfer type through a cell of another type.
template <class T, class Op>
qint16 transfer(TQuorPropertyData& cell, Op op)
{
    T v = T((unsigned int)(cell));
    const qint16 state = op(v);
    const quint16 type = cell.GetType();
    const quint16 flags = cell.GetFlags();
    // A narrow number read back is sign-extended only into a signed cell.
    const bool signedCell = type == PD::VT_I1 || type == PD::VT_I2 || type == PD::VT_I4;
    const quint32 n = signedCell ? quint32(qint64(v)) : quint32(std::make_unsigned_t<T>(v));
    cell = asType(type, n);
    cell.SetFlag(flags, true);
    return state;
}

} // namespace

qint16 TBlockFilterBase::DoIOProperties(IQuorPropertyManager* owner)
{
    if (!owner)
        return 0;
    qint16 state = 0;
    for (int i = 0; i < owner->GetPropertyCount(); ++i) {
        state = DoIOProperty(owner->GetPropertyAt(i));
        if (state != 0)
            break;
    }
    return state;
}

qint16 TBlockFilterBase::DoIOProperty(IQuorProperty* property)
{
    if (!property)
        return 0;
    if (IsServerRevision()) {
        // The server's revision names the property while it is visited.
        m_currentValueName = property->GetName();
        struct Clear
        {
            QString& name;
            ~Clear() { name.clear(); }
        } clear{m_currentValueName};
        const qint16 state = DoIOPropertyVisit(property);
        if (m_mode == bfmRead && (state == iosOk || state == iosEndOfBlock))
            NotifyPropertyRead(property);
        return state;
    }
    return DoIOPropertyVisit(property);
}

void TBlockFilterBase::NotifyPropertyRead(IQuorProperty* property)
{
    const tacc* access = property->GetDescription().Access;
    if (!access || !access->HasAfter())
        return;
    // A copy: the handler may drop the property, and its description with it.
    const tacc handlers(*access);
    handlers.CallAfter(property, TQuorPropertyData(), TQuorPropertyData(quint32(PartsOf(property).type)),
                       PropertyReadReason);
}

TBlockFilterBase::TPropertyParts TBlockFilterBase::PartsOf(IQuorProperty* property)
{
    const TQuorPropertyInfoTypesEx& description = property->GetDescription();
    TPropertyParts parts;
    parts.description = &description;
    if (const ttyp* type = description.Type) {
        parts.type = type->Type;
        parts.converter = type->Converter;
    }
    parts.storage = description.Storage;
    if (parts.storage)
        parts.kind = parts.storage->Kind;
    return parts;
}

qint16 TBlockFilterBase::DoIOPropertyVisit(IQuorProperty* property)
{
    // The description is asked for once: each look-up is a virtual call, and the descriptors
    // behind it are a cache miss per property on a large tree.
    const TPropertyParts parts = PartsOf(property);
    TQuorPropertyData& cell = property->GetCachedValue();
    switch (parts.kind) {
    case tstor::tsLocalStored:
        switch (parts.type) {
        case PD::VT_I2: case PD::VT_I4: case PD::VT_R4: case PD::VT_R8:
        case PD::VT_I1: case PD::VT_UI1: case PD::VT_UI2: case PD::VT_UI4:
            return DoIOPropertyValue(property, parts, cell);
        case PD::VT_USERDEFINED:
            return DoIOPropertyObject(property, parts, cell);
        default:
            return 0; // VT_BOOL among them
        }
    case tstor::tsBits8:
    case tstor::tsBits16:
    case tstor::tsBits32: {
        BeforeIOProperty(parts, cell);
        const tstor* storage = parts.storage;
        qint16 state = 0;
        // A member shared by several bit fields goes out with the first of them. Streaming a
        // number reaches no other cell, so the cell is entered before it is streamed.
        if (m_streamedCells && m_streamedCells->insert(storage->Address)) {
            const TBFName name = nameOf(parts);
            if (storage->Kind == tstor::tsBits8)
                state = DoIOUInt8(name, *static_cast<quint8*>(storage->Address));
            else if (storage->Kind == tstor::tsBits16)
                state = DoIOUInt16(name, *static_cast<quint16*>(storage->Address));
            else
                state = DoIOUInt32(name, *static_cast<quint32*>(storage->Address));
        }
        property->Reload();
        AfterIOProperty(property, cell);
        return state;
    }
    case tstor::tsObject:
        return DoIOPropertyObject(property, parts, cell);
    case tstor::tsLocal:
        BeforeIOProperty(parts, cell);
        property->Reload();
        AfterIOProperty(property, cell);
        return 0;
    default:
        return 0;
    }
}

qint16 TBlockFilterBase::DoIOPropertyValue(IQuorProperty* property, const TPropertyParts& parts,
                                           TQuorPropertyData& cell)
{
    BeforeIOProperty(parts, cell);
    qint16 state = 0;
    // Streaming a number reaches no other cell: entered first, in one probe of the set.
    if (m_streamedCells && m_streamedCells->insert(&cell)) {
        TItemIDConverter* converter = parts.converter;
        const quint8 w = converter ? converter->GetWidthCode(this, GetCurrentObject()) : 0;
        const TBFName name = nameOf(parts);
        auto i8 = [&](qint8& v) { return DoIOInt8(name, v); };
        auto i16 = [&](qint16& v) { return DoIOInt16(name, v); };
        auto i32 = [&](qint32& v) { return DoIOInt32(name, v); };
        auto u8 = [&](quint8& v) { return DoIOUInt8(name, v); };
        auto u16 = [&](quint16& v) { return DoIOUInt16(name, v); };
        auto u32 = [&](quint32& v) { return DoIOUInt32(name, v); };
        const quint16 type = cell.GetType();
        if (type == PD::VT_R4 || type == PD::VT_R8) {
            // A single-precision value keeps its bits in the low 32 bits.
            double v = type == PD::VT_R8 ? double(cell)
                                         : double(std::bit_cast<float>(quint32((unsigned int)(cell))));
            state = DoIODouble(name, v);
            const quint16 flags = cell.GetFlags();
            cell = type == PD::VT_R8 ? PD(v) : PD(float(v));
            cell.SetFlag(flags, true);
        } else if (w == iwcRemoved) {
            state = 0;
        } else {
            const bool isSignedCell = type == PD::VT_I1 || type == PD::VT_I2 || type == PD::VT_I4;
            switch (w) {
            case iwcByte:
                state = type == PD::VT_UI1 || type == PD::VT_UI2 ? transfer<quint8>(cell, u8)
                                                                 : transfer<qint8>(cell, i8);
                break;
            case iwcWord:
                state = type == PD::VT_UI1 || type == PD::VT_UI2 ? transfer<quint16>(cell, u16)
                                                                 : transfer<qint16>(cell, i16);
                break;
            case iwcDWord:
                state = isSignedCell ? transfer<qint32>(cell, i32) : transfer<quint32>(cell, u32);
                break;
            default:
                switch (type) {
                case PD::VT_I1: state = transfer<qint8>(cell, i8); break;
                case PD::VT_I2: state = transfer<qint16>(cell, i16); break;
                case PD::VT_I4: state = transfer<qint32>(cell, i32); break;
                case PD::VT_UI1: state = transfer<quint8>(cell, u8); break;
                case PD::VT_UI2: state = transfer<quint16>(cell, u16); break;
                default: state = transfer<quint32>(cell, u32); break;
                }
                break;
            }
        }
    }
    AfterIOProperty(property, cell);
    return state;
}

qint16 TBlockFilterBase::DoIOPropertyObject(IQuorProperty*, const TPropertyParts& parts,
                                            TQuorPropertyData& value)
{
    const quint8 kind = parts.kind;
    if (kind != tstor::tsLocalStored && kind != tstor::tsObject)
        return 0;
    IQuorClass* object = kind == tstor::tsObject ? parts.storage->Object : value.GetObject();
    const void* key = object;
    // Entered after streaming: an object may reach itself again through its own values.
    if (!object || !m_streamedCells || m_streamedCells->count(key))
        return 0;
    qint16 state = 0;
    const TBFName name = nameOf(parts);
    if (auto* blockValue = CachedCast<IBlockValue>(object)) {
        // The value's cell is looked up and entered here, not again by the value transfer.
        state = DoIOValue(name, blockValue, nullptr);
    } else if (auto* blockObject = CachedCast<IBlockObject>(object)) {
        IBlockObject* target = blockObject;
        state = DoIONamedBO(name, target, kind == tstor::tsObject ? blockObject->GetID() : 0);
    }
    m_streamedCells->insert(key);
    return state;
}

void TBlockFilterBase::BeforeIOProperty(const TPropertyParts& parts, TQuorPropertyData& cell)
{
    if (GetMode() != bfmWrite)
        return;
    ConvertCell(parts, cell);
}

void TBlockFilterBase::ConvertCell(const TPropertyParts& parts, TQuorPropertyData& cell)
{
    if (parts.converter && converts(parts.kind, cell.GetType())) {
        const quint16 flags = cell.GetFlags();
        cell = asType(cell.GetType(),
                      parts.converter->Convert(this, GetCurrentObject(), (unsigned int)(cell)));
        cell.SetFlag(flags, true);
    }
}

void TBlockFilterBase::AfterIOProperty(IQuorProperty* property, TQuorPropertyData& cell)
{
    if (GetMode() != bfmRead)
        return;
    const TPropertyParts parts = PartsOf(property);
    ConvertCell(parts, cell);
    const quint8 kind = parts.kind;
    if (cell.GetType() == PD::VT_USERDEFINED &&
        (kind == tstor::tsBits8 || kind == tstor::tsBits16 || kind == tstor::tsBits32))
        if (auto* blockValue = CachedCast<IBlockValue>(cell.GetObject()))
            blockValue->OnFilterPass(this);
}

} // namespace Bo_ns
