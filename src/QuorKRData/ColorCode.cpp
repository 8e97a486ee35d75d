/*
 * Implements a colour of a palette, where the same colour ID may occur in several palettes. The
 * RGB value belongs to each object, while label, options and export name are shared: their
 * accessors go to the master, the colour with the same ID in palette 0. Loading and saving follow
 * the same split. User colours of palette 0 get a generated export name when they are created,
 * read or about to be written without one. The ID provider is created with the object, activated
 * after loading and released before deletion.
 */
#include "ColorCode.h"
#include "CachedCast.h"

#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "IDSchemes.h"
#include "IKRProject.h"

#include "IHWInfoDB.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "IQuorApp.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include "Crc32.h"
#include "WideFormat.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The IDs skip 11 to 14, so ID 15 stands at index 10: a row has to be found by comparing IDs, not
// by using the ID as an index. The colours are ARGB with full alpha.
constexpr TColorCode::TBuiltIn BuiltIns[TColorCode::BuiltInCount] = {
    {1, "Yellow", 0xFFFFD900, true},           {2, "Red", 0xFFFF3F3F, true},
    {3, "Orange", 0xFFFF8000, false},          {4, "Green", 0xFF00FF00, true},
    {5, "Blue", 0xFF3080FF, true},             {6, "Silver", 0xFFC0C8D0, false},
    {7, "Gray", 0xFF809191, false},            {8, "Black", 0xFF000000, false},
    {9, "Cyan", 0xFF00FFFF, false},            {10, "Magenta", 0xFFFF0080, false},
    {15, "White", 0xFFFFFFFF, true},           {16, "TFTBackground", 0xFFC9D0D4, false},
    {17, "TFTMain", 0xFF5C646D, false},        {18, "TFTOVLBack", 0xFFC9D0D4, false},
    {19, "TFTOVLBanner", 0xFFAFB2B2, false},   {20, "TFTOVLText", 0xFF5C646D, false},
    {21, "TFTDisabledElem", 0xFF6D757E, false}, {22, "TFTReserved", 0xFF000000, false},
    {23, "TFTMagenta", 0xFFBD0096, false},     {24, "TFTRed", 0xFFB52423, false},
    {25, "TFTOrange", 0xFFFF8714, false},      {26, "TFTYellow", 0xFFE5C239, false},
    {27, "TFTGreen", 0xFF2F9A31, false},       {28, "TFTDarkBlue", 0xFF144684, false},
    {29, "TFTLightBlue", 0xFF1F8ECC, false},   {30, "TFTDarkGray", 0xFF6D757E, false},
    {31, "TFTLightGray", 0xFFEEF1F2, false},
};

// Hashes the text as bytes, two for each code unit: "A" goes in as 0x41 0x00. Splitting the units
// by hand keeps the result independent of the host's byte order.
quint32 TextCRC(const QString& text)
{
    // The UTF-16 code units in the platform's (little-endian) order.
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return Crc32Buffer(bytes.constData(), size_t(bytes.size()));
}

} // namespace

const TColorCode::TBuiltIn (&TColorCode::BuiltInColors())[TColorCode::BuiltInCount]
{
    return BuiltIns;
}

const TColorCode::TBuiltIn* TColorCode::FindBuiltIn(quint32 id)
{
    for (const TBuiltIn& row : BuiltIns) {
        if (row.ID == id)
            return &row;
    }
    return nullptr;
}

const TObjectIDSchema* TColorCode::Schema()
{
    // Looked up on the first call and kept for the whole process.
    static const TObjectIDSchema* schema = FindIDSchema(34, QStringLiteral("Color Code"));
    return schema;
}

