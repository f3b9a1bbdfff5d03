#pragma once
// Where the data folder outlives the program only once it is written back: in the browser the folder is a
// copy in memory of the page's stored database, and Flush() starts writing it back (coalesced: one write at
// a time, and one more if something changed meanwhile). On the desktop files are already on disk.
namespace engine {

struct PersistentStorage {
  static void Flush();
  // False when the browser refused storage (private mode, full): progress then lasts only as long as the page.
  static bool Available();
};

}  // namespace engine
