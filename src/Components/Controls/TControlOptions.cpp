/*
 * Sets up the option object's two bases, giving the class base the address of one shared constant
 * identifier.
 */
#include "TControlOptions.h"

namespace Quor_ctrls {

namespace {
const Bo_ns::TQuorClassID kNullClassID{};
}

TControlOptions::TControlOptions() : Bo_ns::TQuorPropertyManager(nullptr), Bo_ns::IQuorClass(&kNullClassID) {}

TControlOptions::~TControlOptions() = default;

} // namespace Quor_ctrls