TColorCode::TColorCode(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("CLASS_KR5_COLORCODE"), false, 0),
      m_exportID(static_cast<IBlockObject*>(this), LabelMaxLength, QString(), 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // Turns a member function into a property accessor bound to this object; despite its name it
    // serves the setters too.
    auto getter = [this](bool (TColorCode::*method)(TQuorPropertyData&, const TQuorVarParam&)) {
        return taccfct::Bind(this, method);
    };
    // The event on "RGBValue" drops the painted swatch, so the next GetColorBitmap paints the new
    // colour. Where a default taccfct() stands in second place, the property has no setter bound
    // here.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("RGBValue"), ttypUInt32(), tstor(&m_rgb, 0, 32),
         tacc(TPropEventFn(),
              [this](IQuorProperty*, const TQuorPropertyData&, const TQuorPropertyData&, int) { m_swatch.reset(); }),
         tpresDefault()},
        {QStringLiteral("Label"), *ttypString127(), tstorLocal(),
         tacc(getter(&TColorCode::GetLabelProp), getter(&TColorCode::SetLabelProp)), tpresDefault()},
        {QStringLiteral("IsFixName"), *ttypBool(), tstorLocal(), tacc(getter(&TColorCode::GetFixNameProp), taccfct()),
         tpresDefault()},
        {QStringLiteral("IsFixColor"), *ttypBool(), tstorLocal(),
         tacc(getter(&TColorCode::GetFixColorProp), taccfct()), tpresDefault()},
        {QStringLiteral("QuorMode"), *ttypBool(), tstorLocal(), tacc(getter(&TColorCode::GetQuorModeProp), taccfct()),
         tpresDefault()},
        {QStringLiteral("options"), ttypUInt32(), tstor(&m_options, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("Preferred"), *ttypBool(), tstorLocal(),
         tacc(getter(&TColorCode::GetPreferredProp), getter(&TColorCode::SetPreferredProp)), tpresDefault()},
        {QStringLiteral("ExportID"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_exportID)), taccDirect(), tpresDefault()},
        {QStringLiteral("FunctionTag"), *ttypString127(), tstorLocal(),
         tacc(getter(&TColorCode::GetFunctionTagProp), getter(&TColorCode::SetFunctionTagProp)), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);

    // Colour codes of one palette are scoped by the palette, so that references
    // resolve in the active palette only.
    auto* palette = dynamic_cast<TColorPalette*>(parent ? parent->GetParent() : nullptr);
    // The parent is the list of colours and the list's parent is the palette. Outside a palette
    // the scope stays null.
    IItemIDProvider* scope = palette ? palette->GetItemIDProvider() : nullptr;
    IKRProject* project = GetProject();
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    m_provider = std::make_unique<TItemIDProvider>(this, scope, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
}

TColorCode::~TColorCode()
{
    // The provider was given a pointer to this object, so it is destroyed before anything else
    // here.
    m_provider.reset();
}

IItemIDProvider* TColorCode::GetItemIDProvider()
{
    return m_provider.get();
}

IColorPalette* TColorCode::GetPalette() const
{
    IBlockObject* vector = GetParent();
    return vector ? CachedCast<IColorPalette>(vector->GetParent()) : nullptr;
}

bool TColorCode::IsInDefaultPalette() const
{
    auto* palette = dynamic_cast<TColorPalette*>(GetPalette());
    return palette && palette->GetPaletteID() == 0;
}

// Finds the object that holds the shared data: colour 20 of palette 3 leads to colour 20 of
// palette 0. A colour already in palette 0, or one with no such palette to be found, is its own
// master. The result is null when palette 0 exists but has no colour of this ID, so callers must
// check it.
TColorCode* TColorCode::GetMasterColorCode() const
{
    auto* palette = dynamic_cast<TColorPalette*>(GetPalette());
    IBlockObject* listObject = palette ? palette->GetParent() : nullptr;
    auto* palettes = dynamic_cast<TColorPalettes*>(listObject);
    TColorPalette* master = palettes ? palettes->FindPaletteByID(0) : nullptr;
    auto* self = const_cast<TColorCode*>(this);
    if (!master || master == palette || master->GetPaletteID() != 0)
        return self;
    return master->GetColorCode(GetID());
}

