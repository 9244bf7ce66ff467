#pragma once
// Fonts that differ from a fixture font in their version alone, and what programs other
// than ours read of a font's version: fontconfig's `fontversion` (fc-query) and the name
// table's version string (fontTools).

#include <QString>
#include <string>
#include <vector>

// A copy of `font` in `folder`, named `name`, whose head table's revision and name-table
// version string say `version` ("3.000" makes "Version 3.000"); "" (and a failed test)
// where fontTools cannot write it.
std::string WithVersion(const QString& folder, const char* name, const std::string& font, const char* version);

// What `fc-query` says of each face's `fontversion` in `file`.
std::vector<int> FontconfigVersions(const std::string& file);

// The name table's version string, as fontTools decodes it.
std::string NameTableVersion(const std::string& file);
