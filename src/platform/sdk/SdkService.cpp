#include "platform/sdk/SdkService.h"

namespace engine {

void SdkService::Call(std::string_view call, std::string_view detail) {
    journal_->Record(call, "call", detail);
    SdkOutcome outcome = script_.Next(call);
    const std::string name(call);
    if (outcome.kind == SdkOutcomeKind::Throw)
        throw SdkException(outcome.message.empty() ? name + " failed" : outcome.message);
    if (outcome.kind == SdkOutcomeKind::ThrowOther)
        throw std::runtime_error(outcome.message.empty() ? name + " failed" : outcome.message);
}

}  // namespace engine
