// tarnix-pack: makes setups from a manifest, and looks into finished ones.
//
//   tarnix-pack build MANIFEST [-o DIR] [--threads N] [--sign CERT.pfx]
//   tarnix-pack inspect SETUP.EXE [--json]
//   tarnix-pack verify SETUP.EXE
//   tarnix-pack sign SETUP.EXE --certificate CERT.pfx
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <filesystem>

#include "tarnix_pack/inspect.h"
#include "tarnix_pack/manifest.h"
#include "tarnix_pack/setup_builder.h"
#include "tarnix_pack/sign.h"
#include "tarnix_pack/source_file.h"

namespace {

using namespace tarnix_pack;
namespace fs = std::filesystem;

#ifndef TARNIX_DEFAULT_STUB
#define TARNIX_DEFAULT_STUB ""
#endif
#ifndef TARNIX_DEFAULT_UNINSTALLER
#define TARNIX_DEFAULT_UNINSTALLER ""
#endif

// The setup program: --stub, else $TARNIX_STUB, else the one this build knows.
std::string DefaultStub() {
  if (const char* env = std::getenv("TARNIX_STUB")) return env;
  return TARNIX_DEFAULT_STUB;
}

std::string DefaultUninstaller() {
  if (const char* env = std::getenv("TARNIX_UNINSTALLER")) return env;
  std::error_code ec;
  std::string built = TARNIX_DEFAULT_UNINSTALLER;
  return !built.empty() && fs::exists(built, ec) ? built : "";
}

constexpr unsigned kMostThreads = 1024;

// A file that osslsigncode reads: a pipe would have it wait for a writer.
const CLI::Validator kRegularFile(
    [](std::string& path) {
      std::string why;
      return IsRegularFile(path, &why) ? std::string() : path + ": " + why;
    },
    "FILE");

struct BuildCommand {
  std::string manifest, output_dir = ".", stub = DefaultStub(), uninstaller = DefaultUninstaller();
  unsigned threads = 0;
  bool quiet = false;
  SignOptions sign;
};

int Build(const BuildCommand& c) {
  auto start = std::chrono::steady_clock::now();
  BuildPlan plan;
  Diagnostics diag(c.manifest);
  ManifestOptions mo;
  mo.default_uninstaller = c.uninstaller;
  bool read = ReadManifest(c.manifest, mo, &plan, diag);
  for (const std::string& w : diag.warnings()) std::fprintf(stderr, "%s\n", w.c_str());
  if (!read) {
    std::fprintf(stderr, "%s\n", diag.message().c_str());
    return 1;
  }
  if (c.stub.empty()) {
    std::fprintf(stderr, "tarnix-pack: no setup program known; name one with --stub\n");
    return 1;
  }
  BuildOptions bo;
  bo.stub_path = c.stub;
  bo.output_dir = c.output_dir;
  bo.threads = c.threads;
  bo.progress = !c.quiet && isatty(STDERR_FILENO);
  // Signed before it takes its name: a signing that fails leaves the
  // earlier setup in place, not an unsigned one.
  SignOptions s = c.sign;
  if (!plan.languages.empty() && plan.languages[0].product_name) s.description = *plan.languages[0].product_name;
  if (!s.certificate.empty())
    bo.finish_setup = [&s, &c, &plan](const std::string& temporary, std::string* e) {
      if (SignSetup(temporary, s, e)) return true;
      std::string final_path = (fs::path(c.output_dir) / plan.output_name).string();
      for (size_t at; (at = e->find(temporary)) != std::string::npos;) e->replace(at, temporary.size(), final_path);
      return false;
    };
  BuildResult result;
  std::string error;
  if (!BuildSetup(plan, bo, &result, &error)) {
    std::fprintf(stderr, "tarnix-pack: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& w : result.warnings) std::fprintf(stderr, "tarnix-pack: %s\n", w.c_str());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!c.quiet) {
    bool uninstaller = std::any_of(plan.files.begin(), plan.files.end(),
                                   [](const PlannedFile& f) { return f.content.uninstaller; });
    std::printf("%s: %zu items%s, %.1f MiB packed into %.1f MiB in %.2f s", result.setup_path.c_str(), result.files,
                uninstaller ? " (the uninstaller among them)" : "",
                static_cast<double>(result.content_bytes) / 1048576.0, static_cast<double>(result.packed_bytes) / 1048576.0,
                seconds);
    if (!result.volume_paths.empty()) std::printf(", %zu volume(s)", result.volume_paths.size());
    std::printf("%s\n", c.sign.certificate.empty() ? "" : ", signed");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tarnix-pack: makes setups for 32-bit Windows from a TOML manifest"};
  app.require_subcommand(1);

  BuildCommand build;
  CLI::App* b = app.add_subcommand("build", "build the setup a manifest describes");
  b->add_option("manifest", build.manifest, "the manifest (TOML)")->required()->check(CLI::ExistingFile);
  b->add_option("-o,--output", build.output_dir, "folder for the setup and its volumes (default: .)");
  b->add_option("--stub", build.stub, "the setup program to append the Package to");
  b->add_option("--uninstaller", build.uninstaller, "the uninstaller program when the manifest names none");
  // Each thread is started: a number far beyond the cores would only fail to start.
  b->add_option("-j,--threads", build.threads, "compression threads (default: one per core)")
      ->check(CLI::Range(0u, kMostThreads));
  b->add_option("--sign", build.sign.certificate, "sign the setup with this PKCS#12 certificate")->check(kRegularFile);
  b->add_option("--password-file", build.sign.password_file, "file holding the certificate's password")->check(kRegularFile);
  b->add_flag("-q,--quiet", build.quiet, "no progress line and no summary");

  std::string setup;
  bool json = false;
  CLI::App* i = app.add_subcommand("inspect", "show what a setup holds");
  i->add_option("setup", setup, "the setup file")->required();
  i->add_flag("--json", json, "as JSON");

  CLI::App* v = app.add_subcommand("verify", "decode every item of a setup and its volumes and check it");
  v->add_option("setup", setup, "the setup file")->required();

  SignOptions sign;
  CLI::App* s = app.add_subcommand("sign", "sign a finished setup with osslsigncode");
  s->add_option("setup", setup, "the setup file")->required()->check(kRegularFile);
  s->add_option("--certificate", sign.certificate, "PKCS#12 certificate (.pfx)")->required()->check(kRegularFile);
  s->add_option("--password-file", sign.password_file, "file holding the certificate's password")->check(kRegularFile);

  CLI11_PARSE(app, argc, argv);
  // The readers keep to fixed limits; should memory still run out (a huge
  // but sound setup on a small machine), the answer is a message, not an abort.
  try {
    if (b->parsed()) return Build(build);
    if (i->parsed()) return InspectSetup(setup, json, stdout);
    if (v->parsed()) return VerifySetup(setup, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tarnix-pack: out of memory\n");
    return 1;
  }
  std::string error;
  if (!SignSetup(setup, sign, &error)) {
    std::fprintf(stderr, "tarnix-pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
