#pragma once
// Font files the user opens by name (the command line, a drop), which need not be
// installed: each checked before FreeType sees it, read the way fontconfig reads an
// installed file, and kept for the rest of the run.

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <string>
#include <vector>

#include "platform/fonts/FontTypes.h"
#include "platform/fonts/Fontconfig.h"

namespace fonts {

class FontCatalog;

// Why a file did not open, in words for a line on stderr; empty when it opened.
struct FontFileResult {
  std::vector<String> families;  // the listed name of each face, each once, in file order
  String problem;                // "no such file", "not a font file", ...
};

// What became of one opened file asked to be installed.
struct FileInstall {
  enum class Outcome {
    Copied,              // a new file in the user's font folder (`installed`)
    AlreadyInstalled,    // `installed` holds the same bytes already: nothing copied
    ChangedSinceOpened,  // the file is no longer the font that was opened: nothing copied
    Failed,              // `problem` says why
  };
  Outcome outcome = Outcome::Failed;
  String file;       // the opened file
  String installed;  // the copy made, or the installed file with the same bytes
  String problem;    // in words for a line on stderr
};

// The faces of the files opened so far, as fontconfig describes them.
class FontFiles {
 public:
  FontFiles();
  ~FontFiles();
  FontFiles(const FontFiles&) = delete;
  FontFiles& operator=(const FontFiles&) = delete;

  // A regular, readable file with at least one face FreeType reads joins; anything else
  // (missing, a folder, a FIFO, a broken file) says why. A file opened before is not
  // read again.
  FontFileResult Open(const String& path);
  // The file's faces leave (it was installed, and the installed copy stands for them).
  void Forget(const String& path);

  // The faces that carry `family` as any of their names, byte for byte.
  std::vector<FcPattern*> FacesOf(const String& family) const;
  // Each listed name once, in the order the files were opened.
  std::vector<String> Families() const;
  // Whether `file` is one of the opened files.
  bool Holds(const String& file) const;

  // Copies the opened files of `family` into the user's font folder (InstallFontFile),
  // each once it is checked to be still the file that was opened (the same file, size
  // and time, and the copy read again holding the same faces); where one is not, or
  // where one cannot be read, nothing is copied. A file whose bytes an installed file of
  // the family in `installed` holds already is not copied. Each file copied stays opened
  // until installed fonts hold its copy (Settle), so that its family never leaves the list.
  std::vector<FileInstall> Install(const String& family, const FontCatalog* installed);
  // Forgets the installed files whose copies the installed fonts `installed` hold.
  void Settle(const FontCatalog& installed);

 private:
  // The file as it was when its faces were read.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
  };
  struct Opened {
    String path;
    FontSetPtr faces;
    Identity identity;
  };
  std::vector<Opened> files_;
  struct Installing {
    String family, opened, copy;
  };
  std::vector<Installing> installing_;
};

// Copies an opened file into the user's font folder ($XDG_DATA_HOME/fonts, else
// ~/.local/share/fonts), made if missing. A file of that name already there is kept:
// when it holds the same bytes the copy counts as done, otherwise (another font, or no
// regular file at all, which is never opened in a way that could wait) the copy gets a
// free name beside it. The installed path, or "" with `problem` set.
String InstallFontFile(const String& path, String& problem);

// Whether two files hold the same bytes; false where either is no readable regular file.
bool SameBytes(const String& a, const String& b);

// Opens a regular file for reading without waiting on it: a FIFO, a device or a folder is
// refused before it is opened, and what the name stands for is checked again once it is,
// as another may stand there by then. The descriptor (close-on-exec) with `st` filled,
// or -1 with `problem` set ("no such file", "not a regular file", ...).
int OpenRegular(const String& path, struct stat& st, String& problem);

// What a face's name table says of it, decoded to UTF-8; empty where it says nothing.
struct FaceNotes {
  String version;  // the name table's version string ("Version 2.004")
  String copyright;
  String licence;
};
FaceNotes NotesOf(const String& file, int index);

}  // namespace fonts
