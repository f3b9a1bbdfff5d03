/*
 * Ties one child process and one scratch folder to the lifetime of an object. The constructor
 * makes the folder and lets Start write a config, fork, exec and poll until a connection succeeds.
 * Only then does port_ leave 0, so callers check Running() before they use Url(). The destructor
 * stops the child before it deletes the folder the child writes to.
 */
#pragma once
// Runs Debian's nginx as a plain static file server over a folder, on a free loopback port, for one test.
// Available() is false when nginx is not installed; such tests skip.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace net_test {

class NginxProcess {
 public:
  static constexpr const char* kBinary = "/usr/sbin/nginx";
  static bool Available() { return access(kBinary, X_OK) == 0; }

  explicit NginxProcess(const std::filesystem::path& root) {
    if (!Available()) return;
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/vantora-nginx-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    // A port bound and freed just now is free unless another process takes it first; try a few.
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) Start(root, FreePort());
  }
  ~NginxProcess() {
    if (pid_ > 0) {
      // The blocking wait reaps the child and makes sure it no longer writes into dir_ when the
      // folder is removed below.
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test binary.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // A copy would signal the same pid and delete the same folder a second time.
  NginxProcess(const NginxProcess&) = delete;
  NginxProcess& operator=(const NginxProcess&) = delete;

  bool Running() const { return port_ > 0; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Gives an empty string when there is no log to open. Read it while the object lives, since the
  // destructor deletes the file.
  std::string ErrorLog() const {
    std::ifstream in(dir_ / "error.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  // Port 0 in the zeroed address makes the kernel pick a free port, which getsockname reads back.
  // A failed bind gives 0, which Start treats as nothing to try.
  static int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port = ntohs(addr.sin_port);
    close(fd);
    return port;
  }
  static bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    close(fd);
    return ok;
  }

  void Start(const std::filesystem::path& root, int port) {
    if (port <= 0) return;
    const std::string d = dir_.string();
    // The temporary stream is closed at the end of this statement, so the config is complete on
    // disk before the fork. With daemon and master_process off the forked process is itself the
    // server, so pid_ is the one to signal. The temp paths point into dir_ so that nginx needs no
    // system folders.
    std::ofstream(dir_ / "nginx.conf") << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                       << "error_log " << d << "/error.log warn;\npid " << d << "/nginx.pid;\n"
                                       << "events { worker_connections 64; }\n"
                                       << "http {\n  access_log off;\n"
                                       << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d
                                       << "/proxy;\n"
                                       << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d
                                       << "/uwsgi;\n"
                                       << "  scgi_temp_path " << d << "/scgi;\n"
                                       << "  types { text/plain manifest; }\n  default_type application/octet-stream;\n"
                                       << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root.string()
                                       << ";\n"
                                       << "    location / { autoindex off; }\n  }\n}\n";
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execl(kBinary, "nginx", "-p", d.c_str(), "-e", (d + "/error.log").c_str(), "-c", (d + "/nginx.conf").c_str(),
            static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit skips the exit handlers and stdio buffers inherited
      // from the test process.
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Accepts(port)) {
        port_ = port;
        return;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // it could not start (the port was taken)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  // Also the ready flag: 0 until the server has accepted a connection.
  int port_ = 0;
};

}  // namespace net_test