bool TColorCode::IsFixName() const
{
    IColorPalette* palette = GetPalette();
    return palette && palette->IsBuiltInColor(GetID());
}

bool TColorCode::IsFixColor() const
{
    const quint32 id = GetID();
    // IDs below 16 are fixed in any palette. From 16 up to, but not including, FirstUserColor they
    // are fixed in palette 0 only, so other palettes can give them a different colour.
    return id < 16 || (id < FirstUserColor && IsInDefaultPalette());
}

bool TColorCode::SetRGBValue(quint32 argb)
{
    // Goes through the property rather than the member, so that the property's event can drop the
    // swatch. A negative result counts as failure.
    return SetPropUInt32(QStringLiteral("RGBValue"), argb) >= 0;
}

// An empty optional means that palette 0 lacks this colour, which differs from a colour that is
// there but not preferred.
std::optional<bool> TColorCode::GetPreferred() const
{
    const TColorCode* master = GetMasterColorCode();
    if (!master)
        return std::nullopt;
    return (master->m_options & OptionPreferred) != 0;
}

bool TColorCode::SetPreferred(bool preferred)
{
    TColorCode* master = GetMasterColorCode();
    if (!master)
        return false;
    // Changes the one bit and keeps the other options. The result is stored on the master, so it
    // shows in each palette that has this colour.
    const quint32 options = preferred ? master->m_options | OptionPreferred : master->m_options & ~OptionPreferred;
    master->SetPropUInt32(QStringLiteral("options"), options);
    return true;
}

// The function tag is the master's export name; the export name of a colour in another palette is
// not consulted.
std::optional<QString> TColorCode::GetFunctionTag() const
{
    const TColorCode* master = GetMasterColorCode();
    if (!master)
        return std::nullopt;
    return master->GetExportID();
}

bool TColorCode::SetFunctionTag(const QString& text)
{
    TColorCode* master = GetMasterColorCode();
    if (!master)
        return false;
    master->SetExportID(text);
    return true;
}

TBVarString2* TColorCode::GetLabelValue()
{
    TColorCode* master = GetMasterColorCode();
    // Naming the base class bypasses this override, which would search for the master again. When
    // palette 0 lacks the colour, its own label is used, so the caller still gets a label value.
    return master && master != this ? master->TKRObject::GetLabelValue() : TKRObject::GetLabelValue();
}

QString TColorCode::GetLabel() const
{
    return const_cast<TColorCode*>(this)->GetLabelValue()->GetTextRef();
}

bool TColorCode::SetLabel(const QString& text)
{
    // No undo step: the palette editors record their own.
    return GetLabelValue()->SetText(text);
}

const TColorSwatch& TColorCode::GetColorBitmap()
{
    // Painted on first use and kept. The returned reference holds only until a colour change or a
    // load drops the swatch.
    if (!m_swatch)
        m_swatch = TColorSwatch::Paint(m_rgb);
    return *m_swatch;
}

// With a function tag the hash depends on the tag alone, so recolouring leaves it as it was and
// the same ID hashes alike across palettes. Without one, the decimal text of the colour is hashed:
// 0xFF000000 goes in as "4278190080".
quint32 TColorCode::GetColorHash()
{
    const std::optional<QString> tag = GetFunctionTag();
    if (tag && !tag->isEmpty())
        return TextCRC(*tag);
    return TextCRC(QString::number(m_rgb));
}

bool TColorCode::NeedsExportName() const
{
    // Colours of other palettes are left out because their tag comes from the master, and built-in
    // IDs because they lie below FirstUserColor.
    return IsInDefaultPalette() && GetID() >= FirstUserColor && GetExportID().isEmpty();
}

