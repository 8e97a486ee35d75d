/*
 * Answers how many bytes a stored item ID takes and passes its value through unchanged.
 * GetByteCount and GetDescription get the width through the virtual GetWidthCode, so a derived
 * converter that overrides it changes their answers too.
 */
#include "ItemIDConverter.h"

namespace Bo_ns {

uint32_t TItemIDConverter::ByteCountOf(uint8_t widthCode)
{
    // Indexed by width code: 0 and 3 both give 4 bytes, and 4 gives none. The test below keeps
    // codes from 5 up from reading past the table.
    static const uint32_t table[] = {4, 1, 2, 4, 0};
    return widthCode < 5 ? table[widthCode] : 4;
}

uint8_t TItemIDConverter::GetWidthCode(TBlockFilter*, IBlockObject*) const
{
    return m_widthCode;
}

uint32_t TItemIDConverter::GetByteCount(TBlockFilter* filter, IBlockObject* owner) const
{
    return ByteCountOf(GetWidthCode(filter, owner));
}

uint32_t TItemIDConverter::Convert(TBlockFilter*, IBlockObject*, uint32_t value) const
{
    return value;
}

void TItemIDConverter::Upgrade(IDataUpgradeInfo*, IQuorProperty*) const {}

QString TItemIDConverter::GetDescription(int column) const
{
    switch (column) {
    case 0:
    case 1:
        return QString::number(GetByteCount(nullptr, nullptr));
    case 2:
        return QStringLiteral("No modification");
    case 3:
        return QStringLiteral("No transformation");
    default:
        return QString();
    }
}

TItemIDConverter* TItemIDConverter::Byte()
{
    // Built on first use and shared by all callers, who must not delete it.
    static TItemIDConverter converter(iwcByte);
    return &converter;
}

TItemIDConverter* TItemIDConverter::Word()
{
    static TItemIDConverter converter(iwcWord);
    return &converter;
}

TItemIDConverter* TItemIDConverter::DWord()
{
    static TItemIDConverter converter(iwcDWord);
    return &converter;
}

} // namespace Bo_ns
