/*
 * Finds resource files under one root folder and loads them as text, bytes, JSON, prototypes or
 * typed assets. Prototypes and typed assets are cached by path until released, while text, bytes
 * and JSON are read from disk at each call. LoadTemplate is also handed to ObjectBuilder at static
 * initialisation, so builds can fetch templates by path.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// Resource state: the assets folder, loaded templates and typed assets.
struct ResState {
  std::string Root;
  // Owns the prototypes: a pointer from LoadTemplate dangles once its entry is erased.
  std::map<std::string, std::unique_ptr<PrototypeSet>> Templates;
  // The type is part of the key, so one path can hold an asset of each type. Callers share
  // ownership and keep their copy after a release.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> Typed;
};
ResState& R() {
  static ResState r;
  return r;
}

// A leading slash is refused because joining an absolute path would discard the root. Whole
// components are compared, so "a/../b" fails but "a..b" passes.
bool SafeRelative(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  fs::path p(path);
  for (auto& part : p)
    if (part == "..") return false;
  return path.find('\0') == std::string::npos;
}

// Binary mode keeps the bytes unchanged; an empty file gives an empty string, not an absent value.
std::optional<std::string> ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const bool kInstalled = [] {
  ObjectBuilder::SetTemplateResolver([](const std::string& p) { return Resources::LoadTemplate(p); });
  return true;
}();

}  // namespace

// Cached assets stay; only later file lookups use the new folder.
void Resources::SetRoot(const std::string& dir) { R().Root = dir; }

const std::string& Resources::Root() {
  if (R().Root.empty()) {
    if (const char* env = std::getenv("DB_ASSETS_DIR")) R().Root = env;
    else R().Root = "assets";
  }
  return R().Root;
}

std::optional<std::string> Resources::Resolve(const std::string& path, const std::vector<std::string>& exts) {
  if (!SafeRelative(path)) return std::nullopt;
  fs::path base = fs::path(Root()) / path;
  std::error_code ec;
  // With an error code passed, a file system error counts as not found instead of throwing.
  if (fs::is_regular_file(base, ec)) return base.string();
  for (auto& e : exts) {
    fs::path p = base;
    // Appends to the file name without replacing an extension: "a.b" with ".json" becomes
    // "a.b.json".
    p += e;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto f = Resolve(path, {".txt", ".json", ".bytes"});
  if (!f) return std::nullopt;
  return ReadFile(*f);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path) {
  // The order differs from LoadText: with both X.txt and X.bytes present, this reads X.bytes and
  // LoadText reads X.txt.
  auto f = Resolve(path, {".bytes", ".txt", ".json"});
  if (!f) return std::nullopt;
  auto text = ReadFile(*f);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
  auto f = Resolve(path, {".json"});
  if (!f) return std::nullopt;
  auto text = ReadFile(*f);
  if (!text) return std::nullopt;
  std::string why;
  auto j = JsonParse(*text, &why);
  if (!j) Log::Error("resource '" + path + "' is not valid JSON");
  return j;
}

const GameObject* Resources::LoadTemplate(const std::string& path) {
  auto& t = R().Templates;
  // A null entry is a build that failed before; it is not retried until released. A missing or
  // invalid file is not cached, so it is looked up again.
  if (auto it = t.find(path); it != t.end()) return it->second ? it->second->Root() : nullptr;
  auto j = LoadJson(path);
  if (!j) return nullptr;
  auto set = ObjectBuilder::BuildPrototype(*j, path);
  // Taken before the move below empties set.
  const GameObject* root = set ? set->Root() : nullptr;
  t[path] = std::move(set);
  return root;
}

void Resources::ReleaseTemplate(const std::string& path) { R().Templates.erase(path); }

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  const GameObject* proto = LoadTemplate(path);
  if (!proto) return nullptr;
  return World::Instantiate(proto, parent);
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent, Vec3 position, Quat rotation) {
  const GameObject* proto = LoadTemplate(path);
  if (!proto) return nullptr;
  return World::Instantiate(proto, parent, position, rotation);
}

std::unordered_map<std::type_index, Resources::AnyLoader>& Resources::Loaders() {
  static std::unordered_map<std::type_index, AnyLoader> l;
  return l;
}

std::shared_ptr<void> Resources::LoadTyped(std::type_index type, const std::string& path) {
  auto key = std::make_pair(type, path);
  auto& typed = R().Typed;
  if (auto it = typed.find(key); it != typed.end()) return it->second;
  auto l = Loaders().find(type);
  if (l == Loaders().end()) {
    Log::Error("no loader for the resource type of '" + path + "'");
    return nullptr;
  }
  // Loaders receive the raw path and need not go through Resolve, so it is checked here too.
  if (!SafeRelative(path)) return nullptr;
  auto v = l->second(path);
  // Failures are not cached, so the next call runs the loader again.
  if (v) typed[key] = v;
  return v;
}

// Drops the path's assets of every type as well as its template.
void Resources::Release(const std::string& path) {
  auto& typed = R().Typed;
  for (auto it = typed.begin(); it != typed.end();)
    if (it->first.second == path) it = typed.erase(it);
    else ++it;
  ReleaseTemplate(path);
}

void Resources::UnloadAll() {
  R().Typed.clear();
  R().Templates.clear();
}

}  // namespace eng
