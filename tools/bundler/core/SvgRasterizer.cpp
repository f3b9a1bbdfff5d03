/*
 * Gets pixels out of an SVG by running an external renderer as a child process and loading the PNG
 * it writes. File size and zoom are checked before a process is started; then the child is given a
 * scratch path, waited for, and its output loaded and measured. A guard object owns the scratch
 * path, so the file is removed on the way out whether or not the drawing worked.
 */
#include "tools/bundler/core/SvgRasterizer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/png/PngCodec.h"

extern char** environ;

namespace bundler {
namespace {

namespace fs = std::filesystem;

std::string ZoomText(double zoom) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", zoom);
  return buf;
}

// Removes the renderer's output file however Render leaves.
struct ScratchFile {
  fs::path path;
  ~ScratchFile() {
    std::error_code ec;
    fs::remove(path, ec);
  }
};

}  // namespace

std::optional<baker::Image> SvgRasterizer::Render(const std::string& svgPath, double zoom, std::string& error) const {
  std::error_code ec;
  const auto bytes = fs::file_size(svgPath, ec);
  if (ec) {
    error = "cannot read " + svgPath;
    return std::nullopt;
  }
  if (bytes > kMaxSvgBytes) {
    error = svgPath + " is larger than 1 MB";
    return std::nullopt;
  }
  // Phrased as "not inside the range" so that NaN, which fails both comparisons, is refused as
  // well.
  if (!(zoom > 0 && zoom <= 16)) {
    error = "zoom " + ZoomText(zoom) + " is outside (0, 16]";
    return std::nullopt;
  }
  static std::atomic<unsigned> counter{0};
  const fs::path scratchDir = fs::temp_directory_path(ec);
  if (ec) {
    error = "no folder for scratch files: " + ec.message();
    return std::nullopt;
  }
  // The process id separates bundlers running at once, the atomic counter separates calls within
  // one. The guard exists before the spawn, so a half-written file is removed too.
  ScratchFile out{scratchDir /
                  ("vantora_svg_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".png")};
  // The argument vector needs mutable char pointers, so each argument gets its own string, which
  // has to stay alive until the spawn returns.
  std::string program = program_, zoomFlag = "--zoom", zoomValue = ZoomText(zoom), formatFlag = "--format",
              format = "png", outFlag = "--output", outPath = out.path.string(), input = svgPath;
  std::vector<char*> argv = {program.data(),    zoomFlag.data(), zoomValue.data(),
                             formatFlag.data(), format.data(),   outFlag.data(),
                             outPath.data(),    input.data(),    nullptr};
  pid_t pid = 0;
  // posix_spawnp returns its error number instead of setting errno, hence strerror(rc) below.
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    error = "cannot start " + program_ + ": " + std::strerror(rc);
    return std::nullopt;
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs; only EINTR is worth another try.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = "lost " + program_ + " while it drew " + svgPath;
      return std::nullopt;
    }
  }
  // The exit code means something only after a normal exit, so a child killed by a signal has to
  // be caught first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = program_ + " failed on " + svgPath;
    return std::nullopt;
  }
  std::optional<baker::Image> img = tools_png::LoadPng(out.path.string());
  if (!img || img->Empty()) {
    error = program_ + " wrote no picture for " + svgPath;
    return std::nullopt;
  }
  if (img->width > kMaxPixels || img->height > kMaxPixels) {
    error = svgPath + " draws " + std::to_string(img->width) + "x" + std::to_string(img->height) +
            " pixels, more than 4096 a side";
    return std::nullopt;
  }
  return img;
}

}  // namespace bundler
