#include "platform/fontlist/LanguageNames.h"

#include <unicode/uloc.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"

namespace fontlist {
namespace {

// Languages by how many people speak them, first or second language (Ethnologue's
// counts), as fontconfig tags them: a family's languages are told from the top, and a
// tooltip holds ten of them.
constexpr std::array<std::string_view, 30> kMostSpoken = {"en", "zh", "hi", "es", "fr", "ar", "bn", "pt", "ru", "ur",
                                                          "id", "de", "ja", "mr", "te", "tr", "ta", "vi", "ko", "it",
                                                          "fa", "th", "gu", "pl", "kn", "ml", "uk", "pa", "my", "ha"};

// The locale ICU names languages in: the interface's, which its catalogue says.
std::string displayLocale() {
  // The catalogue's answer, so that the names follow the interface's language as every
  // other text does.
  return forms::Translated(Quillory::Text("zh_CN")).toStdString();
}

// Fontconfig's "zh-cn" as ICU writes it, "zh_CN"; a four-letter part is a script ("und_Zsye").
std::string icuLocaleOf(const std::string& tag) {
  std::string locale;
  std::size_t start = 0;
  for (int part = 0; start <= tag.size(); ++part) {
    const std::size_t end = std::min(tag.find('-', start), tag.size());
    std::string piece = tag.substr(start, end - start);
    if (part > 0) {
      if (piece.size() == 4) {
        piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
      } else {
        std::transform(piece.begin(), piece.end(), piece.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      }
      locale += '_';
    }
    locale += piece;
    start = end + 1;
  }
  return locale;
}

using IcuNamer = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

QString icuName(IcuNamer namer, const std::string& locale) {
  std::array<UChar, 256> name{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = namer(locale.c_str(), displayLocale().c_str(), name.data(), name.size(), &status);
  if (U_FAILURE(status) || length <= 0) return QString::fromStdString(locale);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(name.data()), std::min<int32_t>(length, name.size()));
}

// A tag's language alone ("zh" of "zh-cn"); an undetermined language keeps its script,
// which is all it says ("und-zsye", emoji).
std::string languageOf(const std::string& tag) {
  return tag.rfind("und-", 0) == 0 ? tag : tag.substr(0, tag.find('-'));
}

std::size_t rankOf(const std::string& language) {
  const auto at = std::find(kMostSpoken.begin(), kMostSpoken.end(), language);
  return static_cast<std::size_t>(at - kMostSpoken.begin());
}

QCollator interfaceCollator() { return QCollator(QLocale(QString::fromStdString(displayLocale()))); }

}  // namespace

QString LanguageName(const std::string& tag) { return icuName(&uloc_getDisplayName, icuLocaleOf(tag)); }

QStringList LanguagesByUse(const std::vector<std::string>& tags) {
  std::vector<std::string> languages;
  for (const std::string& tag : tags)
    if (const std::string language = languageOf(tag);
        std::find(languages.begin(), languages.end(), language) == languages.end())
      languages.push_back(language);
  struct Named {
    std::size_t rank;
    QString name;
  };
  std::vector<Named> named;
  for (const std::string& language : languages)
    named.push_back({rankOf(language), language.rfind("und-", 0) == 0
                                           ? icuName(&uloc_getDisplayName, icuLocaleOf(language))
                                           : icuName(&uloc_getDisplayLanguage, language)});
  const QCollator collator = interfaceCollator();
  std::stable_sort(named.begin(), named.end(), [&](const Named& a, const Named& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return collator.compare(a.name, b.name) < 0;
  });
  QStringList names;
  for (const Named& n : named) names << n.name;
  return names;
}

std::vector<std::string> ByName(std::vector<std::string> tags) {
  const QCollator collator = interfaceCollator();
  std::vector<std::pair<QString, std::string>> named;
  for (std::string& tag : tags) named.emplace_back(LanguageName(tag), std::move(tag));
  std::stable_sort(named.begin(), named.end(),
                   [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
  std::vector<std::string> out;
  for (auto& n : named) out.push_back(std::move(n.second));
  return out;
}

}  // namespace fontlist
