#pragma once

#include <string>
#include <string_view>

#include "engine/action.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/single_instance.h"
#include "engine/skeleton.h"
#include "engine/text.h"

namespace platform {
class DialogueAssign;
class DialogueDriver;
struct DialogueNode;
}  // namespace platform

enum class DIALOG_STATE { NONE = 0, INTRO = 1, ENDING = 2, IDLE = 3, TEXTING = 4, TEXT_DONE = 5 };

// Plays the story dialogs: one line at a time on the player's panel (left) or the other
// side's (right), each line typed out letter by letter under the speaker's avatar, the last
// speaker of the opposite side grey behind. A press on the dialog screen completes a line
// still typing, or, once "Next" shows, moves on one line; the end fades the dialog out.
// Nodes carry "name" (the speaker shown) and "id" (the speaker's customer look 0..32, any
// other number: no avatar); "message" may name ENDDialog or TapDialog, run at once.
class UIDialogManager : public engine::Component {
 public:
  static inline bool DialogActive = false;
  static inline engine::SingleInstance<UIDialogManager> Instances;
  static inline DIALOG_STATE _curDialogState = DIALOG_STATE::INTRO;
  // Speaker ids from 99 up mean nobody; so do ids with no customer look.
  static constexpr int kNoSpeaker = 99;

  engine::Ref<platform::DialogueAssign> _sceneDialogueAssign;
  engine::Ref<platform::DialogueAssign> dialogueAssign;  // taken at start

  std::string _textContent;
  bool _isEnableNextDialog = false;
  bool enableNextText = false;
  int textLen = 0;     // characters shown
  int textLenMax = 0;  // characters of the line (not bytes)
  float _textSpeed = 0.0f;
  float _textSpeedMax = 0.1f;
  float textRecover = 0.0f;

  engine::Ref<engine::GameObject> _panel_Player;
  engine::Ref<engine::Image> _avatarPlayer;
  engine::Ref<engine::Text> _tName_player;
  engine::Ref<engine::Text> _tText_player;
  engine::Ref<engine::Text> _tAction_player;
  engine::Ref<engine::Skeleton> _playerSkeletonAvatar;
  engine::Ref<engine::Animator> _animPlayerAvatar;

  engine::Ref<engine::GameObject> _panel_NPC;
  engine::Ref<engine::Image> _avatarNPC;
  engine::Ref<engine::Text> _tName_npc;
  engine::Ref<engine::Text> _tText_npc;
  engine::Ref<engine::Text> _tAction_npc;
  engine::Ref<engine::Skeleton> _npcSkeletonAvatar;
  engine::Ref<engine::Animator> _animNpcAvatar;

  engine::Ref<engine::GameObject> UIDialog;
  engine::Ref<engine::Animator> _dialogAnimation;

  int _lastAvatarId = kNoSpeaker;
  int _prefPlayerId = kNoSpeaker;
  int _prefNpcId = kNoSpeaker;
  std::string _curAssignDialogId;
  engine::Ref<engine::Text> _tDebug;
  bool _enableSkip = false;

  // What the dialog did, for whoever watches it (the event lines).
  enum class Step { Begun, Line, Closed };
  struct Report {
    Step step;
    std::string_view dialogue;
    std::string_view node;
    bool player = false;
    std::string_view speaker;
  };
  engine::Action1<const Report&> onStep;

  void AssignDialog(std::string_view dialogName);
  // By the dialogue's number in the loaded list; a number outside it begins nothing.
  void AssignDialog(int id);
  void loadingDialog(std::string_view dialogName);
  void TapDialog();
  void ENDDialog();
  // Ends the running dialogue, stops taps and fades the dialog out.
  void CloseDialog();

  // A touch or a primary mouse press on the dialog screen; read by this frame's update.
  void Press() { _pressed = true; }

  // Characters (not bytes) of UTF-8 text; the byte where character `count` begins.
  static int CharacterCount(std::string_view text);
  static std::size_t ByteOfCharacter(std::string_view text, int count);
  static bool HasAvatar(int id);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  // Typing, the prompt's delay and a press, one frame's worth. Kept out of line: most frames
  // have none of it, and Update then costs only its test.
  [[gnu::noinline]] void Advance();
  const platform::DialogueNode* CurrentNode() const;
  // The node's speaker: its name (or "") and id (or nobody).
  void ReadVariables(const platform::DialogueNode& node, std::string_view& name, int& id);
  void RunMessage(std::string_view message);
  void ShowPlayerLine(const platform::DialogueNode& node, std::size_t line);
  void ShowOtherLine(const platform::DialogueNode& node, std::size_t line);
  void StartTyping(const platform::DialogueNode& node, std::size_t line);
  void BeginOnAssign();
  void ShowPanels(bool player, bool other);
  void SetPrompts(bool shown);
  void ShowAvatar(engine::Skeleton* skeleton, int id, bool grey);
  void SetTexts(std::string_view text);
  // `dialogue` names the dialogue when none runs any more.
  void Tell(Step step, const platform::DialogueNode* node, std::string_view speaker,
            std::string_view dialogue = {});
  engine::Routine HideAfterFadeOut();

  platform::DialogueDriver* _driver = nullptr;
  engine::RoutineHandle _hiding;
  std::size_t _nextLine = 0;  // the line of the current node the next tap shows
  std::string _shown;         // the typed part of the line
  // Room for the usual names and lines comes with the manager.
  static constexpr std::size_t kNameRoom = 32;
  static constexpr std::size_t kLineRoom = 512;
  // The name of the dialogue being closed.
  std::string _closingName;
  bool _pressed = false;
};
