/*
 * Plays a dialogue as typed lines on two panels, one for the player and one for the other speaker.
 * AssignDialog opens the dialog, begins a run on the driver and calls TapDialog, which shows one
 * line and at once moves _nextLine or the driver to what the following tap will show. Update then
 * types the line out through Advance, which turns a press into the next TapDialog. An end node, a
 * message or a caller closes the run through CloseDialog, and ENDDialog fades the dialog out.
 * Listeners of onStep hear of the beginning, the lines and the closing.
 */
#include "screens/ui_dialog_manager.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/yielders.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "platform/dialogue_assign.h"
#include "platform/dialogue_driver.h"
#include "platform/dialogue_library.h"
#include "platform/localization_service.h"
#include "stage/customer_type.h"

namespace {

constexpr const char* kPrompt = "Next";
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.Get()) t->text.assign(value);
}

// Skips a component already in the wanted state, so callers can repeat a request without switching
// it again.
void Enable(engine::Component* c, bool enabled) {
  if (c != nullptr && c->enabled() != enabled) c->SetEnabled(enabled);
}

void Show(engine::GameObject* go, bool shown) {
  if (go != nullptr && go->activeSelf() != shown) go->SetActive(shown);
}

// A UTF-8 lead byte starts a character; continuation bytes (10xxxxxx) do not.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

}  // namespace

// Counts UTF-8 characters rather than bytes, so that typing advances by whole characters: "aé" is
// three bytes but counts 2.
int UIDialogManager::CharacterCount(std::string_view text) {
  int count = 0;
  for (char c : text) count += StartsCharacter(c) ? 1 : 0;
  return count;
}

// Gives the byte length of the first count characters. In "aéb" with count 2, the lead bytes at 0
// and 1 raise seen to 2, byte 2 is a continuation, and byte 3 is returned, which cuts after "é"
// and never inside it. A count at or past the end gives the whole size.
std::size_t UIDialogManager::ByteOfCharacter(std::string_view text, int count) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!StartsCharacter(text[i])) continue;
    if (seen == count) return i;
    ++seen;
  }
  return text.size();
}

bool UIDialogManager::HasAvatar(int id) { return id >= 0 && id < kCustomerTypeCount; }

void UIDialogManager::Awake() {
  Instances.Register(this);
  _closingName.reserve(kNameRoom);
  _curAssignDialogId.reserve(kNameRoom);
  _textContent.reserve(kLineRoom);
  _shown.reserve(kLineRoom);
  // The line texts' room too: the first line of a run is written without making it.
  for (const auto* text : {&_tText_player, &_tText_npc}) {
    if (engine::Text* t = text->Get()) t->text.reserve(kLineRoom);
  }
  DialogActive = false;
  Show(UIDialog.Get(), false);
}

void UIDialogManager::OnEnable() {
  for (const auto* text : {&_tName_player, &_tText_player, &_tAction_player, &_tName_npc,
                           &_tText_npc, &_tAction_npc}) {
    SetText(*text, "");
  }
  ShowPanels(false, false);
}

// Ends the run directly, without CloseDialog, so no Closed step is told and no fade starts.
void UIDialogManager::OnDisable() {
  if (_driver != nullptr) _driver->End();
}

// Safe to repeat, since it only fills what is still unset. The methods that begin a dialogue call
// it themselves, as they may run before the engine does and need the driver.
void UIDialogManager::Start() {
  if (_driver == nullptr) _driver = platform::DialogueDriver::AttachTo(gameObject());
  if (!dialogueAssign) dialogueAssign = GetComponent<platform::DialogueAssign>();
}

const platform::DialogueNode* UIDialogManager::CurrentNode() const {
  return _driver != nullptr ? _driver->CurrentNode() : nullptr;
}

void UIDialogManager::ShowPanels(bool player, bool other) {
  Show(_panel_Player.Get(), player);
  Show(_panel_NPC.Get(), other);
}

void UIDialogManager::SetPrompts(bool shown) {
  Enable(_tAction_player.Get(), shown);
  Enable(_tAction_npc.Get(), shown);
}

// Writes both sides; ShowPanels decides which one is seen, so the typing code needn't know who
// speaks.
void UIDialogManager::SetTexts(std::string_view text) {
  SetText(_tText_player, text);
  SetText(_tText_npc, text);
}

// The id picks the skin by customer type; an id outside the table hides the skeleton instead. Grey
// marks the one who isn't speaking now.
void UIDialogManager::ShowAvatar(engine::Skeleton* skeleton, int id, bool grey) {
  if (skeleton == nullptr) return;
  if (!HasAvatar(id)) {
    Show(&skeleton->gameObject(), false);
    return;
  }
  Show(&skeleton->gameObject(), true);
  skeleton->color = grey ? kGrey : engine::Color::white();
  skeleton->SetSkin(std::string(CustomerTypeName(id)));
}

