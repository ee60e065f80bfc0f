/*
 * Builds the dialog screen as a tree of nodes under one root object and hands the dialog manager
 * the pieces it drives. BuildDialogs loads the dialogue texts and creates the manager first, since
 * the press area and both speech boxes take a pointer to it. BuildAvatar and BuildBox then run for
 * both speakers and fill one SideParts per speaker, which is copied into the manager's fields at
 * the end. A press on the dim travels through DialogPressArea to the manager's Press.
 */
#include "app/build_dialogs.h"

#include <string>

#include "app/dialog_looks.h"
#include "app/event_printer.h"
#include "app/menu_parts.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/pointer.h"
#include "engine/scene.h"
#include "engine/skeleton.h"
#include "engine/ui.h"
#include "platform/dialogue_assign.h"
#include "platform/dialogue_library.h"
#include "screens/ui_dialog_manager.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;

// The dim under the dialog: a press on it is a press on the dialog.
class DialogPressArea : public engine::Component, public engine::IPointerDownHandler {
 public:
  // Looked up again at every press, so a press that finds no manager is ignored.
  engine::Ref<UIDialogManager> _dialogs;
  void OnPointerDown(const engine::PointerEventData& eventData) override {
    (void)eventData;
    if (UIDialogManager* dialogs = _dialogs.Get()) dialogs->Press();
  }
};

// What differs between the two speakers; sizes, heights and animation times are the same for both
// and stand in the builders.
struct Side {
  const char* name;
  float x;     // the avatar's centre
  float tagX;  // the name tag's centre
  const char* tagSprite;
  bool mirrored;  // the other side's avatar faces the player's
};

// Filled in two steps: BuildAvatar sets frame, skeleton and anim, BuildBox sets the rest. A field
// stays null until its builder has run.
struct SideParts {
  engine::GameObject* panel = nullptr;
  engine::Image* frame = nullptr;
  engine::Skeleton* skeleton = nullptr;
  engine::Animator* anim = nullptr;
  engine::Text* name = nullptr;
  engine::Text* text = nullptr;
  engine::Text* prompt = nullptr;
};

// A speaker's avatar: a big frame with the look standing in it, popping in on "AvatarAppear".
void BuildAvatar(engine::Scene& s, engine::GameObject* dialog, const Side& side, SideParts& out) {
  // The outer node carries the side's position, and the animated node under it gets no offset of
  // its own.
  engine::GameObject* spot =
      Node(s, std::string(side.name) + "Avatar", dialog, Vector3{side.x, -0.05f, 0.0f});
  engine::GameObject* avatar = Node(s, "Avatar", spot);
  out.anim = avatar->AddComponent<engine::Animator>();
  out.anim->AddState("Idle", 1.0f, true);
  out.anim->AddState("AvatarAppear", 0.35f, false);
  // The pop ends by itself: after its 0.35 the avatar goes on to Idle.
  out.anim->AddExitTransition("AvatarAppear", "Idle");
  avatar->AddComponent<AvatarPopLook>()->_anim = out.anim;
  out.frame = Picture(s, "Frame", avatar, "dialog/avatar_frame", Vector3{}, Vector2{3.0f, 3.0f});
  engine::GameObject* look = Node(s, "Look", avatar, Vector3{0.0f, 0.05f, 0.0f});
  look->SetRectSize(Vector2{2.5f, 2.5f});
  // Only the look is flipped. The frame is its sibling, not its parent, so it keeps its
  // orientation.
  if (side.mirrored) look->transform().SetLocalScale(Vector3{-1.0f, 1.0f, 1.0f});
  out.skeleton = look->AddComponent<engine::Skeleton>();
  out.skeleton->skeletonData = "customers";
  // The look starts hidden while the frame around it stays on.
  look->SetActive(false);
}

// A speaker's box along the bottom: name tag, the typed line, the "Next" prompt.
void BuildBox(engine::Scene& s, engine::GameObject* dialog, const Side& side, SideParts& out,
              UIDialogManager& dialogs) {
  engine::GameObject* panel = Node(s, std::string(side.name) + "Panel", dialog);
  // Edge and box share a centre, so the edge shows as an even rim: (12.0 - 11.85) / 2 = 0.075 at
  // the sides, and the same above and below.
  Picture(s, "Edge", panel, "dialog/box_edge", Vector3{0.0f, -2.45f, 0.0f}, Vector2{12.0f, 2.0f});
  Picture(s, "Box", panel, "dialog/box", Vector3{0.0f, -2.45f, 0.0f}, Vector2{11.85f, 1.85f});
  // The tag is centred on the edge's top line, -2.45 + 1.0 = -1.45, so half of it stands above the
  // box. Move both together.
  engine::GameObject* tag = &Picture(s, "NameTag", panel, side.tagSprite,
                                     Vector3{side.tagX, -1.45f, 0.0f}, Vector2{3.0f, 0.56f})
                                 ->gameObject();
  out.name = Label(s, "Name", tag, Vector3{}, Vector2{2.9f, 0.46f}, 26.0f, C::kLight);
  // The text area's top is -2.42 + 0.65 = -1.77, just under the tag's lower end at -1.45 - 0.28 =
  // -1.73, so the first line stays clear of the name.
  out.text = Label(s, "Text", panel, Vector3{-0.15f, -2.42f, 0.0f}, Vector2{11.0f, 1.3f}, 30.0f,
                   C::kInk, TextAlignment::TopLeft);
  out.prompt = Label(s, "Next", panel, Vector3{5.05f, -3.13f, 0.0f}, Vector2{1.4f, 0.36f}, 22.0f,
                     engine::Color{0.75f, 0.22f, 0.17f, 1.0f}, TextAlignment::Right);
  auto* blink = panel->AddComponent<PromptBlink>();
  blink->_prompt = out.prompt;
  blink->_dialogs = &dialogs;
  auto* tagLook = panel->AddComponent<NameTagLook>();
  tagLook->_name = out.name;
  tagLook->_tag = tag;
  // Switched off last, once its components have their references; a speaker's box is not seen
  // until something turns its panel on.
  panel->SetActive(false);
  out.panel = panel;
}

}  // namespace

