// The games service's, the cloud save's, the support links' and the quit's lines:
//   {"t":1.031,"event":"sign_in","result":"success"}            or "failure"
//   {"t":9.250,"event":"achievement","name":"served_dish_10"}     unlocked, by its setting name
//   {"t":1.078,"event":"cloud_load","what":"merged","status":"Success"}
//                 what: merged, empty, unrecognised, error (status: why)
//   {"t":12.5,"event":"cloud_save","what":"complete","status":"Success"}
//                 what: complete, error, refused (with "reason": signed_out or not_loaded)
//   {"t":30.0,"event":"link","kind":"mail","scheme":"mailto"}    scheme "" when refused
//   {"t":31.0,"event":"quit"}
// No link itself is printed: a mail link carries the device's details.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/event_printer.h"
#include "app/report.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "platform/local_games_service.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/quit_plugin.h"
#include "services/play_cloud_data_manager.h"
#include "services/support_manager.h"

namespace app {

namespace {

const char* LoadName(CloudLoadOutcome outcome) {
  switch (outcome) {
    case CloudLoadOutcome::Merged:
      return "merged";
    case CloudLoadOutcome::Empty:
      return "empty";
    case CloudLoadOutcome::Unrecognised:
      return "unrecognised";
    case CloudLoadOutcome::Error:
      return "error";
  }
  // Reached only by a value outside the cases above. With no default label, a compiler that warns
  // about unhandled enum values can point out a new outcome here.
  return "other";
}

const char* LinkName(SupportLink kind) {
  switch (kind) {
    case SupportLink::StorePage:
      return "store_page";
    case SupportLink::FeedbackForm:
      return "feedback_form";
    case SupportLink::Mail:
      return "mail";
  }
  return "other";
}

// Cloud and link events arrive through shared events that take many handlers, while the games
// service and the quit plugin are given one callback each. Those two hold a weak handle and look
// the component up when called, so a call that comes after its end does nothing.
class ServiceEventLines : public EventLines {
 protected:
  void OnEnable() override {
    PlayCloudDataManager::onCloudLoadEvent.Add<&ServiceEventLines::OnCloudLoad>(this);
    PlayCloudDataManager::onCloudSaveEvent.Add<&ServiceEventLines::OnCloudSave>(this);
    SupportManager::onLinkEvent.Add<&ServiceEventLines::OnLink>(this);
    // The service tells from the thread its result came on: only the weak handle goes there.
    const engine::Ref<ServiceEventLines> self(this);
    platform::LocalGamesService::Shared().SetListener([self](const platform::GamesEvent& e) {
      // Just these three kinds have a line. Dropping the others here also spares them the trip to
      // the main thread, and OnGamesEvent relies on it.
      if (e.kind != platform::GamesEventKind::SignedIn &&
          e.kind != platform::GamesEventKind::SignInFailed &&
          e.kind != platform::GamesEventKind::AchievementUnlocked) {
        return;
      }
      // Told on the main thread (as results are by default), the event is read where it is;
      // from another thread its id travels in a copy.
      platform::MainThreadDispatcher& main = platform::MainThreadDispatcher::Instance();
      if (main.IsMainThread()) {
        if (ServiceEventLines* lines = self.Get()) lines->OnGamesEvent(e.kind, e.subject);
        return;
      }
      // The kind and subject are captured by value because e is only a reference, and the posted
      // task may run after the listener has returned. The handle is resolved inside the task for
      // the same reason: the component may be gone by then.
      main.Post([self, kind = e.kind, subject = e.subject] {
        if (ServiceEventLines* lines = self.Get()) lines->OnGamesEvent(kind, subject);
      });
    });
    platform::QuitPlugin::Instance().SetQuitHandler([self] {
      if (ServiceEventLines* lines = self.Get()) lines->OnQuit();
    });
  }
  void OnDisable() override {
    PlayCloudDataManager::onCloudLoadEvent.Remove<&ServiceEventLines::OnCloudLoad>(this);
    PlayCloudDataManager::onCloudSaveEvent.Remove<&ServiceEventLines::OnCloudSave>(this);
    SupportManager::onLinkEvent.Remove<&ServiceEventLines::OnLink>(this);
    // An empty function takes the place of the callback, for the service and the quit plugin
    // alike. A task posted before this can still run and find the component, as long as it exists.
    platform::LocalGamesService::Shared().SetListener({});
    platform::QuitPlugin::Instance().SetQuitHandler({});
  }