void TColorCode::GenerateExportName()
{
    IKRProject* project = GetProject();
    IKRObject* root = project ? dynamic_cast<IKRObject*>(project) : nullptr;
    const QString projectID =
        root ? root->AsPropertyManager()->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()) : QString();
    // The name is made from the project's ID, the type name and the colour's ID, so the ID must be
    // final by now. Without a project the first part is empty. The result is stored on the master.
    SetFunctionTag(platform::WideFormat::sprintf(ExportNameFormat, projectID, GetTypeName(), GetID()));
}

qint16 TColorCode::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    // The block is handled through a filter variable of its own; the caller's filter stays at hand
    // for the mode check after the block is closed.
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    if (IQuorProperty* rgb = FindProperty(QStringLiteral("RGBValue"), false))
        values->DoIOProperty(rgb);
    if (IsInDefaultPalette()) {
        // The label, options and export name live on the master only.
        values->DoIOValue(u"ObjectLabel", TKRObject::GetLabelValue());
        values->DoIOUInt32(u"Options", m_options);
        values->DoIOValue(u"ExportID", &m_exportID);
    }
    EndIOBlock(values);
    if (filter->GetMode() == bfmRead) {
        // The load may have changed the colour, so the old swatch must not survive it. A user
        // colour stored without an export name gets one at once.
        m_swatch.reset();
        if (NeedsExportName())
            GenerateExportName();
    }
    return state;
}

void TColorCode::BeforeIO(TBlockFilter* filter)
{
    TKRXMLObject::BeforeIO(filter);
    // Done ahead of the write, so that the new name is already part of what DoIOObject puts out.
    if (filter->GetMode() == bfmWrite && NeedsExportName())
        GenerateExportName();
}

void TColorCode::InitNew()
{
    TKRXMLObject::InitNew();
    // The ID comes first: the test against FirstUserColor and the generated name both use it.
    m_provider->AssignNewID();
    const std::optional<QString> tag = GetFunctionTag();
    // A missing tag, unlike an empty one, means there is no master to store a name on, so nothing
    // is generated.
    if (tag && tag->isEmpty() && GetID() >= FirstUserColor)
        GenerateExportName();
}

void TColorCode::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    m_provider->Activate();
}

void TColorCode::BeforeDelete()
{
    // The ID is given up while the object is still complete, before the base class begins its part
    // of the deletion.
    m_provider->Release();
    TKRXMLObject::BeforeDelete();
}

// ---- property access ------------------------------------------------------------

bool TColorCode::GetLabelProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    value = TQuorPropertyData(GetLabel());
    return true;
}

bool TColorCode::SetLabelProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    // The text lands on the master's label, so renaming a colour in one palette renames it in the
    // others that share its ID.
    return SetLabel(value.AsText());
}

bool TColorCode::GetFixNameProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    value = TQuorPropertyData(IsFixName());
    return true;
}

bool TColorCode::GetFixColorProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    value = TQuorPropertyData(IsFixColor());
    return true;
}

bool TColorCode::GetQuorModeProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // Without an application object the property reads as false.
    value = TQuorPropertyData(app && app->GetQuorMode() > 0);
    return true;
}

bool TColorCode::GetPreferredProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    const std::optional<bool> preferred = GetPreferred();
    // Returning false leaves the value untouched and tells the caller that there is none, instead
    // of passing off a missing master as "not preferred".
    if (!preferred)
        return false;
    value = TQuorPropertyData(*preferred);
    return true;
}

bool TColorCode::SetPreferredProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    return SetPreferred(bool(value));
}

bool TColorCode::GetFunctionTagProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    const std::optional<QString> tag = GetFunctionTag();
    if (!tag)
        return false;
    value = TQuorPropertyData(*tag);
    return true;
}

bool TColorCode::SetFunctionTagProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    // Unlike "ExportID", which is stored in this object, this property writes to the master; it
    // fails when palette 0 lacks the colour.
    return SetFunctionTag(value.AsText());
}

} // namespace Krd_ns