// The event printer must already be in the scene record if it is to get the dialog lines, because
// it is read once, near the end. The dialog fields of the record are set only after that.
void BuildDialogs(engine::Scene& s, StallScene& scene) {
  // The shipped dialogues; every node names its speaker and the speaker's look.
  platform::DialogueLibrary::Instance().Load(platform::DialogueLibrary::DefaultFolder(),
                                             {{"name", platform::DialogueValueKind::Text},
                                              {"id", platform::DialogueValueKind::WholeNumber}});
  engine::GameObject* root = Node(s, "Dialogs", nullptr);
  auto* dialogs = root->AddComponent<UIDialogManager>();
  dialogs->_enableSkip = true;

  engine::GameObject* dialog = Node(s, "UIDialog", root);
  auto* group = dialog->AddComponent<engine::CanvasGroup>();
  auto* anim = dialog->AddComponent<engine::Animator>();
  // Two one-shot states each run on into a looping one: Show (0.3) into Shown, FadeOut (0.6) into
  // Gone. The trigger starts the fade, and no transition added here leads back to Show.
  anim->AddState("Show", 0.3f, false);
  anim->AddState("Shown", 1.0f, true);
  anim->AddState("FadeOut", 0.6f, false);
  anim->AddState("Gone", 1.0f, true);
  anim->AddExitTransition("Show", "Shown");
  anim->AddExitTransition("FadeOut", "Gone");
  anim->AddTransition("", "FadeOut", "triggerFadeOut");
  auto* fade = dialog->AddComponent<DialogFadeLook>();
  fade->_anim = anim;
  fade->_group = group;
  dialogs->_sceneDialogueAssign = dialog->AddComponent<platform::DialogueAssign>();

  engine::GameObject* dim =
      &Picture(s, "Dim", dialog, "dialog/dim", Vector3{}, Vector2{12.8f, 7.2f}, true)->gameObject();
  dim->AddComponent<DialogPressArea>()->_dialogs = dialogs;

  // The sides mirror each other about x = 0. The tags sit 0.15 nearer the middle than the avatars,
  // so a change to one side needs the opposite sign on the other.
  constexpr Side kPlayer{"Player", -4.1f, -3.95f, "dialog/tag_player", false};
  constexpr Side kOther{"Other", 4.1f, 3.95f, "dialog/tag_other", true};
  SideParts player;
  SideParts other;
  BuildAvatar(s, dialog, kPlayer, player);
  BuildAvatar(s, dialog, kOther, other);
  BuildBox(s, dialog, kPlayer, player, *dialogs);
  BuildBox(s, dialog, kOther, other, *dialogs);

  // Plain copies of pointers, so both builders must have run for both sides; a part not yet built
  // would be passed on as null.
  dialogs->_panel_Player = player.panel;
  dialogs->_avatarPlayer = player.frame;
  dialogs->_tName_player = player.name;
  dialogs->_tText_player = player.text;
  dialogs->_tAction_player = player.prompt;
  dialogs->_playerSkeletonAvatar = player.skeleton;
  dialogs->_animPlayerAvatar = player.anim;
  dialogs->_panel_NPC = other.panel;
  dialogs->_avatarNPC = other.frame;
  dialogs->_tName_npc = other.name;
  dialogs->_tText_npc = other.text;
  dialogs->_tAction_npc = other.prompt;
  dialogs->_npcSkeletonAvatar = other.skeleton;
  dialogs->_animNpcAvatar = other.anim;
  dialogs->UIDialog = dialog;
  dialogs->_dialogAnimation = anim;

  // The story panels' way out, above the dim; a story panel shows it while it tells, hides
  // it when it goes (left on here so its caption wakes and follows the language).
  engine::GameObject* skip =
      CaptionButton(s, "SkipButton", dialog, "menu/button_off", Vector3{-5.3f, 3.05f, 0.0f},
                    Vector2{1.8f, 0.6f}, "Menu_Skip", 24.0f, [] {});

  // Without a printer the dialogs are built just the same, only with no event lines.
  if (EventPrinter* printer = scene.eventPrinter.Get()) {
    AddDialogEventLines(printer->gameObject(), *dialogs);
  }
  scene.dialogs = dialogs;
  scene.dialogPanel = dialog;
  scene.dialogDim = dim;
  scene.storySkipButton = skip;
}

}  // namespace app