void UIDialogManager::Tell(Step step, const platform::DialogueNode* node, std::string_view speaker,
                           std::string_view dialogue) {
  if (!onStep) return;
  // While a run is on, its name comes from the driver. CloseDialog has to pass the name itself,
  // because the run has ended by then.
  if (dialogue.empty() && _driver != nullptr) dialogue = _driver->runningName();
  Report report{step, dialogue, node != nullptr ? std::string_view(node->id) : "",
                node != nullptr && node->player, speaker};
  onStep(report);
}

// Uses _driver unchecked: AssignDialog has called Start before it gets here.
void UIDialogManager::BeginOnAssign() {
  DialogActive = true;
  ShowPanels(false, false);
  SetText(_tName_player, "");
  SetText(_tText_player, "");
  SetText(_tAction_player, kPrompt);
  platform::DialogueAssign* assign = dialogueAssign.Get();
  if (assign != nullptr && _driver->Begin(*assign)) {
    _nextLine = 0;
    Tell(Step::Begun, nullptr, "");
  }
}

// Replaces whatever is running and shows the first line at once. The old run is ended without a
// Closed step. An unknown name still ends that run and fades the dialog out.
void UIDialogManager::AssignDialog(std::string_view dialogName) {
  Start();
  _curAssignDialogId.assign(dialogName);
  if (engine::GameObject* dialog = UIDialog.Get()) {
    // A fade-out still under way must not hide the dialog that starts now.
    if (_hiding) {
      StopCoroutine(_hiding);
      _hiding = engine::RoutineHandle{};
      Show(dialog, false);
    }
    if (engine::Animator* anim = _dialogAnimation.Get()) anim->ResetTrigger("triggerFadeOut");
    Show(dialog, true);
  }
  _driver->End();
  platform::DialogueAssign* assign = dialogueAssign.Get();
  if (assign == nullptr || !assign->Assign(dialogName)) {
    engine::Log::Warning("UIDialogManager: no dialogue \"" + std::string(dialogName) + "\"");
    DialogActive = false;
    ENDDialog();
    return;
  }
  if (platform::DialogueAssign* scene = _sceneDialogueAssign.Get()) {
    scene->dialogueName.assign(dialogName);
  }
  if (!_driver->IsRunning()) BeginOnAssign();
  // Forgets the previous dialogue's speakers, so the first line doesn't draw one of them in grey
  // beside the new speaker.
  _prefPlayerId = kNoSpeaker;
  _prefNpcId = kNoSpeaker;
  TapDialog();
}

// A number without a name returns before anything is touched, so a running dialogue goes on,
// unlike with an unknown name.
void UIDialogManager::AssignDialog(int id) {
  Start();
  // A negative id must not reach the cast, which would turn -1 into a huge index.
  const std::string_view name =
      id >= 0 ? _driver->library().NameAt(static_cast<std::size_t>(id)) : std::string_view();
  if (name.empty()) {
    engine::Log::Warning("UIDialogManager: no dialogue number " + std::to_string(id));
    return;
  }
  AssignDialog(name);  // the library's own text: it stays while the dialogue runs
}

// Begins a run without opening the dialog or stopping a fade. DialogActive is left as it was, and
// Advance acts on presses only while that is set.
void UIDialogManager::loadingDialog(std::string_view dialogName) {
  Start();
  _driver->End();
  platform::DialogueAssign* assign = dialogueAssign.Get();
  if (assign == nullptr || !assign->Assign(dialogName)) return;
  if (platform::DialogueAssign* scene = _sceneDialogueAssign.Get()) {
    scene->dialogueName.assign(dialogName);
  }
  if (!_driver->IsRunning() && _driver->Begin(*assign)) {
    _nextLine = 0;
    Tell(Step::Begun, nullptr, "");
  }
  TapDialog();
}

// Called for each line shown, not once a node, so a node of three lines asks for its message three
// times.
void UIDialogManager::ReadVariables(const platform::DialogueNode& node, std::string_view& name,
                                    int& id) {
  name = node.GetText("name").value_or(std::string_view());
  id = node.GetInt("id").value_or(kNoSpeaker);
  (void)node.GetText("sfx");  // authored, not played
  if (auto message = node.GetText("message")) RunMessage(*message);
}

void UIDialogManager::RunMessage(std::string_view message) {
  // A fixed table: a dialogue file names what it may run, never any other operation.
  if (message == "ENDDialog") {
    Invoke("ENDDialog", 0.0f, [this] { CloseDialog(); });
  } else if (message == "TapDialog") {
    Invoke("TapDialog", 0.0f, [this] { TapDialog(); });
  } else if (!message.empty()) {
    engine::Log::Warning("UIDialogManager: dialogue \"" +
                         (_driver != nullptr ? _driver->runningName() : std::string()) +
                         "\" asks for \"" + std::string(message) + "\", which it can't run");
  }
}

