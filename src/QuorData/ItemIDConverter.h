#pragma once
// Storage width of item-ID values and the base of the converters that read
// values of older data versions in their old width or meaning.
#include <QString>
#include <cstdint>

namespace Bo_ns {

class TBlockFilter;
class IBlockObject;
class IDataUpgradeInfo;
class IQuorProperty;

// Width codes of a stored item-ID value.
enum TItemIDWidthCode : uint8_t {
    iwcDefault = 0, // treated as 4 bytes
    iwcByte = 1,
    iwcWord = 2,
    iwcDWord = 3,
    iwcRemoved = 4, // nothing stored
};

class IItemIDConverter
{
public:
    virtual ~IItemIDConverter() = default;
    virtual uint8_t GetWidthCode(TBlockFilter* filter, IBlockObject* owner) const = 0;
    virtual uint32_t GetByteCount(TBlockFilter* filter, IBlockObject* owner) const = 0;
    virtual uint32_t Convert(TBlockFilter* filter, IBlockObject* owner, uint32_t value) const = 0;
    virtual void Upgrade(IDataUpgradeInfo* info, IQuorProperty* property) const = 0;
    virtual QString GetDescription(int column) const = 0;
};

class TItemIDConverter : public IItemIDConverter
{
public:
    explicit TItemIDConverter(uint8_t widthCode) : m_widthCode(widthCode) {}

    uint8_t GetWidthCode(TBlockFilter* filter, IBlockObject* owner) const override;
    uint32_t GetByteCount(TBlockFilter* filter, IBlockObject* owner) const override;
    uint32_t Convert(TBlockFilter* filter, IBlockObject* owner, uint32_t value) const override;
    void Upgrade(IDataUpgradeInfo* info, IQuorProperty* property) const override;
    QString GetDescription(int column) const override;

    // Byte count of a width code; unknown codes count as the default width.
    static uint32_t ByteCountOf(uint8_t widthCode);

    // The three process-wide storage converters (byte, word, 32-bit).
    static TItemIDConverter* Byte();
    static TItemIDConverter* Word();
    static TItemIDConverter* DWord();

private:
    uint8_t m_widthCode;
};

} // namespace Bo_ns
