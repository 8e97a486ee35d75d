#pragma once
// One space of item IDs: range, the "nothing chosen" value and its text, how
// new IDs are drawn and how wide a stored reference is. Built once at start-up
// and never changed; providers, references and type definitions keep plain
// pointers to it, so a schema must outlive them all.
#include <QString>
#include <cstdint>
#include <memory>

namespace Bo_ns {

class TGetObjectIDText;
class TItemIDConverter;
class ICustomIDGenerator;

// How a provider draws a new ID inside its schema.
enum TItemIDAssignType : int32_t {
    iatKeep = 0,
    iatRandom = 1,
    iatRenumber = 2,
    iatLowestFree = 3,
    iatNextFree = 4,
    iatCustom = 5, // values above behave as iatKeep
};

class TObjectIDSchema
{
public:
    // The schema makes and owns a getter for the none text.
    TObjectIDSchema(const QString& name, uint32_t schemaKey, uint32_t firstID, uint32_t lastID,
                    uint32_t defaultID, const QString& noneText, uint32_t parkID,
                    int32_t assignType, ICustomIDGenerator* generator,
                    TItemIDConverter* converter);
    // The getter stays the caller's.
    TObjectIDSchema(const QString& name, uint32_t schemaKey, uint32_t firstID, uint32_t lastID,
                    uint32_t defaultID, TGetObjectIDText* noneText, uint32_t parkID,
                    int32_t assignType, ICustomIDGenerator* generator,
                    TItemIDConverter* converter);
    ~TObjectIDSchema();

    TObjectIDSchema(const TObjectIDSchema&) = delete;
    TObjectIDSchema& operator=(const TObjectIDSchema&) = delete;

    // The schema every definition without a real one points to.
    static const TObjectIDSchema* Invalid();

    const QString Name;
    const uint32_t SchemaKey;
    const uint32_t FirstID;
    const uint32_t LastID; // inclusive for range checks, exclusive for random drawing
    const uint32_t DefaultID;
    TGetObjectIDText* const NoneText;
    const uint32_t ParkID;
    const int32_t AssignType;
    ICustomIDGenerator* const Generator;
    TItemIDConverter* const Converter;
    const uint8_t OwnsNoneText; // bit 0: the schema deletes NoneText

private:
    std::unique_ptr<TGetObjectIDText> m_ownedNoneText;
};

} // namespace Bo_ns