// Resets the typing state for one line. Clearing _isEnableNextDialog is what makes Update call
// Advance again. An empty line has textLenMax 0 and so completes on the first Advance.
void UIDialogManager::StartTyping(const platform::DialogueNode& node, std::size_t line) {
  const std::string& language = platform::LocalizationService::Instance().CurrentLanguage();
  _textContent.assign(node.Line(line, language.empty() ? "English" : language));
  textLen = 0;
  textLenMax = CharacterCount(_textContent);
  _textSpeed = _textSpeedMax;
  _isEnableNextDialog = false;
  enableNextText = false;
  textRecover = 0.0f;
  _shown.clear();
  // Room for the usual line at the first, so longer lines one after another don't each
  // move the texts.
  const std::size_t room = std::max(_textContent.size(), kLineRoom);
  _shown.reserve(room);
  for (const auto* text : {&_tText_player, &_tText_npc}) {
    if (engine::Text* t = text->Get()) t->text.reserve(room);
  }
  _driver->SetCurrentLineIndex(line);
}

void UIDialogManager::ShowPlayerLine(const platform::DialogueNode& node, std::size_t line) {
  ShowPanels(true, false);
  SetPrompts(false);
  std::string_view name;
  int id = kNoSpeaker;
  ReadVariables(node, name, id);
  _lastAvatarId = _prefPlayerId = id;
  Enable(_avatarPlayer.Get(), true);
  Enable(_avatarNPC.Get(), false);
  ShowAvatar(_playerSkeletonAvatar.Get(), id, false);
  if (engine::Skeleton* other = _npcSkeletonAvatar.Get()) Show(&other->gameObject(), false);
  // The last other speaker stays beside the player in grey, if this dialogue has had one with an
  // avatar.
  if (HasAvatar(_prefNpcId)) ShowAvatar(_npcSkeletonAvatar.Get(), _prefNpcId, true);
  SetText(_tName_player, name);
  SetText(_tText_player, "");
  SetText(_tAction_player, kPrompt);
  SetText(_tName_npc, "");
  SetText(_tText_npc, "");
  SetText(_tAction_npc, "");
  StartTyping(node, line);
  if (!node.end) Tell(Step::Line, &node, name);
}

void UIDialogManager::ShowOtherLine(const platform::DialogueNode& node, std::size_t line) {
  ShowPanels(false, true);
  Enable(_avatarPlayer.Get(), false);
  Enable(_avatarNPC.Get(), true);
  SetPrompts(false);
  SetText(_tName_player, "");
  SetText(_tText_player, "");
  SetText(_tAction_player, "");
  std::string_view name;
  int id = kNoSpeaker;
  ReadVariables(node, name, id);
  // The appear animation plays only when the speaker changes. _lastAvatarId is shared with the
  // player's lines, so ids 4, 4 animate at most once, while 4, player 0, 4 animates again on the
  // last.
  if (id != _lastAvatarId) {
    for (auto* anim : {_animPlayerAvatar.Get(), _animNpcAvatar.Get()}) {
      if (anim != nullptr) anim->Play("AvatarAppear");
    }
  }
  _lastAvatarId = _prefNpcId = id;
  SetText(_tName_npc, name);
  // Narration shows the text alone, with no name or avatars, and its step is told with an empty
  // speaker.
  const bool narration = node.tag == "Naration";
  if (narration) {
    SetText(_tName_npc, "");
    Enable(_avatarPlayer.Get(), false);
    Enable(_avatarNPC.Get(), false);
    for (auto* skeleton : {_playerSkeletonAvatar.Get(), _npcSkeletonAvatar.Get()}) {
      if (skeleton != nullptr) Show(&skeleton->gameObject(), false);
    }
  } else {
    if (engine::Skeleton* player = _playerSkeletonAvatar.Get()) Show(&player->gameObject(), false);
    ShowAvatar(_npcSkeletonAvatar.Get(), id, false);
    if (HasAvatar(_prefPlayerId)) ShowAvatar(_playerSkeletonAvatar.Get(), _prefPlayerId, true);
  }
  SetText(_tText_npc, "");
  SetText(_tAction_npc, kPrompt);
  StartTyping(node, line);
  if (!node.end) Tell(Step::Line, &node, narration ? std::string_view() : name);
}

