#include "platform/fonts/keptstart/KeptFile.h"

#include <QXmlStreamReader>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

constexpr std::string_view kHeader = "quillory-startup 3\n";

// Each field a record "<tag> <length>\n<bytes>\n": names and patterns may hold any byte
// but NUL, newlines included. The head alone, for bytes written piece by piece.
void recordHead(std::string& out, std::string_view tag, std::size_t size) {
  out.append(tag).append(" ").append(std::to_string(size)).append("\n");
}

void record(std::string& out, std::string_view tag, std::string_view bytes) {
  recordHead(out, tag, bytes.size());
  out.append(bytes).append("\n");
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
bool parseAnswers(std::string_view text, std::optional<std::string_view> key, KeptAnswers& s, ListBytes& list) {
  if (!text.starts_with(kHeader)) return false;
  Reader reader(text);
  reader.skip(kHeader.size());
  std::string_view tag, bytes;
  // The key first and once: a later one would make the file read for two keys.
  if (!reader.next(tag, bytes) || tag != "key" || (key && bytes != *key)) return false;
  s.key = bytes;
  bool listed = false;
  while (reader.next(tag, bytes)) {
    if (tag == "end")
      return reader.atEnd() && AreRenderingRules(s.rules) && OriginsFit(s.origins, list.count, s.homes.folders.size());
    if (tag == "families") {
      if (listed || (!bytes.empty() && bytes.back() != '\0')) return false;  // once, whole
      listed = true;
      list.names = bytes;
      list.count = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    } else if (tag == "path" || tag == "font-path") {
      s.watched.push_back({std::string(bytes), {}, tag == "path" ? WatchedKind::Rules : WatchedKind::FontFolder});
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
    } else if (tag == "origins") {
      s.origins = bytes;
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

// Kept files of other surroundings (another language, another configuration file) that
// stay: a user who switches between a few keeps a fast start in each.
constexpr std::size_t kOthersKept = 3;

constexpr std::string_view kNewInfix = ".new-";

bool isHash(std::string_view text) {
  return text.size() == kKeptFileHashLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Whether a process of that number runs (or runs under another user, who cannot be asked).
bool processRuns(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

bool OriginsFit(std::string_view origins, std::size_t rows, std::size_t folders) {
  if (origins.empty()) return true;
  std::size_t row = 0, width = 0;
  for (std::size_t i = 0; i < origins.size(); ++i) {
    if (origins[i] == kOriginRowEnd) {
      if (width == 0 || width % kOriginWidth != 0) return false;  // whole places, at least one
      ++row;
      width = 0;
      continue;
    }
    if (!((origins[i] >= '0' && origins[i] <= '9') || (origins[i] >= 'a' && origins[i] <= 'f'))) return false;
    if (++width % kOriginWidth != 0) continue;
    std::uint32_t place = 0;
    const char* last = origins.data() + i + 1;
    const auto [end, error] = std::from_chars(last - kOriginWidth, last, place, 16);
    if (error != std::errc() || end != last || place >= folders) return false;
  }
  return width == 0 && row == rows;
}

std::string Serialize(const KeptAnswers& s) {
  std::string out(kHeader);
  record(out, "key", s.key);
  for (const WatchedPath& w : s.watched) {
    record(out, w.kind == WatchedKind::Rules ? "path" : "font-path", w.path);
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
  // Written from the packed list as it stands: at 100 000 names a copy of it in strings
  // of their own added 5 MiB to the peak of the start that keeps it.
  std::size_t namesSize = 0;
  for (std::size_t row = 0; row < s.families.Size(); ++row) namesSize += s.families.At(row).size() + 1;
  recordHead(out, "families", namesSize);
  for (std::size_t row = 0; row < s.families.Size(); ++row) out.append(s.families.At(row)).push_back('\0');
  out.push_back('\n');
  record(out, "origins", s.origins);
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

std::optional<KeptAnswers> Parse(std::string_view text, std::optional<std::string_view> key) {
  KeptAnswers s;
  ListBytes list;
  if (!parseAnswers(text, key, s, list)) return std::nullopt;
  s.families.Reserve(list.count);
  forEachName(list.names, [&](std::string_view name) { s.families.Append(name); });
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

bool IsCurrent(const KeptAnswers& answers, std::string_view key) {
  if (answers.key != key) return false;
  for (const WatchedPath& w : answers.watched)
    if (PathState(w.path) != w.state) return false;
  return true;
}

std::string KeptFilePath(std::string_view key) {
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
  std::string hex(kKeptFileHashLength, '0');
  const std::uint64_t hash = fnv1a(key);
  for (std::size_t i = 0; i < kKeptFileHashLength; ++i) hex[i] = "0123456789abcdef"[(hash >> (60 - 4 * i)) & 0xF];
  return folder + "/quillory/" + std::string(kKeptFilePrefix) + hex;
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
      st.st_size <= kLargestKeptFile) {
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

std::optional<KeptAnswers> ReadKeptAnswers(const std::string& file, std::string_view key) {
  std::optional<KeptFile> kept = ReadKeptFile(file, key);
  if (!kept) return std::nullopt;
  kept->answers.families = kept->TakeList();
  return std::move(kept->answers);
}

bool WriteKeptFile(const std::string& file, const KeptAnswers& answers) {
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
  const std::string text = Serialize(answers);
  const std::string temporary = file + ".new-" + std::to_string(getpid());
  // The new file beside the old: false where it could not be written whole.
  auto writeBeside = [&] {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(temporary.c_str(), kFlags, 0600);
    if (fd < 0 && errno == EEXIST) {
      // The name carries this process's number, so nothing else may write there: what is
      // there was left by an earlier process of that number, or put there to trap this one.
      unlink(temporary.c_str());
      fd = open(temporary.c_str(), kFlags, 0600);
    }
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (close(fd) == 0 && done == text.size()) return true;
    unlink(temporary.c_str());
    return false;
  };
  // The old file is stale once a start writes a new one: where both do not fit (a nearly
  // full disk or quota), it goes first, so that this start keeps and the next uses it
  // rather than finding nothing and writing again.
  if (!writeBeside()) {
    unlink(file.c_str());
    if (!writeBeside()) return failed({});
  }
  if (rename(temporary.c_str(), file.c_str()) != 0) {
    // An empty folder in the file's place goes; one with anything in it is not ours to empty.
    if ((errno != EISDIR && errno != ENOTEMPTY && errno != EEXIST) || rmdir(file.c_str()) != 0 ||
        rename(temporary.c_str(), file.c_str()) != 0)
      return failed(temporary);
  }
  return true;
}

void TidyKeptFiles(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return;
  const std::string folder = file.substr(0, slash);
  const std::string_view own = std::string_view(file).substr(slash + 1);
  struct stat folderState {};
  // Only a folder of the user's own: another's, in a shared cache folder, is theirs to tidy.
  if (lstat(folder.c_str(), &folderState) != 0 || !S_ISDIR(folderState.st_mode) || folderState.st_uid != geteuid())
    return;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::pair<struct timespec, std::string>> others;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kKeptFilePrefix) || name.size() < kKeptFilePrefix.size() + kKeptFileHashLength ||
        !isHash(name.substr(kKeptFilePrefix.size(), kKeptFileHashLength)))
      continue;
    const std::string path = folder + "/" + std::string(name);
    const std::string_view rest = name.substr(kKeptFilePrefix.size() + kKeptFileHashLength);
    if (rest.starts_with(kNewInfix)) {
      // "<file>.new-<pid>": written and renamed by one process; left only when it ended
      // between the two.
      const std::string_view digits = rest.substr(kNewInfix.size());
      pid_t pid = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
      if (error == std::errc() && end == digits.data() + digits.size() && pid != getpid() && !processRuns(pid))
        unlink(path.c_str());
      continue;
    }
    struct stat st {};
    if (!rest.empty() || name == own || lstat(path.c_str(), &st) != 0) continue;
    others.emplace_back(st.st_mtim, path);
  }
  closedir(dir);
  if (others.size() <= kOthersKept) return;
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
    return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec > b.first.tv_sec : a.first.tv_nsec > b.first.tv_nsec;
  });
  for (std::size_t i = kOthersKept; i < others.size(); ++i) unlink(others[i].second.c_str());
}

}  // namespace fonts
