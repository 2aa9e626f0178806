#include "tarnix_pack/sign.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "tarnix_pack/output_set.h"

extern char** environ;

namespace tarnix_pack {

namespace {

// Runs a program with an argument vector (no shell, so no argument is ever
// read as a command); its output goes to ours.
int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  g_signer_pid = pid;
  if (int noted = g_stop_signal) kill(pid, noted);  // it came before the signer was known
  int status = 0;
  pid_t waited = waitpid(pid, &status, 0);
  g_signer_pid = 0;
  if (waited < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool SignSetup(const std::string& path, const SignOptions& options, std::string* error) {
  std::string signed_path = path + ".signed-" + std::to_string(getpid());
  // The password never appears on a command line, where other users could read it.
  std::vector<std::string> args = {"osslsigncode", "sign", "-pkcs12", options.certificate, "-h", "sha256"};
  if (!options.password_file.empty()) args.insert(args.end(), {"-readpass", options.password_file});
  if (!options.description.empty()) args.insert(args.end(), {"-n", options.description});
  args.insert(args.end(), {"-in", path, "-out", signed_path});
  std::remove(signed_path.c_str());
  int code = Run(args);
  if (code != 0) {
    std::remove(signed_path.c_str());
    *error = code < 0 ? "cannot start osslsigncode (install it: apt-get install osslsigncode)"
                      : "osslsigncode could not sign " + path;
    return false;
  }
  if (std::rename(signed_path.c_str(), path.c_str()) != 0) {
    std::remove(signed_path.c_str());
    *error = "cannot replace " + path + " by its signed form";
    return false;
  }
  return true;
}

}  // namespace tarnix_pack
