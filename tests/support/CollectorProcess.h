/*
 * Runs the collector script as a child process that lives as long as the C++ object. The
 * constructor starts it and waits for the port it writes to a file, Url gives the address to send
 * events to, and Events reads the output file back. The port stays 0 if the start failed, so check
 * Port before using the address.
 */
#pragma once
// Starts tools/collector/collector.py on a free loopback port for the life of the object, and reads back the
// events it accepted.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantora_test {

class CollectorProcess {
 public:
  explicit CollectorProcess(const std::filesystem::path& folder) : out_(folder / "events.jsonl") {
    const std::filesystem::path portFile = folder / "collector-port.txt";
    std::vector<std::string> args = {"python3",     VANTORA_SOURCE_DIR "/tools/collector/collector.py",
                                     "--out",       out_.string(),
                                     "--port-file", portFile.string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // Waits up to 1000 * 10 ms, about ten seconds. While the file is missing the read fails and
    // the port stays 0.
    for (int i = 0; i < 1000 && pid_ > 0 && port_ == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream(portFile) >> port_;
    }
  }
  ~CollectorProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Collects the exit status so that no zombie process remains.
    waitpid(pid_, &status, 0);
  }
  CollectorProcess(const CollectorProcess&) = delete;
  CollectorProcess& operator=(const CollectorProcess&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(out_);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

 private:
  std::filesystem::path out_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace vantora_test
