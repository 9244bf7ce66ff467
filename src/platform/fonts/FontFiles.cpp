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
#include <fstream>
#include <iterator>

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

// Said before FreeType opens the file: a FIFO or a device would block it or feed it
// without end.
String problemBefore(const String& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? "no such file" : std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "is a folder, not a font file";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (access(path.c_str(), R_OK) != 0) return std::strerror(errno);
  return {};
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

bool sameBytes(const String& a, const String& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// Copies into a name that must not exist yet, so that no file of the user's is ever
// written over; false with errno set when `to` exists or the copy fails.
bool copyNew(const String& from, const String& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    const int saved = errno;
    close(in);
    errno = saved;
    return false;
  }
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = write(out, buffer + done, static_cast<std::size_t>(got - done));
      ok = put > 0;
      done += put;
    }
    if (!ok) break;
  }
  const int saved = errno;
  close(in);
  ok = close(out) == 0 && ok;
  if (!ok) {
    unlink(to.c_str());
    errno = saved;
  }
  return ok;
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
  result.problem = problemBefore(path);
  if (!result.problem.empty()) return result;
  auto known = std::find_if(files_.begin(), files_.end(), [&](const Opened& f) { return f.path == path; });
  FcFontSet* faces = known != files_.end() ? known->faces.get() : nullptr;
  if (!faces) {
    FontSetPtr read(FcFontSetCreate());
    faces = read.get();
    // -1: every face of a collection, and every named instance of a variable font.
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), static_cast<unsigned>(-1), nullptr, nullptr,
                       faces);
    if (faces->nfont == 0) {
      result.problem = "not a font file";
      return result;
    }
    files_.push_back({path, std::move(read)});
  }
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

std::vector<String> FontFiles::Install(const String& family, String& problem) {
  std::vector<String> files;
  for (FcPattern* face : FacesOf(family))
    if (const char* file = StringOf(face, FC_FILE, 0);
        file && std::find(files.begin(), files.end(), file) == files.end())
      files.push_back(file);
  std::vector<String> installed;
  for (const String& file : files) {
    const String copy = InstallFontFile(file, problem);
    if (copy.empty()) return installed;
    installing_.push_back({family, file, copy});
    installed.push_back(copy);
  }
  return installed;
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
  problem = problemBefore(path);
  if (!problem.empty()) return {};
  const String folder = userFontFolder();
  if (folder.empty() || !makeFolders(folder)) {
    problem = folder.empty() ? "no user font folder (HOME is unset)" : folder + ": " + std::strerror(errno);
    return {};
  }
  const auto slash = path.rfind('/');
  const String name = slash == String::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  const String stem = dot == String::npos || dot == 0 ? name : name.substr(0, dot);
  const String extension = dot == String::npos || dot == 0 ? String() : name.substr(dot);
  for (int n = 1; n < 1000; ++n) {
    const String target = folder + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + extension);
    if (copyNew(path, target)) return target;
    if (errno != EEXIST) {
      problem = target + ": " + std::strerror(errno);
      return {};
    }
    if (sameBytes(path, target)) return target;
  }
  problem = "no free name in " + folder;
  return {};
}

FaceNotes NotesOf(const String& file, int index) {
  FaceNotes notes;
  if (!problemBefore(file).empty()) return notes;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return notes;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), index & 0xFFFF, &face) == 0) {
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
  return notes;
}

}  // namespace fonts
