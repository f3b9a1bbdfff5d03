/*
 * Asks the desktop portal over D-Bus for one picture file and blocks until the answer is in. The
 * OpenFile call returns only an acknowledgement; the choice follows as a Response signal on a
 * request object whose path is worked out beforehand from the bus name and a token. ChoosePicture
 * therefore makes its own main context the thread's default, subscribes, calls, and then runs that
 * context until OnResponse has filled the Answer on its stack. IsAvailable only questions the bus
 * daemon and shows no dialog.
 */
#include "game/platform/PortalPictureChooser.h"

#include <gio/gio.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "engine/log/Log.h"

namespace Vantora {
namespace {

// Milliseconds a method call waits for its reply. The player's choice arrives later as a signal,
// so the dialog may stay open longer than this.
constexpr int kBusCallMs = 3000;

// The overloads pick the matching release function for each GLib type. unique_ptr does not call
// its deleter for null, so the result of a failed call can be wrapped unchecked.
struct Unref {
  void operator()(GDBusConnection* c) const { g_object_unref(c); }
  void operator()(GVariant* v) const { g_variant_unref(v); }
  void operator()(GMainContext* c) const { g_main_context_unref(c); }
  void operator()(GError* e) const { g_error_free(e); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref>;

// Null when there is no session bus. GLib shares this connection within the process, so Owned
// gives up one reference. The error is taken over just to be freed.
Owned<GDBusConnection> SessionBus() {
  GError* raw = nullptr;
  Owned<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  Owned<GError> error(raw);
  return bus;
}

// Puts a yes-or-no question with one text argument to the bus daemon; a failed or timed-out call
// counts as no.
bool CallBool(GDBusConnection* bus, const char* method, const char* arg) {
  GError* raw = nullptr;
  Owned<GVariant> reply(g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, g_variant_new("(s)", arg),
      G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kBusCallMs, nullptr, &raw));
  Owned<GError> error(raw);
  if (!reply) return false;
  gboolean value = FALSE;
  g_variant_get(reply.get(), "(b)", &value);
  return value;
}

// Looks through the names the daemon can start on demand, which finds a portal that is installed
// but not running yet.
bool Activatable(GDBusConnection* bus, const char* name) {
  GError* raw = nullptr;
  Owned<GVariant> reply(g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListActivatableNames", nullptr,
      G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, kBusCallMs, nullptr, &raw));
  Owned<GError> error(raw);
  if (!reply) return false;
  GVariantIter* names = nullptr;
  g_variant_get(reply.get(), "(as)", &names);
  bool found = false;
  // "&s" lends a pointer into the reply, so the names are not freed one by one and `reply` must
  // outlive the loop.
  const gchar* each = nullptr;
  while (g_variant_iter_next(names, "&s", &each))
    if (g_strcmp0(each, name) == 0) found = true;
  g_variant_iter_free(names);
  return found;
}

// What the portal's Response signal carries, filled on the waiting thread's own main context.
struct Answer {
  bool arrived = false;
  // 0 is a completed choice, 1 a cancel, and higher values some other ending. Starting at 2 keeps
  // an unfilled answer from reading as a success.
  guint32 response = 2;
  std::string uri;
};

void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  // Set before the contents are looked at, so a cancelled or empty answer ends the wait too.
  answer->arrived = true;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &answer->response, &results);
  Owned<GVariant> owned(results);
  // "^a&s" allocates the array but borrows its strings from `results`, so the text is copied while
  // `owned` is alive and only the array is freed.
  const gchar** uris = nullptr;
  if (answer->response == 0 && g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0])
    answer->uri = uris[0];
  g_free(uris);
}

