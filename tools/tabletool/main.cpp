// tabletool: the data tables' command-line tool.
//
//   tabletool scramble <in> <out>        scramble one file (plain -> shipped)
//   tabletool unscramble <in> <out>      unscramble one file (shipped -> plain)
//   tabletool validate <tables-dir>      check a folder of plain tables
//   tabletool build <tables-dir> <out>   validate, then write <out>/<Name>.bytes
//
// The plain JSON tables are the source of truth; the build runs validate and
// build so the shipped files are never edited by hand. Exit code 0 on success.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/config/CfgTables.h"
#include "game/config/CfgValidator.h"
#include "game/config/XORUtil.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  std::string t = s.str();
  return std::vector<uint8_t>(t.begin(), t.end());
}

// Writes through a temporary file and a rename, and only when the content
// changed, so parallel builds and unchanged tables leave the file alone.
bool WriteIfChanged(const fs::path& p, const std::vector<uint8_t>& bytes) {
  if (auto old = ReadBytes(p); old && *old == bytes) return true;
  fs::path tmp = p;
  tmp += ".tmp" + std::to_string(static_cast<unsigned long>(::getpid()));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

int Usage() {
  std::cerr << "usage: tabletool scramble|unscramble <in> <out>\n"
               "       tabletool validate <tables-dir>\n"
               "       tabletool build <tables-dir> <out-dir>\n";
  return 2;
}

int Scramble(const fs::path& in, const fs::path& out) {
  auto bytes = ReadBytes(in);
  if (!bytes) {
    std::cerr << "tabletool: cannot read " << in << "\n";
    return 1;
  }
  game::XORUtil::EXOR(*bytes);
  if (!WriteIfChanged(out, *bytes)) {
    std::cerr << "tabletool: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

bool Validate(const game::CfgValidator::TableTexts& texts) {
  auto issues = game::CfgValidator::Validate(texts);
  for (const auto& i : issues) std::cerr << i.Table << ": " << i.Message << " [" << i.Kind << "]\n";
  if (!issues.empty()) std::cerr << "tabletool: " << issues.size() << " problem(s) in the tables\n";
  return issues.empty();
}

int Build(const fs::path& dir, const fs::path& out) {
  auto texts = game::CfgValidator::ReadFolder(dir.string());
  if (!Validate(texts)) return 1;
  std::error_code ec;
  fs::create_directories(out, ec);
  size_t total = 0;
  for (const auto& d : game::CfgTables::All()) {
    // Shipped files hold the table without layout whitespace, members in order.
    std::string compact = eng::OrderedJson::parse(texts.at(std::string(d.CfgName))).dump();
    std::vector<uint8_t> bytes(compact.begin(), compact.end());
    game::XORUtil::EXOR(bytes);
    fs::path target = out / (std::string(d.CfgName) + ".bytes");
    if (!WriteIfChanged(target, bytes)) {
      std::cerr << "tabletool: cannot write " << target << "\n";
      return 1;
    }
    total += bytes.size();
  }
  std::cout << "tabletool: " << game::CfgTables::All().size() << " tables, " << total << " bytes\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) return Usage();
  try {
    if ((a[0] == "scramble" || a[0] == "unscramble") && a.size() == 3) return Scramble(a[1], a[2]);
    if (a[0] == "validate" && a.size() == 2) {
      if (!fs::is_directory(a[1])) {
        std::cerr << "tabletool: no folder " << a[1] << "\n";
        return 1;
      }
      return Validate(game::CfgValidator::ReadFolder(a[1])) ? 0 : 1;
    }
    if (a[0] == "build" && a.size() == 3) return Build(a[1], a[2]);
  } catch (const std::exception& e) {
    std::cerr << "tabletool: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
