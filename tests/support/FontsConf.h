#pragma once
// A fontconfig configuration of a test's own, written as a file: the font folders it
// lists, where fontconfig keeps its caches of them, and whatever else the test wants read.

#include <QString>
#include <QStringList>

// Writes a whole configuration file at `path` and returns `path` ("" when it cannot):
// `dirs` in order, `cacheDir` ("" for none: an included configuration's, or fontconfig's
// own), and `rules` verbatim (includes, aliases, matches). The rules come before the
// folders, as in a user's file that includes the system's: an included configuration's
// cache folders then come first too.
QString WriteFontsConf(const QString& path, const QStringList& dirs, const QString& cacheDir,
                       const QString& rules = {});
