#include "platform/fonts/FontFiles.h"

#include <fcntl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include "platform/fonts/FontCatalog.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fonts {
namespace {

String familyOf(FcPattern* face) {
  FcChar8* name = nullptr;
  return FcPatternGetString(face, FC_FAMILY, 0, &name) == FcResultMatch ? String(reinterpret_cast<char*>(name))
                                                                        : String();
}

bool carries(FcPattern* face, const String& family) {
  FcChar8* name = nullptr;
  for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &name) == FcResultMatch; ++n)
    if (family == reinterpret_cast<const char*>(name)) return true;
  return false;
}

// A name that no longer stands for a regular file: the font opened there is gone.
bool goneFrom(const String& problem) {
  return problem == "no such file" || problem == "not a regular file" || problem == "is a folder, not a font file";
}

String problemOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "is a folder, not a font file";
  return S_ISREG(st.st_mode) ? String() : String("not a regular file");
}

// "/proc/self/fd/N": a name for what `fd` holds that nobody can swap for a FIFO between
// a check and FreeType's own open.
String pathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The faces FreeType reads in the regular file `fd` holds, named by `path`, the name the
// user gave (fontconfig would name them by the descriptor's path).
FontSetPtr facesIn(int fd, const String& path) {
  FontSetPtr faces(FcFontSetCreate());
  // -1: every face of a collection, and every named instance of a variable font.
  FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(pathOf(fd).c_str()), static_cast<unsigned>(-1), nullptr, nullptr,
                     faces.get());
  for (int i = 0; i < faces->nfont; ++i) {
    FcPatternDel(faces->fonts[i], FC_FILE);
    FcPatternAddString(faces->fonts[i], FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
  }
  return faces;
}

// Whether two sets describe the same faces: what a file read again must give for it to
// be the font the user saw.
bool sameFaces(const FcFontSet& a, const FcFontSet& b) {
  if (a.nfont != b.nfont) return false;
  FcObjectSet* what = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_INDEX, FC_FONTVERSION, FC_CHARSET, nullptr);
  bool same = true;
  for (int i = 0; same && i < a.nfont; ++i) same = FcPatternEqualSubset(a.fonts[i], b.fonts[i], what);
  FcObjectSetDestroy(what);
  return same;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool sameBytes(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0 || sa.st_size != sb.st_size) return false;
  std::vector<char> x(1 << 16), y(1 << 16);
  for (off_t at = 0;;) {
    const ssize_t got = pread(a, x.data(), x.size(), at);
    if (got <= 0) return got == 0 && at == sa.st_size;
    if (pread(b, y.data(), static_cast<std::size_t>(got), at) != got ||
        std::memcmp(x.data(), y.data(), static_cast<std::size_t>(got)) != 0)
      return false;
    at += got;
  }
}

// Whether the regular file at `path` holds what `fd` holds; a name that stands for no
// regular file is never opened in a way that could wait, and holds nothing.
bool sameBytesAs(int fd, const String& path) {
  struct stat st {};
  String unused;
  const int other = OpenRegular(path, st, unused);
  const bool same = other >= 0 && sameBytes(fd, other);
  if (other >= 0) close(other);
  return same;
}

String userFontFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return String(dataHome) + "/fonts";
  const char* home = std::getenv("HOME");
  return home ? String(home) + "/.local/share/fonts" : String();
}

