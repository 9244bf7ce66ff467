#include "platform/fonts/StartupSnapshot.h"

#include <QXmlStreamReader>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

namespace fonts {
namespace {

constexpr std::string_view kHeader = "quillory-startup 2\n";

// Each field a record "<tag> <length>\n<bytes>\n": names and patterns may hold any byte
// but NUL, newlines included.
void record(std::string& out, std::string_view tag, std::string_view bytes) {
  out.append(tag).append(" ").append(std::to_string(bytes.size())).append("\n").append(bytes).append("\n");
}

// The records of a kept file, one after another.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  // The next record; false at a malformed one.
  bool next(std::string_view& tag, std::string_view& bytes) {
    const std::size_t space = text_.find(' ', at_);
    const std::size_t line = text_.find('\n', at_);
    if (space == std::string_view::npos || line == std::string_view::npos || space > line) return false;
    std::size_t length = 0;
    const char* first = text_.data() + space + 1;
    const char* last = text_.data() + line;
    const auto [end, error] = std::from_chars(first, last, length);
    if (error != std::errc() || end != last || length > text_.size() - line - 1) return false;
    const std::size_t start = line + 1;
    if (start + length >= text_.size() || text_[start + length] != '\n') return false;
    tag = text_.substr(at_, space - at_);
    bytes = text_.substr(start, length);
    at_ = start + length + 1;
    return true;
  }
  bool atEnd() const { return at_ == text_.size(); }
  std::size_t at() const { return at_; }
  void skip(std::size_t n) { at_ += n; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

constexpr std::uint64_t kFnvStart = 14695981039346656037ull;

std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = kFnvStart) {
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// NUL ends each name of a list: no name holds one.
std::uint64_t hashName(std::string_view name, std::uint64_t hash) {
  return fnv1a(std::string_view("", 1), fnv1a(name, hash));
}

// A folder of the user's only, made where missing.
bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// Whether `path` is a folder of the user's own, not a link to one: a cache folder others
// may write to (a shared one, world-writable) could hold a `quillory` of theirs.
bool ownFolder(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// The elements the small configuration is made of; anything else (<dir>, <include>,
// <cachedir>, <selectfont>, <config>) reaches beyond the faces it is given.
constexpr const char16_t* kRenderingElements[] = {u"fontconfig", u"alias", u"family", u"prefer", u"accept",
                                                  u"default",    u"match", u"test",   u"edit",   u"string",
                                                  u"bool",       u"int",   u"double", u"const"};
bool renderingElement(QStringView name) {
  for (const char16_t* allowed : kRenderingElements)
    if (name == QStringView(allowed)) return true;
  return false;
}

// The list as parseAnswers left it: its names, each ended by a NUL, which no name holds.
// One record for the whole list: a record of its own for each of 100 000 names made the
// file a quarter larger and its reading twice as long.
struct ListBytes {
  std::string_view names;
  std::size_t count = 0;
};

// Every record of `text` into `s`, but the list's names, which are left in `list`.
bool parseAnswers(std::string_view text, std::optional<std::string_view> key, StartupSnapshot& s,
                  ListBytes& list) {
  if (!text.starts_with(kHeader)) return false;
  Reader reader(text);
  reader.skip(kHeader.size());
  std::string_view tag, bytes;
  // The key first and once: a later one would make the file read for two keys.
  if (!reader.next(tag, bytes) || tag != "key" || (key && bytes != *key)) return false;
  s.key = bytes;
  bool listed = false;
  while (reader.next(tag, bytes)) {
    if (tag == "end") return reader.atEnd() && AreRenderingRules(s.rules);
    if (tag == "families") {
      if (listed || (!bytes.empty() && bytes.back() != '\0')) return false;  // once, whole
      listed = true;
      list.names = bytes;
      list.count = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    } else if (tag == "path") {
      s.watched.push_back({std::string(bytes), {}});
      if (!reader.next(tag, bytes) || tag != "state") return false;
      s.watched.back().state = bytes;
    } else if (tag == "rules") {
      s.rules = bytes;
    } else if (tag == "song") {
      s.songFamily = bytes;
    } else if (tag == "refresh") {
      s.refreshFile = bytes;
    } else if (tag == "face") {
      s.faces.emplace_back(bytes);
    } else if (tag == "absent") {
      s.absent.emplace_back(bytes);
    } else if (tag == "char" || tag == "generic") {
      std::uint32_t c = 0;
      const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), c);
      if (error != std::errc() || end != bytes.data() + bytes.size() || c > 0x10FFFF) return false;
      (tag == "char" ? s.uncovered : s.generic).push_back(c);
    } else if (tag == "named") {
      s.named.emplace_back(bytes);
    } else if (tag == "folder") {
      s.homes.folders.emplace_back(bytes);
    } else if (tag == "homes") {
      s.homes.entries = bytes;
    } else {
      return false;
    }
  }
  return false;  // cut short: no end record
}

// Each name of a list as parseAnswers left it. Those reading them make room for all at
// once (ListBytes::count): growing a list of 100 000 names step by step touched twice the
// memory, and fresh memory is what the start spent its time on.
template <class Visit>
void forEachName(std::string_view names, Visit visit) {
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = names.find('\0', at);  // the last name's NUL ends the bytes
    visit(names.substr(at, end - at));
    at = end + 1;
  }
}

// Pages for a kept file to be read into, made in one call: each fresh page taken one fault
// at a time costs some 10 us on a virtual machine, more than reading the file into it
// (4 MB took 11 ms that way, against about 1 ms made at once). Null where there are none.
char* filledPages(std::size_t size) {
  void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return at == MAP_FAILED ? nullptr : static_cast<char*>(at);
}

}  // namespace