// The result is a floating reference that the g_variant_new call in ChoosePicture takes over, so
// it is not wrapped in Owned.
GVariant* Options(const std::string& token) {
  GVariantBuilder types;
  g_variant_builder_init(&types, G_VARIANT_TYPE("a(us)"));
  // 1: a MIME type (0 would be a glob).
  for (const char* mime : {"image/png", "image/jpeg", "image/webp"}) g_variant_builder_add(&types, "(us)", 1u, mime);
  GVariantBuilder filters;
  g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
  // Passing a builder for the array part ends it and frees its contents, so `types` needs no
  // clearing.
  g_variant_builder_add(&filters, "(sa(us))", "PNG, JPEG, WebP", &types);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  // Makes the portal end the request's path with our token, which is what RequestPath counts on.
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
  g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
  g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
  return g_variant_builder_end(&options);
}

}  // namespace

std::string PortalPictureChooser::RequestPath(const std::string& uniqueName, const std::string& token) {
  // The portal derives the path by the same rule, so a difference here would leave the
  // subscription deaf. A name without the leading colon is taken as it stands.
  std::string sender = uniqueName.empty() || uniqueName[0] != ':' ? uniqueName : uniqueName.substr(1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
}

bool PortalPictureChooser::IsAvailable() const {
  const Owned<GDBusConnection> bus = SessionBus();
  // The list of startable names is fetched only when the portal is not already running.
  return bus && (CallBool(bus.get(), "NameHasOwner", kPortalName) || Activatable(bus.get(), kPortalName));
}

std::optional<std::filesystem::path> PortalPictureChooser::ChoosePicture(const std::string& title) {
  // Atomic because choosers may run on different threads; each request gets its own token:
  // vantora_1, then vantora_2.
  static std::atomic<unsigned> requests{0};
  // The bus and the signal live on this thread's own main context, so the game's threads are never involved.
  Owned<GMainContext> context(g_main_context_new());
  // Has to precede the subscription: GLib delivers a signal on the context that was the thread's
  // default when it was subscribed, and the loop below runs this one.
  g_main_context_push_thread_default(context.get());
  std::optional<std::filesystem::path> chosen;
  {
    const Owned<GDBusConnection> bus = SessionBus();
    if (!bus) {
      engine::Log::Warning("Picture chooser: no session bus for the desktop portal");
    } else {
      const std::string token = "vantora_" + std::to_string(++requests);
      const char* unique = g_dbus_connection_get_unique_name(bus.get());
      const std::string path = RequestPath(unique ? unique : "", token);
      Answer answer;
      // Subscribed before the call, so an answer that comes at once is not missed.
      const guint subscription = g_dbus_connection_signal_subscribe(
          bus.get(), kPortalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
          G_DBUS_SIGNAL_FLAGS_NONE, OnResponse, &answer, nullptr);
      GError* raw = nullptr;
      Owned<GVariant> reply(g_dbus_connection_call_sync(
          bus.get(), kPortalName, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.FileChooser", "OpenFile",
          g_variant_new("(ss@a{sv})", "", title.c_str(), Options(token)), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
          kBusCallMs, nullptr, &raw));
      Owned<GError> error(raw);
      // A failed call skips the wait, since a signal need not follow it.
      if (!reply) {
        engine::Log::Warning(std::string("Picture chooser: the desktop portal refused: ") +
                             (error ? error->message : "no reason"));
      } else {
        while (!answer.arrived) g_main_context_iteration(context.get(), TRUE);
        // Response 1 matches neither branch, so a cancel returns nothing and logs nothing.
        if (answer.response == 0 && !answer.uri.empty()) {
          GError* uriRaw = nullptr;
          gchar* file = g_filename_from_uri(answer.uri.c_str(), nullptr, &uriRaw);
          Owned<GError> uriError(uriRaw);
          if (file && std::strlen(file) <= kMaxPathBytes && file[0] == '/')
            chosen = std::filesystem::path(file);
          else
            engine::Log::Warning("Picture chooser: the portal's answer is not a local file");
          g_free(file);
        } else if (answer.response > 1) {
          engine::Log::Warning("Picture chooser: the desktop portal gave " + std::to_string(answer.response));
        }
      }
      // The subscription holds the address of `answer`, so it must go before this block ends.
      g_dbus_connection_signal_unsubscribe(bus.get(), subscription);
    }
  }
  g_main_context_pop_thread_default(context.get());
  return chosen;
}

}  // namespace Vantora