bool makeFolders(const String& path) {
  for (std::size_t at = 1; at != String::npos;) {
    at = path.find('/', at + 1);
    const String part = path.substr(0, at);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Copies into a name that must not exist yet, so that no file of the user's is ever
// written over; false with errno set when `to` exists or the copy fails. Read with
// pread: `in` may be read elsewhere too.
bool copyNew(int in, const String& to) {
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (out < 0) return false;
  char buffer[1 << 16];
  bool ok = true;
  for (off_t at = 0;;) {
    const ssize_t got = pread(in, buffer, sizeof buffer, at);
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    at += got;
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = write(out, buffer + done, static_cast<std::size_t>(got - done));
      ok = put > 0;
      done += put;
    }
    if (!ok) break;
  }
  const int saved = errno;
  ok = close(out) == 0 && ok;
  if (!ok) {
    unlink(to.c_str());
    errno = saved;
  }
  return ok;
}

// Whether a copy made a file, or found the same bytes under the name already.
enum class Copy { Made, FoundThere };

// Copies what `in` holds into the user's font folder under `name`, or a free name beside
// it (InstallFontFile).
String copyInto(int in, const String& name, String& problem, Copy& copy) {
  const String folder = userFontFolder();
  if (folder.empty() || !makeFolders(folder)) {
    problem = folder.empty() ? "no user font folder (HOME is unset)" : folder + ": " + std::strerror(errno);
    return {};
  }
  const auto dot = name.rfind('.');
  const String stem = dot == String::npos || dot == 0 ? name : name.substr(0, dot);
  const String extension = dot == String::npos || dot == 0 ? String() : name.substr(dot);
  for (int n = 1; n < 1000; ++n) {
    const String target = folder + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + extension);
    copy = Copy::Made;
    if (copyNew(in, target)) return target;
    if (errno != EEXIST) {
      problem = target + ": " + std::strerror(errno);
      return {};
    }
    // What stands there is read only where it is a regular file: a FIFO of that name
    // would hold the window until something wrote to it.
    copy = Copy::FoundThere;
    if (sameBytesAs(in, target)) return target;
  }
  problem = "no free name in " + folder;
  return {};
}

String nameIn(const String& path) {
  const auto slash = path.rfind('/');
  return slash == String::npos ? path : path.substr(slash + 1);
}

String utf8OfName(const FT_SfntName& name) {
  const char* bytes = reinterpret_cast<const char*>(name.string);
  const auto size = static_cast<qsizetype>(name.string_len);
  if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
    QString text;
    for (qsizetype i = 0; i + 1 < size; i += 2)
      text += QChar(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                          static_cast<unsigned char>(bytes[i + 1])));
    return text.toStdString();
  }
  return QString::fromLatin1(bytes, size).toStdString();  // Mac Roman: its ASCII half is all fonts use here
}

// How well a record speaks to a reader: a Windows record in US English first, then any
// Windows or Unicode record, then the rest.
int rank(const FT_SfntName& name) {
  if (name.platform_id == TT_PLATFORM_MICROSOFT) return name.language_id == 0x409 ? 3 : 2;
  if (name.platform_id == TT_PLATFORM_APPLE_UNICODE) return 2;
  return name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN ? 1 : 0;
}

}  // namespace

FontFiles::FontFiles() = default;

FontFiles::~FontFiles() = default;

FontFileResult FontFiles::Open(const String& path) {
  FontFileResult result;
  struct stat st {};
  const int fd = OpenRegular(path, st, result.problem);
  if (fd < 0) return result;
  auto known = std::find_if(files_.begin(), files_.end(), [&](const Opened& f) { return f.path == path; });
  FcFontSet* faces = known != files_.end() ? known->faces.get() : nullptr;
  if (!faces) {
    FontSetPtr read = facesIn(fd, path);
    faces = read.get();
    if (faces->nfont == 0) {
      close(fd);
      result.problem = "not a font file";
      return result;
    }
    files_.push_back({path, std::move(read), {st.st_dev, st.st_ino, st.st_size, st.st_mtim}});
  }
  close(fd);
  for (int i = 0; i < faces->nfont; ++i) {
    String family = familyOf(faces->fonts[i]);
    if (!family.empty() && std::find(result.families.begin(), result.families.end(), family) == result.families.end())
      result.families.push_back(std::move(family));
  }
  if (result.families.empty()) result.problem = "no face with a family name";
  return result;
}

