#pragma once
// Fontconfig's language tags as the interface names them, and the order a family's
// languages are told in.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace fontlist {

// `tag` ("zh-cn", "en", "und-zsye") named in the interface's language, its territory or
// script after it: "中文（中国）" in Chinese, "Chinese (China)" in English.
QString LanguageName(const std::string& tag);

// The languages of `tags` for a tooltip: each language once, whatever territories it is
// written for, named without them; the most widely spoken first, then by name.
QStringList LanguagesByUse(const std::vector<std::string>& tags);

// The tags ordered by their names (LanguageName) as the interface's language sorts them.
std::vector<std::string> ByName(std::vector<std::string> tags);

}  // namespace fontlist