std::string Serialize(const StartupSnapshot& s) {
  std::string out(kHeader);
  record(out, "key", s.key);
  for (const WatchedPath& w : s.watched) {
    record(out, "path", w.path);
    record(out, "state", w.state);
  }
  record(out, "rules", s.rules);
  record(out, "song", s.songFamily);
  record(out, "refresh", s.refreshFile);
  for (const std::string& face : s.faces) record(out, "face", face);
  for (const std::string& name : s.absent) record(out, "absent", name);
  for (char32_t c : s.uncovered) record(out, "char", std::to_string(static_cast<std::uint32_t>(c)));
  for (char32_t c : s.generic) record(out, "generic", std::to_string(static_cast<std::uint32_t>(c)));
  for (const std::string& name : s.named) record(out, "named", name);
  for (const std::string& folder : s.homes.folders) record(out, "folder", folder);
  record(out, "homes", s.homes.entries);
  std::string names;
  for (const std::string& name : s.families) names.append(name).push_back('\0');
  record(out, "families", names);
  record(out, "end", "");
  return out;
}

bool AreRenderingRules(std::string_view rules) {
  // Read as QtFontSet hands them to fontconfig, inside one <fontconfig> element.
  const QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\"?><fontconfig>") +
                         QByteArray(rules.data(), static_cast<qsizetype>(rules.size())) +
                         QByteArrayLiteral("</fontconfig>");
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartDocument:
      case QXmlStreamReader::EndDocument:
      case QXmlStreamReader::EndElement:
      case QXmlStreamReader::Characters: break;
      case QXmlStreamReader::StartElement:
        if (!renderingElement(reader.name())) return false;
        break;
      default:  // a DTD, an entity, a processing instruction, a comment: never written
        return false;
    }
  }
  return !reader.hasError();
}

std::optional<StartupSnapshot> Parse(std::string_view text, std::optional<std::string_view> key) {
  StartupSnapshot s;
  ListBytes list;
  if (!parseAnswers(text, key, s, list)) return std::nullopt;
  s.families.reserve(list.count);
  forEachName(list.names, [&](std::string_view name) { s.families.emplace_back(name); });
  return s;
}

void KeptFile::Unmap::operator()(char* bytes) const { munmap(bytes, size); }

PackedTexts KeptFile::TakeList() {
  PackedTexts names;
  names.Reserve(count_);
  forEachName(list_, [&](std::string_view name) { names.Append(name); });
  bytes_.reset();
  list_ = {};
  count_ = 0;
  return names;
}

std::string PathState(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "missing";
  return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_mode) + " " +
         std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
         std::to_string(st.st_ctim.tv_nsec);
}