// Shows the line at _nextLine, then steps ahead. After a node's last line the driver already
// stands on the next node while this line is still being typed, so CurrentNode may be ahead of the
// screen.
void UIDialogManager::TapDialog() {
  if (_driver == nullptr || !_driver->IsRunning()) return;
  const platform::DialogueNode* node = _driver->CurrentNode();
  if (node == nullptr) return;
  const std::size_t line = _nextLine;
  if (node->player) {
    ShowPlayerLine(*node, line);
  } else {
    ShowOtherLine(*node, line);
  }
  // An end node runs its message but closes in the same call, so its line isn't left to be read
  // and no Line step is told.
  if (node->end) {
    CloseDialog();
    return;
  }
  // Every line of a node, one a tap, then the next node.
  if (line + 1 < node->lineCount()) {
    _nextLine = line + 1;
  } else {
    _driver->Advance();
    _nextLine = 0;
  }
}

// Can be called repeatedly: once nothing runs and the dialog is hidden or fading, it only clears
// DialogActive, so the fade isn't restarted.
void UIDialogManager::CloseDialog() {
  const bool wasRunning = _driver != nullptr && _driver->IsRunning();
  const engine::GameObject* dialog = UIDialog.Get();
  if (!wasRunning && (dialog == nullptr || !dialog->activeSelf() || _hiding)) {
    DialogActive = false;
    return;  // closed already, or fading out
  }
  // Kept past the end, which forgets it, in a string the manager keeps.
  _closingName.assign(wasRunning ? std::string_view(_driver->runningName()) : std::string_view());
  if (wasRunning) _driver->End();
  DialogActive = false;
  ShowPanels(false, false);
  ENDDialog();
  // Told last, so a listener that starts another dialogue from here doesn't have it faded out by
  // the rest of this close.
  if (wasRunning) Tell(Step::Closed, nullptr, "", _closingName);
}

void UIDialogManager::ENDDialog() {
  Enable(_avatarPlayer.Get(), false);
  Enable(_avatarNPC.Get(), false);
  for (auto* skeleton : {_playerSkeletonAvatar.Get(), _npcSkeletonAvatar.Get()}) {
    if (skeleton != nullptr) Show(&skeleton->gameObject(), false);
  }
  if (engine::Animator* anim = _dialogAnimation.Get()) anim->SetTrigger("triggerFadeOut");
  // Only one wait may be pending; an older one would hide the dialog early and clear the newer
  // handle.
  if (_hiding) StopCoroutine(_hiding);
  _hiding = StartCoroutine(HideAfterFadeOut());
}

engine::Routine UIDialogManager::HideAfterFadeOut() {
  co_await Yielders::Get(2.0f);
  // Cleared before hiding, because AssignDialog and CloseDialog read a set handle as a fade under
  // way.
  _hiding = engine::RoutineHandle{};
  Show(UIDialog.Get(), false);
}

void UIDialogManager::Update() {
  // The usual frame: the line is out, no prompt is due and nothing was pressed.
  if (!_isEnableNextDialog || textRecover > 0.0f || _pressed) Advance();
#if PULZEN_DEV_BUILD
  if (engine::Input::GetKeyDown(engine::KeyCode::B)) AssignDialog("StoryDialog_0001");
#endif
}

// Types, completes and then handles the press, in that order, so a press in the frame a line
// completes finds the prompt not yet due and is dropped.
void UIDialogManager::Advance() {
  const float dt = engine::Time::deltaTime();
  // Typing: at most one character a frame.
  if (!_isEnableNextDialog && textLen < textLenMax) {
    enableNextText = false;
    _textSpeed -= dt;
    if (_textSpeed <= 0.0f) {
      // Adding the interval keeps the overshoot: with 0.05 s a character, a timer at -0.01
      // restarts at 0.04, not 0.05.
      _textSpeed += _textSpeedMax;
      ++textLen;
      _shown.assign(_textContent, 0, ByteOfCharacter(_textContent, textLen));
      SetTexts(_shown);
    }
  }
  // Complete: the whole line, and the prompt a moment later.
  if (!_isEnableNextDialog && textLen >= textLenMax) {
    // The wait starts counting down in this same frame. Until it runs out enableNextText stays
    // false, so presses don't move on.
    textRecover = 0.2f;
    SetTexts(_textContent);
    _isEnableNextDialog = true;
  }
  if (textRecover > 0.0f) {
    textRecover -= dt;
    if (textRecover <= 0.0f) {
      enableNextText = true;
      SetPrompts(true);
    }
  }
  // One press is one tap: it completes a line still typing (where skipping is on), or,
  // once the prompt shows, moves on.
  const bool pressed = _pressed;
  // Cleared whether or not it is used, so a press made too early isn't kept for later.
  _pressed = false;
  if (DialogActive && pressed) {
    if (_isEnableNextDialog) {
      if (enableNextText) TapDialog();
    } else if (_enableSkip) {
      _isEnableNextDialog = true;
      enableNextText = true;
      SetTexts(_textContent);
    }
  }
}