void FontFiles::Forget(const String& path) {
  auto known = std::find_if(files_.begin(), files_.end(), [&](const Opened& f) { return f.path == path; });
  if (known != files_.end()) files_.erase(known);
}

std::vector<FcPattern*> FontFiles::FacesOf(const String& family) const {
  std::vector<FcPattern*> faces;
  for (const Opened& file : files_)
    for (int i = 0; i < file.faces->nfont; ++i)
      if (carries(file.faces->fonts[i], family)) faces.push_back(file.faces->fonts[i]);
  return faces;
}

std::vector<String> FontFiles::Families() const {
  std::vector<String> families;
  for (const Opened& file : files_)
    for (int i = 0; i < file.faces->nfont; ++i) {
      String family = familyOf(file.faces->fonts[i]);
      if (!family.empty() && std::find(families.begin(), families.end(), family) == families.end())
        families.push_back(std::move(family));
    }
  return families;
}

bool FontFiles::Holds(const String& file) const {
  return std::any_of(files_.begin(), files_.end(), [&](const Opened& f) { return f.path == file; });
}

std::vector<FileInstall> FontFiles::Install(const String& family, const FontCatalog* installed) {
  struct Checked {
    const Opened* opened;
    int fd;
  };
  std::vector<Checked> checked;
  std::vector<FileInstall> outcomes;
  auto closeAll = [&] {
    for (const Checked& c : checked) close(c.fd);
  };
  // Every file is checked before any is copied: one that changed stops them all.
  for (const Opened& file : files_) {
    const bool ofFamily = std::any_of(file.faces->fonts, file.faces->fonts + file.faces->nfont,
                                      [&](FcPattern* face) { return carries(face, family); });
    if (!ofFamily) continue;
    FileInstall outcome{FileInstall::Outcome::Failed, file.path, {}, {}};
    struct stat st {};
    const int fd = OpenRegular(file.path, st, outcome.problem);
    const Identity& was = file.identity;
    if (fd >= 0 && (st.st_dev != was.device || st.st_ino != was.inode || st.st_size != was.size ||
                    !sameTime(st.st_mtim, was.modified))) {
      close(fd);
      outcome.problem = "changed since it was opened";
    } else if (fd >= 0) {
      checked.push_back({&file, fd});
      continue;
    }
    if (goneFrom(outcome.problem) || outcome.problem == "changed since it was opened") {
      outcome.outcome = FileInstall::Outcome::ChangedSinceOpened;
      outcome.problem = "changed since it was opened";
    }
    outcomes.push_back(std::move(outcome));
    closeAll();
    return outcomes;
  }
  std::vector<String> installedFiles;
  if (installed)
    for (FcPattern* face : installed->FacesOf(family))
      if (const char* file = StringOf(face, FC_FILE, 0);
          file && std::find(installedFiles.begin(), installedFiles.end(), file) == installedFiles.end())
        installedFiles.push_back(file);
  for (std::size_t n = 0; n < checked.size(); ++n) {
    const Opened& file = *checked[n].opened;
    const int fd = checked[n].fd;
    FileInstall outcome{FileInstall::Outcome::Copied, file.path, {}, {}};
    for (const String& there : installedFiles)
      if (sameBytesAs(fd, there)) {
        outcome.outcome = FileInstall::Outcome::AlreadyInstalled;
        outcome.installed = there;
        break;
      }
    Copy copy = Copy::Made;
    if (outcome.outcome == FileInstall::Outcome::Copied) {
      outcome.installed = copyInto(fd, nameIn(file.path), outcome.problem, copy);
      if (outcome.installed.empty()) outcome.outcome = FileInstall::Outcome::Failed;
    }
    if (outcome.outcome == FileInstall::Outcome::Copied) {
      // Written while it was copied, or written over with its times set back: what was
      // copied is read again, and must hold the faces the user saw.
      struct stat after {};
      const bool still = fstat(fd, &after) == 0 && after.st_size == file.identity.size &&
                         sameTime(after.st_mtim, file.identity.modified);
      struct stat st {};
      String unused;
      const int made = OpenRegular(outcome.installed, st, unused);
      const bool sameFont = still && made >= 0 && sameFaces(*file.faces, *facesIn(made, outcome.installed));
      if (made >= 0) close(made);
      if (!sameFont) {
        if (copy == Copy::Made) unlink(outcome.installed.c_str());  // never a file that was there before
        outcome = {FileInstall::Outcome::ChangedSinceOpened, file.path, {}, "changed since it was opened"};
      }
    }
    outcomes.push_back(outcome);
    if (outcome.outcome == FileInstall::Outcome::Copied) installing_.push_back({family, file.path, outcome.installed});
    if (outcome.outcome == FileInstall::Outcome::Failed || outcome.outcome == FileInstall::Outcome::ChangedSinceOpened)
      break;
  }
  closeAll();
  return outcomes;
}

