/*
 * Builds the unchanging description of an ID space. The two constructors differ only in who owns
 * the getter for the none text.
 */
#include "ObjectIDSchema.h"

#include "GetObjectIDText.h"

namespace Bo_ns {

// m_ownedNoneText takes its pointer from NoneText and must stay declared after it: members are
// initialised in declaration order, so the reverse would read an unset pointer.
TObjectIDSchema::TObjectIDSchema(const QString& name, uint32_t schemaKey, uint32_t firstID,
                                 uint32_t lastID, uint32_t defaultID, const QString& noneText,
                                 uint32_t parkID, int32_t assignType,
                                 ICustomIDGenerator* generator, TItemIDConverter* converter)
    : Name(name), SchemaKey(schemaKey), FirstID(firstID), LastID(lastID), DefaultID(defaultID),
      NoneText(new TGetObjectIDText(noneText)), ParkID(parkID), AssignType(assignType),
      Generator(generator), Converter(converter), OwnsNoneText(1), m_ownedNoneText(NoneText)
{
}

// m_ownedNoneText stays empty, so the getter is not deleted here and must live as long as the
// schema's NoneText is used.
TObjectIDSchema::TObjectIDSchema(const QString& name, uint32_t schemaKey, uint32_t firstID,
                                 uint32_t lastID, uint32_t defaultID, TGetObjectIDText* noneText,
                                 uint32_t parkID, int32_t assignType,
                                 ICustomIDGenerator* generator, TItemIDConverter* converter)
    : Name(name), SchemaKey(schemaKey), FirstID(firstID), LastID(lastID), DefaultID(defaultID),
      NoneText(noneText), ParkID(parkID), AssignType(assignType), Generator(generator),
      Converter(converter), OwnsNoneText(0)
{
}

// Defined where GetObjectIDText.h is included, because unique_ptr needs the complete type to
// delete the getter.
TObjectIDSchema::~TObjectIDSchema() = default;

const TObjectIDSchema* TObjectIDSchema::Invalid()
{
    // The result is never null, so GetDefaultValue reads its DefaultID without a check.
    static const TObjectIDSchema schema(QStringLiteral("!!!INVALID ID SCHEMA !!!"), 0, 0, 255, 0,
                                        QStringLiteral("(None)"), 0, iatKeep, nullptr, nullptr);
    return &schema;
}

} // namespace Bo_ns
