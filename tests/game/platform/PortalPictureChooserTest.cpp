// The desktop portal's chooser against a stand-in portal on a private session bus: the request the game
// sends (title, token, filters) and the answers it takes (a file, a cancel, something that is not a file).
#include "game/platform/PortalPictureChooser.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>

#include "engine/log/Log.h"

namespace {

// Owns "org.freedesktop.portal.Desktop" on the test bus and answers OpenFile on the request object the
// caller asked for, with what the test set.
class StandInPortal {
 public:
  // The test sets the answer before ChoosePicture and reads the recorded request after it returns;
  // the portal thread uses these fields in between.
  guint32 response = 0;
  std::string uri;
  // What the last request carried.
  std::string title, token, filters;

  void Start() {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits at most 500 times 10 ms, about 5 s, for the name. The lock is released during the
    // sleep because Run needs it to set owned_.
    for (int i = 0; i < 500 && !owned_; ++i) {
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      lock.lock();
    }
  }
  // Does nothing if Start was not called, as the loop is null and the thread cannot be joined.
  // Otherwise the loop must quit first, or join would wait without end.
  void Stop() {
    if (loop_) g_main_loop_quit(loop_);
    if (thread_.joinable()) thread_.join();
  }
  bool Owned() {
    std::lock_guard<std::mutex> lock(mutex_);
    return owned_;
  }

 private:
  static constexpr const char* kXml =
      "<node><interface name='org.freedesktop.portal.FileChooser'><method name='OpenFile'>"
      "<arg type='s' name='parent_window' direction='in'/><arg type='s' name='title' direction='in'/>"
      "<arg type='a{sv}' name='options' direction='in'/><arg type='o' name='handle' direction='out'/>"
      "</method></interface></node>";

  // Runs on the portal's thread. It records the request, replies with the path of the request
  // object, and then sends the user's answer as a Response signal on that path.
  static void OnCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar*,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<StandInPortal*>(data);
    const gchar* parent = nullptr;
    const gchar* title = nullptr;
    GVariant* options = nullptr;
    // &s borrows text that belongs to the parameters, while @a{sv} gives a reference of its own,
    // which is released below.
    g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
    self->title = title;
    const gchar* token = nullptr;
    // The token points into `options`, so it is copied before those are released.
    if (g_variant_lookup(options, "handle_token", "&s", &token)) self->token = token;
    if (GVariant* filters = g_variant_lookup_value(options, "filters", G_VARIANT_TYPE("a(sa(us))"))) {
      gchar* text = g_variant_print(filters, FALSE);
      self->filters = text;
      g_free(text);
      g_variant_unref(filters);
    }
    g_variant_unref(options);
    // Built from the caller's bus name and its token, so the caller can work out the same path and
    // listen there before it sends the request.
    const std::string path = Vantora::PortalPictureChooser::RequestPath(sender, self->token);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
    // With no URI set, the results go out as an empty dictionary, without a uris entry at all.
    if (!self->uri.empty()) {
      const gchar* uris[] = {self->uri.c_str(), nullptr};
      g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
    }
    // To everyone listening, as the real portal does: only a caller with a match rule hears it.
    g_dbus_connection_emit_signal(bus, nullptr, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", self->response, &results), nullptr);
  }

  void Run() {
    GMainContext* context = g_main_context_new();
    // GDBus calls the handlers of an object in the context that was the thread's default at
    // registration. This must therefore come before the object is registered, or OnCall would not
    // run in this loop.
    g_main_context_push_thread_default(context);
    loop_ = g_main_loop_new(context, FALSE);
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kXml, nullptr);
    static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
    const guint object = g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                                           &vtable, this, nullptr, nullptr);
    // Asked for after the object is registered, so a caller that sees the name also finds the
    // object behind it.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", Vantora::PortalPictureChooser::kPortalName, 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // An error or no reply within 3 s gives null, and the test then stops at its check of
      // Owned().
      owned_ = reply != nullptr;
    }
    // Blocks until Stop quits the loop; what was set up above is then released on this same
    // thread.
    g_main_loop_run(loop_);
    g_dbus_connection_unregister_object(bus, object);
    g_dbus_node_info_unref(node);
    g_object_unref(bus);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  std::mutex mutex_;
  bool owned_ = false;
};

class PortalPictureChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The private bus must be up before chooser or portal asks for the session bus, since its
    // address is taken from the environment.
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);  // DBUS_SESSION_BUS_ADDRESS now names the private bus
  }
  void TearDown() override {
    // The portal thread has to give up its reference to the shared bus connection first, because
    // g_test_dbus_down waits for that connection to go away.
    portal.Stop();
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }
  StandInPortal portal;

 private:
  GTestDBus* bus_ = nullptr;
};

TEST_F(PortalPictureChooserTest, AsksThePortalAndTakesItsAnswer) {
  Vantora::PortalPictureChooser chooser;
  EXPECT_FALSE(chooser.IsAvailable()) << "no portal on the bus yet";
  portal.Start();
  ASSERT_TRUE(portal.Owned());
  // The chooser was built before the portal came up, so availability is not settled in its
  // constructor.
  EXPECT_TRUE(chooser.IsAvailable());

  engine::ScopedLogCapture log;
  // A file is returned just for response 0 with a file URI, whose escapes are decoded:
  // cat%20one.jpg becomes "cat one.jpg".
  const struct {
    guint32 response;
    const char* uri;
    std::optional<std::filesystem::path> chosen;
  } cases[] = {
      {0, "file:///home/p/Pictures/cat%20one.jpg", std::filesystem::path("/home/p/Pictures/cat one.jpg")},
      {1, "", std::nullopt},                             // cancelled
      {2, "", std::nullopt},                             // the portal failed
      {0, "https://example.org/cat.jpg", std::nullopt},  // not a local file
      {0, "", std::nullopt},                             // no file in a success
  };
  for (const auto& c : cases) {
    portal.response = c.response;
    portal.uri = c.uri;
    // Waits for the Response signal, which the portal's own thread sends, so one call covers the
    // whole exchange.
    EXPECT_EQ(chooser.ChoosePicture("Add a \"picture\" $(id)"), c.chosen) << c.response << " " << c.uri;
  }
  EXPECT_EQ(portal.title, "Add a \"picture\" $(id)") << "the title is one typed argument";
  // Just the prefix is fixed; the rest of the token is left open.
  EXPECT_EQ(portal.token.rfind("vantora_", 0), 0u) << portal.token;
  EXPECT_EQ(portal.filters, "[('PNG, JPEG, WebP', [(1, 'image/png'), (1, 'image/jpeg'), (1, 'image/webp')])]");
}

TEST(PortalPictureChooser, RequestPathFromTheUniqueName) {
  // The colon in front is dropped and every dot becomes an underscore, as the second name with its
  // two dots shows.
  EXPECT_EQ(Vantora::PortalPictureChooser::RequestPath(":1.42", "vantora_3"),
            "/org/freedesktop/portal/desktop/request/1_42/vantora_3");
  EXPECT_EQ(Vantora::PortalPictureChooser::RequestPath(":12.7.1", "t"),
            "/org/freedesktop/portal/desktop/request/12_7_1/t");
}

}  // namespace
