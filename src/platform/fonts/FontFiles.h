#pragma once
// Font files the user opens by name (the command line, a drop), which need not be
// installed: each checked before FreeType sees it, read the way fontconfig reads an
// installed file, and kept for the rest of the run.

#include <fontconfig/fontconfig.h>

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

  // Copies the opened files of `family` into the user's font folder (InstallFontFile);
  // the copies made, or those made before a file failed with `problem` set. Each file
  // stays opened until installed fonts hold its copy (Settle), so that its family never
  // leaves the list.
  std::vector<String> Install(const String& family, String& problem);
  // Forgets the installed files whose copies the installed fonts `installed` hold.
  void Settle(const FontCatalog& installed);

 private:
  struct Opened {
    String path;
    FontSetPtr faces;
  };
  std::vector<Opened> files_;
  struct Installing {
    String family, opened, copy;
  };
  std::vector<Installing> installing_;
};

// Copies an opened file into the user's font folder ($XDG_DATA_HOME/fonts, else
// ~/.local/share/fonts), made if missing. A file of that name already there is kept:
// when it holds the same bytes the copy counts as done, otherwise the copy gets a free
// name beside it. The installed path, or "" with `problem` set.
String InstallFontFile(const String& path, String& problem);

// What a face's name table says of it, decoded to UTF-8; empty where it says nothing.
struct FaceNotes {
  String version;
  String copyright;
  String licence;
};
FaceNotes NotesOf(const String& file, int index);

}  // namespace fonts
