/*
 * Runs the content server script as a child process and gives tests its address and request log.
 * Start builds the command line from the stored options, forks, and polls a port file until the
 * server has written its port; Stop ends the process, and Restart does both with the same options.
 * Each start gets a new temporary folder, so the request log begins empty again after Restart but
 * can still be read after a plain Stop.
 */
#pragma once
// Starts tools/contentserver/serve.py on a free loopback port for one test (or benchmark) and stops it again.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef VANTORA_SOURCE_DIR
#define VANTORA_SOURCE_DIR "."
#endif

namespace net_test {

class ContentServerProcess {
 public:
  struct Options {
    std::filesystem::path root;       // holds AssetBundles/
    std::vector<std::string> faults;  // "KIND:GLOB", see serve.py
    int trickleRate = 0;              // bytes a second; 0 keeps the server's default
    bool noGzip = false;
    std::string redirectTo;  // for the "redirect" fault
  };

  // Does not throw when the server fails to start; callers have to ask Running().
  explicit ContentServerProcess(Options options) : options_(std::move(options)) { Start(); }
  ~ContentServerProcess() {
    // The server goes first, so that it is no longer writing when its folder is removed. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    Stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  ContentServerProcess(const ContentServerProcess&) = delete;
  ContentServerProcess& operator=(const ContentServerProcess&) = delete;

  bool Running() const { return port_ > 0; }
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>", no trailing slash.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // One "<method> <path> <status>" line per request answered so far.
  std::vector<std::string> RequestLog() const {
    std::vector<std::string> lines;
    std::ifstream in(logFile_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  size_t CountRequests(const std::string& method, const std::string& pathSuffix) const {
    size_t n = 0;
    for (const std::string& line : RequestLog()) {
      std::istringstream s(line);
      std::string m, path;
      s >> m >> path;
      // The length is compared first, because the subtraction would wrap around for a path shorter
      // than the suffix. "/b.txt" counts a request for "/a/b.txt".
      if (m == method && path.size() >= pathSuffix.size() &&
          path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
        ++n;
    }
    return n;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      // Makes a second Stop do nothing, as when the destructor follows an explicit call.
      pid_ = -1;
    }
    port_ = 0;
  }

  // Starts again with the same options (on a new port).
  void Restart() {
    Stop();
    Start();
  }

 private:
  void Start() {
    std::error_code ec;
    // The process id separates test programs running at once, the counter separates starts within
    // one. A new folder also means an old port file cannot be taken for the new server's.
    const auto stamp = std::to_string(getpid()) + "-" + std::to_string(++Counter());
    const auto dir = std::filesystem::temp_directory_path(ec) / ("contentserver-" + stamp);
    std::filesystem::create_directories(dir, ec);
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    dir_ = dir;
    portFile_ = (dir / "port").string();
    logFile_ = (dir / "requests.log").string();
    std::vector<std::string> args = {"python3",     std::string(VANTORA_SOURCE_DIR) + "/tools/contentserver/serve.py",
                                     "--root",      options_.root.string(),
                                     "--port",      "0",
                                     "--port-file", portFile_,
                                     "--log-file",  logFile_,
                                     "--quiet"};
    for (const auto& f : options_.faults) args.insert(args.end(), {"--fault", f});
    if (options_.trickleRate > 0) args.insert(args.end(), {"--trickle-rate", std::to_string(options_.trickleRate)});
    if (options_.noGzip) args.push_back("--no-gzip");
    if (!options_.redirectTo.empty()) args.insert(args.end(), {"--redirect-to", options_.redirectTo});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
      execvp("python3", argv.data());
      // Reached only if python3 could not be started. _exit leaves without running the exit
      // handlers or flushing the buffers copied from the parent.
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(portFile_);
      int port = 0;
      if (in >> port && port > 0) {
        port_ = port;
        return;
      }
      int status = 0;
      // Notices a child that has already ended, so a failed start does not wait out the 15
      // seconds. The child is collected by this call, so its id must not be used again. After a
      // timeout the id is kept, and Stop can still end the process.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  static int& Counter() {
    static int n = 0;
    return n;
  }

  Options options_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path dir_;
  std::string portFile_;
  std::string logFile_;
};

}  // namespace net_test
