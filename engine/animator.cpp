#include "engine/animator.h"

namespace engine {
namespace {
const std::string kNone;
}

void Animator::AddState(std::string name, float lengthSeconds, bool loop) {
  states_.push_back({std::move(name), lengthSeconds, loop});
  if (current_ < 0) current_ = 0;
}
void Animator::AddTransition(std::string, std::string, std::string) {}
void Animator::AddExitTransition(std::string, std::string) {}
void Animator::AddEvent(std::string, float, std::string) {}
void Animator::SetTrigger(std::string_view) {}
void Animator::ResetTrigger(std::string_view) {}
bool Animator::IsTriggerSet(std::string_view) const { return false; }
void Animator::SetBool(std::string_view, bool) {}
bool Animator::GetBool(std::string_view) const { return false; }
void Animator::SetInteger(std::string_view, int) {}
int Animator::GetInteger(std::string_view) const { return 0; }
void Animator::SetFloat(std::string_view, float) {}
float Animator::GetFloat(std::string_view) const { return 0.0f; }
void Animator::Play(std::string_view) {}
const std::string& Animator::currentStateName() const {
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNone;
}
float Animator::normalizedTime() const { return 0.0f; }
void Animator::Awake() {}
void Animator::OnEnable() {}
void Animator::OnDisable() {}
void Animator::Advance(float) {}

}  // namespace engine
