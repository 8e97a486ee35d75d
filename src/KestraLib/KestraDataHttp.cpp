/*
 * Builds the request and result blocks of the HTTP command out of named properties. Each
 * constructor declares its properties with a type and a length limit, the accessors reach them by
 * name, and DoIOObject hands the whole set to the filter. Declaring a property is therefore what
 * makes it part of the stream.
 */
#include "KestraDataHttp.h"

#include "BVarString2.h"
#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Kestralib_ns {

using namespace Bo_ns;

namespace {

using PD = TQuorPropertyData;

// A string property type: default text, maximum length, options.
ttyp *Utf8String(unsigned int maxLength, bool bigSize)
{
    const unsigned int options = vsoUTF8 | (bigSize ? vsoBigSize : 0u);
    return new ttyp_u(&TBVarString2::ClassID, TQuorVarParam(PD(QString()), PD(maxLength), PD(options)));
}

// Created on first use and then shared by the blocks that declare a property with it, so no block
// may delete it. Body is likewise used for both the request body and the result data.
ttyp *Uri() { static ttyp *t = Utf8String(4096, true); return t; }
ttyp *Body() { static ttyp *t = Utf8String(32767, true); return t; }
ttyp *Cmd() { static ttyp *t = Utf8String(255, false); return t; }

void Declare(TQuorPropertyManager &manager, const QString &name, ttyp *type)
{
    TQuorPropertyInfoTypesEx description(name, *type, tstorLocalStored(), taccDirect(), tpresDefault());
    manager.CreateProperty(description, 0, true);
}

} // namespace

TKestraDataBlock::TKestraDataBlock() : TBlockObject(nullptr), TQuorPropertyManager(nullptr) {}

qint16 TKestraDataBlock::DoIOObject(TBlockFilter *filter)
{
    return filter->DoIOProperties(this);
}

QString TKestraDataBlock::GetText(const QString &name, const QString &fallback)
{
    return GetPropertyText(name, nullptr, fallback);
}

bool TKestraDataBlock::SetText(const QString &name, const QString &text)
{
    // The property call reports failure as a negative number, which becomes false here; SetNumber
    // does the same.
    return SetPropText(name, text) >= 0;
}

bool TKestraDataBlock::SetNumber(const QString &name, uint32_t value)
{
    return SetPropUInt32(name, value) >= 0;
}

uint32_t TKestraDataBlock::GetNumber(const QString &name)
{
    return GetPropUInt32(name);
}

bool TKestraDataBlock::ToVariant(QVariant &variant)
{
    return TBlockObject::ToVariant(variant, nullptr);
}

bool TKestraDataBlock::FromVariant(QVariant &variant)
{
    // Only a byte array can hold the block stream, so other content is cleared and refused before
    // any property is touched.
    if (variant.metaType().id() != QMetaType::QByteArray) {
        variant.clear();
        return false;
    }
    return TBlockObject::FromVariant(variant, nullptr);
}

TKestraDataHttpReq::TKestraDataHttpReq()
{
    // These names are the keys for GetText and SetText, so a changed spelling must be changed at
    // the callers too.
    Declare(*this, QStringLiteral("HttpUri"), Uri());
    Declare(*this, QStringLiteral("HttpBody"), Body());
    Declare(*this, QStringLiteral("HttpCmd"), Cmd());
}

TKestraDataHttpRes::TKestraDataHttpRes()
{
    Declare(*this, QStringLiteral("HttpReqUri"), Uri());
    Declare(*this, QStringLiteral("HttpReqCmd"), Cmd());
    // The only numeric property of the result, meant for SetNumber and GetNumber.
    Declare(*this, QStringLiteral("HttpResCode"), ttypUInt32());
    Declare(*this, QStringLiteral("HttpResData"), Body());
}

} // namespace Kestralib_ns