 private:
  void OnGamesEvent(platform::GamesEventKind kind, std::string_view subject) {
    EventPrinter* out = printer();
    if (kind == platform::GamesEventKind::AchievementUnlocked) {
      // Being static, the string is shared by every call and keeps its storage between them. That
      // holds only while calls stay on one thread, which the listener sees to by posting from any
      // other.
      static std::string name;  // kept: told on the main thread
      platform::LocalGamesService::Shared().NameOf(subject, name);
      if (out != nullptr) {
        out->Begin("achievement");
        // An id without a setting name is told as unknown, in the line and in the report.
        out->Append(",\"name\":\"%s\"", name.empty() ? "unknown" : name.c_str());
        out->Finish();
      }
      Report::Line("achievement unlocked: ", name.empty() ? std::string_view("unknown") : name);
      return;
    }
    // The listener lets three kinds through and the unlock has returned above, so what is not
    // SignedIn here is SignInFailed.
    const bool ok = kind == platform::GamesEventKind::SignedIn;
    if (out != nullptr) {
      out->Begin("sign_in");
      out->Append(",\"result\":\"%s\"", ok ? "success" : "failure");
      out->Finish();
    }
    Report::Count(ok ? "sign-ins" : "sign-ins failed");
  }

  void OnCloudLoad(CloudLoadOutcome outcome, platform::SavedGameStatus status) {
    if (EventPrinter* out = printer()) {
      out->Begin("cloud_load");
      out->Append(",\"what\":\"%s\",\"status\":\"%s\"", LoadName(outcome),
                  platform::StatusName(status));
      out->Finish();
    }
    // The report gives the status only where it explains something, in brackets after the word
    // error; the event line carries it every time.
    if (outcome == CloudLoadOutcome::Error) {
      char text[96];
      std::snprintf(text, sizeof text, "%s (%s)", LoadName(outcome), platform::StatusName(status));
      Report::Line("cloud load: ", text);
    } else {
      Report::Line("cloud load: ", LoadName(outcome));
    }
  }

  void OnCloudSave(CloudSaveOutcome outcome, platform::SavedGameStatus status) {
    // Both refusals share the word refused, and the reason field added below tells them apart.
    // Complete and error lines have no reason field.
    const char* what = outcome == CloudSaveOutcome::Complete ? "complete"
                       : outcome == CloudSaveOutcome::Error  ? "error"
                                                             : "refused";
    if (EventPrinter* out = printer()) {
      out->Begin("cloud_save");
      out->Append(",\"what\":\"%s\",\"status\":\"%s\"", what, platform::StatusName(status));
      if (outcome == CloudSaveOutcome::RefusedSignedOut) out->Append(",\"reason\":\"signed_out\"");
      if (outcome == CloudSaveOutcome::RefusedNotLoaded) out->Append(",\"reason\":\"not_loaded\"");
      out->Finish();
    }
    // Saves are counted under three labels rather than told one by one, and both kinds of refusal
    // fall under the same label.
    Report::Count(outcome == CloudSaveOutcome::Complete ? "cloud saves complete"
                  : outcome == CloudSaveOutcome::Error  ? "cloud saves error"
                                                        : "cloud saves refused");
  }

  // Prints just the kind and the scheme it is handed, so the address itself never gets this far.
  // Links are not added to the report.
  void OnLink(SupportLink kind, const char* scheme) {
    if (EventPrinter* out = printer()) {
      out->Begin("link");
      out->Append(",\"kind\":\"%s\",\"scheme\":\"%s\"", LinkName(kind), scheme);
      out->Finish();
    }
  }

  // Carries no fields beyond what Begin and Finish write.
  void OnQuit() {
    if (EventPrinter* out = printer()) {
      out->Begin("quit");
      out->Finish();
    }
  }
};

}  // namespace

void AddServiceEventLines(engine::GameObject& printer) {
  printer.AddComponent<ServiceEventLines>();
}

}  // namespace app