void FontFiles::Settle(const FontCatalog& installed) {
  std::erase_if(installing_, [&](const Installing& i) {
    const auto faces = installed.FacesOf(i.family);
    const bool held = std::any_of(faces.begin(), faces.end(), [&](FcPattern* face) {
      const char* file = StringOf(face, FC_FILE, 0);
      return file && file == i.copy;
    });
    if (held) Forget(i.opened);
    return held;
  });
}

String InstallFontFile(const String& path, String& problem) {
  struct stat st {};
  const int fd = OpenRegular(path, st, problem);
  if (fd < 0) return {};
  Copy copy = Copy::Made;
  String installed = copyInto(fd, nameIn(path), problem, copy);
  close(fd);
  return installed;
}

bool SameBytes(const String& a, const String& b) {
  struct stat st {};
  String unused;
  const int x = OpenRegular(a, st, unused);
  const bool same = x >= 0 && sameBytesAs(x, b);
  if (x >= 0) close(x);
  return same;
}

int OpenRegular(const String& path, struct stat& st, String& problem) {
  problem.clear();
  auto failed = [&](String why) {
    problem = std::move(why);
    return -1;
  };
  // Refused by name first, so that no device is ever opened.
  if (stat(path.c_str(), &st) != 0) return failed(errno == ENOENT ? "no such file" : std::strerror(errno));
  if (String why = problemOf(st); !why.empty()) return failed(why);
  // O_NONBLOCK: a FIFO put there since opens at once rather than waiting for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failed(errno == ENOENT ? "no such file" : std::strerror(errno));
  String why = fstat(fd, &st) == 0 ? problemOf(st) : String(std::strerror(errno));
  if (!why.empty()) {
    close(fd);
    return failed(why);
  }
  return fd;
}

FaceNotes NotesOf(const String& file, int index) {
  FaceNotes notes;
  struct stat st {};
  String problem;
  const int fd = OpenRegular(file, st, problem);
  if (fd < 0) return notes;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    close(fd);
    return notes;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, pathOf(fd).c_str(), index & 0xFFFF, &face) == 0) {
    int best[4] = {-1, -1, -1, -1};  // version, copyright, licence, licence address
    const FT_UShort ids[4] = {TT_NAME_ID_VERSION_STRING, TT_NAME_ID_COPYRIGHT, TT_NAME_ID_LICENSE,
                              TT_NAME_ID_LICENSE_URL};
    String* into[4] = {&notes.version, &notes.copyright, &notes.licence, nullptr};
    String licenceUrl;
    into[3] = &licenceUrl;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
      FT_SfntName name;
      if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
      for (int k = 0; k < 4; ++k)
        if (name.name_id == ids[k] && rank(name) > best[k]) {
          best[k] = rank(name);
          *into[k] = utf8OfName(name);
        }
    }
    if (notes.licence.empty()) notes.licence = licenceUrl;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  close(fd);
  return notes;
}

}  // namespace fonts
