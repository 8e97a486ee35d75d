#pragma once
// The type-definition functions of the project's reference values: each fills
// the class info of an object-valued property from its type definition, its
// owner and the property's XML definition, so that every value later made
// with that class info knows its register, provider and options. Registered
// with the value classes by the class factory; called by the class registry.
// Never fail: what cannot be found stays empty and the result is true.
//
// The owner arrives in the registry's integer argument as the owning
// IBlockObject pointer (0 when the property has none). Main thread only.
#include "QuorClassID.h"

namespace Bo_ns {
class IBlockObject;
class IItemIDProvider;
class IQuorPropertySource;
class TBaseQuorDataTypeDef;
class TQuorClassInfo;
} // namespace Bo_ns

namespace Krd_ns {

// 0: audio register (kind 2), 1: relation, 2: sub-channel, 3: options.
bool DefineAudioReference(Bo_ns::TBaseQuorDataTypeDef* definition, quintptr owner,
                          const Bo_ns::IQuorPropertySource* xml, Bo_ns::TQuorClassInfo* info);
// 0: logic register (kind 1), 1: relation, 2: options.
bool DefineLogicReference(Bo_ns::TBaseQuorDataTypeDef* definition, quintptr owner,
                          const Bo_ns::IQuorPropertySource* xml, Bo_ns::TQuorClassInfo* info);
// 0: pot register (kind 3), 1: relation, 2: address of the accepted pot-kind set.
bool DefinePotReference(Bo_ns::TBaseQuorDataTypeDef* definition, quintptr owner,
                        const Bo_ns::IQuorPropertySource* xml, Bo_ns::TQuorClassInfo* info);
// 0: the type definition.
bool DefineLogicProviderReference(Bo_ns::TBaseQuorDataTypeDef* definition, quintptr owner,
                                  const Bo_ns::IQuorPropertySource* xml, Bo_ns::TQuorClassInfo* info);
// 0 and 1: the two numbers of the type definition, in its order.
bool DefinePotProviderReference(Bo_ns::TBaseQuorDataTypeDef* definition, quintptr owner,
                                const Bo_ns::IQuorPropertySource* xml, Bo_ns::TQuorClassInfo* info);
// The provider inside whose scope the owner's references of the schema resolve (null: none): for a
// key's subscribers the resource its "GlobalResID" names. What DefineItemReference gives them.
Bo_ns::IItemIDProvider* ReferenceScope(quint32 schemaKey, Bo_ns::IBlockObject* owner);
// 0: ID root, 1: item-ID definition, 2: provider serving the scheme for the owner, 3: default value.
bool DefineItemReference(Bo_ns::TBaseQuorDataTypeDef* definition, quintptr owner,
                         const Bo_ns::IQuorPropertySource* xml, Bo_ns::TQuorClassInfo* info);
// 0: the type definition, 1: "Value" text, 2: "Index" text.
bool DefineIndexedValue(Bo_ns::TBaseQuorDataTypeDef* definition, quintptr owner,
                        const Bo_ns::IQuorPropertySource* xml, Bo_ns::TQuorClassInfo* info);
// The string parameters: empty default text, then maximum length, option bits
// and character filter of the stream-name definition.
bool DefineStreamNameReference(Bo_ns::TBaseQuorDataTypeDef* definition, quintptr owner,
                               const Bo_ns::IQuorPropertySource* xml, Bo_ns::TQuorClassInfo* info);

} // namespace Krd_ns
