#pragma once
// A SQLite file system that fails the way a full or read-only disk does, installed as the default for the life
// of the object, so the store under test meets the fault through its ordinary calls. Set() changes the fault
// while connections opened through it stay open: a disk that fills during play, or gets room again.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>

namespace storage_test {

class FaultyVfs {
 public:
  enum class Fault {
    None,      // passes everything to the real file system
    DiskFull,  // no new file can be made and no byte written
    ReadOnly,  // every file opens read-only and nothing new can be made
  };

  explicit FaultyVfs(Fault fault) {
    fault_ = fault;
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "faulty";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.pNext = nullptr;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
  static void Set(Fault fault) { fault_ = fault; }
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

 private:
  struct File {
    // Has to stay the first member, because SQLite passes a pointer to it and Real casts that
    // pointer back to File.
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static bool Exists(const char* name) {
    struct stat st {};
    // SQLite passes a null name for temporary files; they count as not existing, so Open refuses
    // to create them.
    return name && ::stat(name, &st) == 0;
  }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<File*>(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    if (fault_ != Fault::None && !Exists(name) && (flags & SQLITE_OPEN_CREATE)) return SQLITE_CANTOPEN;
    if (fault_ == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = real_->xOpen(real_, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
  }

  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
  }
  static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (fault_ == Fault::None) return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    return fault_ == Fault::DiskFull ? SQLITE_FULL : SQLITE_READONLY;
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (fault_ == Fault::None) return Real(f)->pMethods->xTruncate(Real(f), size);
    return SQLITE_IOERR_TRUNCATE;
  }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
  static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
  static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
  static int CheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
  static int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
  // The shared-memory index of a write-ahead log cannot be made either.
  // A connection that mapped it while the disk was fine keeps it.
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    if (fault_ != Fault::None && !mapped_) return SQLITE_IOERR_SHMOPEN;
    mapped_ = true;
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    if (mapped_) return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    return SQLITE_IOERR_SHMLOCK;
  }
  static void ShmBarrier(sqlite3_file* f) {
    if (mapped_) Real(f)->pMethods->xShmBarrier(Real(f));
  }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    if (!mapped_) return SQLITE_OK;
    mapped_ = false;
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
  }

  // Version 2 tells SQLite that the shared-memory methods are present but the two memory-mapping
  // ones of version 3 are not, hence the null entries at the end.
  static constexpr sqlite3_io_methods kMethods = {2,
                                                  &Close,
                                                  &Read,
                                                  &Write,
                                                  &Truncate,
                                                  &Sync,
                                                  &FileSize,
                                                  &Lock,
                                                  &Unlock,
                                                  &CheckReservedLock,
                                                  &FileControl,
                                                  &SectorSize,
                                                  &DeviceCharacteristics,
                                                  &ShmMap,
                                                  &ShmLock,
                                                  &ShmBarrier,
                                                  &ShmUnmap,
                                                  nullptr,
                                                  nullptr};

  static inline Fault fault_ = Fault::DiskFull;
  static inline bool mapped_ = false;  // one store at a time maps the log's index
  static inline sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace storage_test
