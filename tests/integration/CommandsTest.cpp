/*
 * Checks the command line of the real binary: help and version texts, the words command and the
 * --config overrides. The first two tests go through a shell with Stdout, which sees standard
 * output and the exit code but drops stderr. The override test needs the error text, so it uses
 * RunApp, which keeps stderr apart.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

// Runs duckbrawl and returns what it printed on stdout (exit code in *rc).
std::string Stdout(const std::string& args, int* rc) {
  // args is shell text: the single quotes in the cases keep a phrase with spaces, or an empty
  // word, together as one argument.
  std::string cmd = std::string(DB_DUCKBRAWL_EXE) + " " + args + " 2>/dev/null";
  std::string out;
  // If popen fails, *rc keeps the caller's -1, which matches no expected code.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    *rc = WEXITSTATUS(pclose(p));
  }
  return out;
}

TEST(CommandsTest, HelpAndVersionAnswerOnStandardOutputAndSucceed) {
  struct Case {
    std::string Args, Starts;
  };
  const std::string game = "usage: duckbrawl [--headless]";
  const std::vector<Case> cases = {
      {"--help", game},
      {"-h", game},
      {"--headless --frames 3 --help", game},
      {"--nope --help", game},  // help wins over a bad line
      {"--version", "Duck Brawl "},
      {"words --help", "usage: duckbrawl words check|nickname"},
      {"preview -h", "usage: duckbrawl preview"},
      {"kv --help", "usage: duckbrawl kv list"},  // a command that parses its own line
  };
  for (const auto& c : cases) {
    int rc = -1;
    std::string out = Stdout(c.Args, &rc);
    EXPECT_EQ(rc, 0) << c.Args;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(out.rfind(c.Starts, 0), 0u) << c.Args << " printed: " << out;
  }
  int rc = -1;
  std::string all = Stdout("--help", &rc);
  for (const char* cmd : {"duckbrawl words ", "duckbrawl kv ", "duckbrawl preview ", "duckbrawl --version"})
    EXPECT_NE(all.find(cmd), std::string::npos) << cmd;
  // Every command has one line, also one that parses its own arguments.
  for (const std::string cmd : {"duckbrawl lab ", "duckbrawl kv "}) {
    const size_t first = all.find(cmd);
    EXPECT_NE(first, std::string::npos) << cmd;
    // If the first search missed, first + 1 wraps round to 0 and this search finds nothing either,
    // so only the check above fails.
    EXPECT_EQ(all.find(cmd, first + 1), std::string::npos) << cmd << " listed twice:\n" << all;
  }
  std::string version = Stdout("--version", &rc);
  EXPECT_NE(version.find_first_of("0123456789"), std::string::npos) << version;
}

TEST(CommandsTest, WordsCheckAndNickname) {
  struct Case {
    std::string Args, Out;
  };
  // The whole output is compared, newline included. In the first nickname case the emoji is
  // dropped and the rest is cut to seven characters, 3 Chinese and 4 Latin; a nickname of only an
  // emoji leaves an empty line.
  const std::vector<Case> cases = {
      {"words check '你是傻逼'", "banned\n"},
      {"words check 'F U C K'", "banned\n"},
      {"words check '小黄鸭'", "clean\n"},
      {"words check ''", "banned\n"},
      {"words nickname '小黄鸭😀abcdefg'", "小黄鸭abcd\n"},
      {"words nickname '官方客服小王'", "banned\n"},
      {"words nickname '😀'", "\n"},
  };
  for (const auto& c : cases) {
    int rc = -1;
    EXPECT_EQ(Stdout(c.Args, &rc), c.Out) << c.Args;
    // A banned word still exits with 0: the verdict is in the printed text. Code 2 is for a
    // subcommand it does not know, as below.
    EXPECT_EQ(rc, 0) << c.Args;
  }
  int rc = -1;
  Stdout("words frobnicate x", &rc);
  EXPECT_EQ(rc, 2);
}

TEST(CommandsTest, BadConfigOverridesStopTheLaunchWithTheReason) {
  std::string data = dbtest::TempDir("config-flag");
  struct Case {
    std::vector<std::string> Args;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {{"--config", "Bogus=1"}, "no build setting 'Bogus'"},
      {{"--config", "IsAntiAdd=maybe"}, "IsAntiAdd expected true or false, not 'maybe'"},
      {{"--config", "IsAntiAdd"}, "expected KEY=VALUE"},
  };
  for (const auto& c : cases) {
    auto args = c.Args;
    // The rest is a complete two-frame launch, so the override is the only thing that can stop it.
    args.insert(args.end(), {"--headless", "--frames", "2", "--fixed-dt", "0.025", "--data-dir", data});
    auto r = dbtest::RunApp(args, data);
    EXPECT_NE(r.ExitCode, 0) << c.Args[1];
    EXPECT_NE(r.Stderr.find(c.Error), std::string::npos) << r.Stderr;
  }
  // The counterpart to the cases above: the same launch with two valid overrides must succeed,
  // which also shows that --config may be repeated.
  auto ok = dbtest::RunApp({"--config", "IsAntiAdd=false", "--config", "_Channel=IOS", "--headless", "--frames", "2",
                            "--fixed-dt", "0.025", "--data-dir", data},
                           data);
  EXPECT_EQ(ok.ExitCode, 0) << ok.Stderr;
}

}  // namespace