void WatchTree(const std::string& root, std::vector<WatchedPath>& out) {
  // Fontconfig enters every folder below a font folder but those whose names start
  // with a dot; a new folder changes its parent's time, so none is missed.
  std::set<std::pair<dev_t, ino_t>> seen;  // a link back up the tree is entered once
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    std::string path = std::move(pending.back());
    pending.pop_back();
    out.push_back({path, PathState(path)});
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !seen.insert({st.st_dev, st.st_ino}).second) continue;
    DIR* dir = opendir(path.c_str());
    if (!dir) continue;
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
      std::string child = path + "/" + entry->d_name;
      struct stat cst {};
      if (stat(child.c_str(), &cst) == 0 && S_ISDIR(cst.st_mode)) pending.push_back(std::move(child));
    }
    closedir(dir);
  }
}

bool IsCurrent(const StartupSnapshot& snapshot, std::string_view key) {
  if (snapshot.key != key) return false;
  for (const WatchedPath& w : snapshot.watched)
    if (PathState(w.path) != w.state) return false;
  return true;
}

std::string SnapshotFile(std::string_view key) {
  std::string folder;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (cache && cache[0] == '/') {
    folder = cache;
  } else if (home && home[0] == '/') {
    folder = std::string(home) + "/.cache";
  } else {
    return {};
  }
  char hex[17];
  const std::uint64_t hash = fnv1a(key);
  for (int i = 0; i < 16; ++i) hex[i] = "0123456789abcdef"[(hash >> (60 - 4 * i)) & 0xF];
  hex[16] = '\0';
  return folder + "/quillory/fonts-" + hex;
}

std::uint64_t ListHash(const std::vector<std::string>& list) {
  std::uint64_t hash = kFnvStart;
  for (const std::string& name : list) hash = hashName(name, hash);
  return hash;
}

std::uint64_t ListHash(const PackedTexts& list) {
  std::uint64_t hash = kFnvStart;
  for (std::size_t row = 0; row < list.Size(); ++row) hash = hashName(list.At(row), hash);
  return hash;
}

std::optional<KeptFile> ReadKeptFile(const std::string& file, std::string_view key) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos || !ownFolder(file.substr(0, slash))) return std::nullopt;
  // Not blocking: a FIFO put in the file's place would otherwise hold the start for good.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  KeptFile kept;
  std::size_t done = 0;
  // Read, not mapped: a mapped file cut short by someone else would end the process.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_size > 0 &&
      st.st_size <= kLargestSnapshot) {
    const auto size = static_cast<std::size_t>(st.st_size);
    kept.bytes_ = {filledPages(size), KeptFile::Unmap{size}};
    while (kept.bytes_ && done < size) {
      const ssize_t n = read(fd, kept.bytes_.get() + done, size - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  close(fd);
  ListBytes list;
  if (!parseAnswers(std::string_view(kept.bytes_.get(), done), key, kept.answers, list)) return std::nullopt;
  kept.list_ = list.names;
  kept.count_ = list.count;
  return kept;
}

std::optional<StartupSnapshot> ReadSnapshot(const std::string& file, std::string_view key) {
  std::optional<KeptFile> kept = ReadKeptFile(file, key);
  if (!kept) return std::nullopt;
  kept->answers.families = kept->TakeList().Strings();
  return std::move(kept->answers);
}

bool WriteSnapshot(const std::string& file, const StartupSnapshot& snapshot) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  // The cache folder itself may not exist yet either.
  for (std::size_t at = file.find('/', 1); at != std::string::npos && at <= slash; at = file.find('/', at + 1))
    if (!makeFolder(file.substr(0, at))) return false;
  if (!ownFolder(file.substr(0, slash))) return false;
  auto failed = [&](const std::string& temporary) {
    if (!temporary.empty()) unlink(temporary.c_str());
    unlink(file.c_str());  // what it holds is what the fonts were before
    return false;
  };
  const std::string text = Serialize(snapshot);
  const std::string temporary = file + ".new-" + std::to_string(getpid());
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = open(temporary.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST) {
    // The name carries this process's number, so nothing else may write there: what is
    // there was left by an earlier process of that number, or put there to trap this one.
    unlink(temporary.c_str());
    fd = open(temporary.c_str(), kFlags, 0600);
  }
  if (fd < 0) return failed({});
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 || done != text.size()) return failed(temporary);
  if (rename(temporary.c_str(), file.c_str()) != 0) {
    // An empty folder in the file's place goes; one with anything in it is not ours to empty.
    if ((errno != EISDIR && errno != ENOTEMPTY && errno != EEXIST) || rmdir(file.c_str()) != 0 ||
        rename(temporary.c_str(), file.c_str()) != 0)
      return failed(temporary);
  }
  return true;
}

}  // namespace fonts
